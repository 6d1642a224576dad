#include "core/ElevatedCommand.h"

#include <array>
#include <string_view>

#include "core/Languages.h"

namespace pellarine {
namespace {

struct TaskForm {
    ElevatedTask task;
    std::wstring_view word;
    bool takesFolder;
    bool uruLanguage;  // the language is Uru's short code, else Myst IV's long name
};

constexpr std::array<TaskForm, 4> kForms = {{
    {ElevatedTask::MystSwitch, L"mystswitch", true, false},
    {ElevatedTask::MystLanguage, L"mystlanguage", false, false},
    {ElevatedTask::UruLanguage, L"urulanguage", false, true},
    {ElevatedTask::Installer, L"installer", true, false},
}};

const TaskForm& FormOf(ElevatedTask task) {
    for (const TaskForm& form : kForms)
        if (form.task == task) return form;
    return kForms[0];
}

bool TakesLanguage(ElevatedTask task) { return task != ElevatedTask::Installer; }

std::wstring LanguageName(const TaskForm& form, std::uint8_t index) {
    const MystLanguage& language = kMystLanguages.at(index);
    return std::wstring(form.uruLanguage ? language.flag : std::wstring_view(language.folder));
}

std::optional<std::uint8_t> LanguageOf(const TaskForm& form, const std::wstring& name) {
    const std::size_t count = form.uruLanguage ? kUruLanguageCount : kLanguageCount;
    for (std::size_t i = 0; i < count; ++i)
        if (LanguageName(form, static_cast<std::uint8_t>(i)) == name) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace

std::vector<std::wstring> ElevatedArguments(const ElevatedCommand& command, const std::wstring& mystFolder) {
    const TaskForm& form = FormOf(command.task);
    std::vector<std::wstring> arguments = {kElevatedArgument, std::wstring(form.word)};
    if (TakesLanguage(command.task)) arguments.push_back(LanguageName(form, command.language));
    if (form.takesFolder) arguments.push_back(mystFolder);
    return arguments;
}

bool AsksForElevatedPart(const std::vector<std::wstring>& arguments) {
    return !arguments.empty() && arguments.front() == kElevatedArgument;
}

std::optional<ElevatedCommand> ParseElevatedCommand(const std::vector<std::wstring>& arguments,
                                                    const std::wstring& mystFolder) {
    if (arguments.size() < 2 || !AsksForElevatedPart(arguments)) return std::nullopt;
    for (const TaskForm& form : kForms) {
        if (arguments[1] != form.word) continue;
        const std::size_t expected = 2 + (TakesLanguage(form.task) ? 1 : 0) + (form.takesFolder ? 1 : 0);
        if (arguments.size() != expected) return std::nullopt;
        ElevatedCommand command{form.task, 0};
        std::size_t next = 2;
        if (TakesLanguage(form.task)) {
            const std::optional<std::uint8_t> language = LanguageOf(form, arguments[next++]);
            if (!language) return std::nullopt;
            command.language = *language;
        }
        if (form.takesFolder && (mystFolder.empty() || arguments[next] != mystFolder)) return std::nullopt;
        return command;
    }
    return std::nullopt;
}

}  // namespace pellarine
