#pragma once
// What the parts of the language installer (LanguageInstaller*.cpp) share: the services they go
// through and the boxes they show.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileSystem.h"
#include "core/Status.h"
#include "core/TextKeys.h"

namespace pellarine::installer {

FileSystem& Files();
void ProcessPendingEvents();

// The paths of a box, one a line, each in the straight double quotation marks that set a path
// apart from the words around it in every language (as the copy line quotes its path).
std::wstring QuotedPaths(std::wstring_view paths);

// An error message: its first text, the paths in quotes, the platform's reason when there is one,
// then the ending (its second text unless the caller picks another), then `after` as it stands.
void ReportFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail,
                   std::wstring_view ending = {}, std::wstring_view after = {});

std::wstring LongName(std::size_t index);

// The language indices of a list; characters that name no language are passed over.
std::vector<std::size_t> IndicesOf(std::wstring_view list);

// Writes `bytes` as the whole file at `path` and closes it, which flushes it to the disk.
Status WriteWholeFile(FileSystem& files, const std::wstring& path, std::string_view bytes);

// The lines joined with CR LF.
std::wstring JoinLines(const std::vector<std::wstring>& lines);

}  // namespace pellarine::installer
