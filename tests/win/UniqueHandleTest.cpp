// The handle owners: each releases its handle exactly once, when it goes out of scope or is
// reset, and a moved-from owner releases nothing; the DC owners put back what they changed.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "platform/ui/GdiObjects.h"
#include "platform/UniqueHandle.h"

namespace pellarine::win32 {
namespace {

bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

HANDLE NewEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

TEST(UniqueHandle, ClosesOnceAtTheEndOfItsScopeAndNotAfterAMove) {
    HANDLE raw = nullptr;
    {
        KernelHandle owner(NewEvent());
        raw = owner.Get();
        ASSERT_TRUE(owner.Valid());
        KernelHandle moved(std::move(owner));
        EXPECT_FALSE(owner.Valid());
        EXPECT_EQ(moved.Get(), raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));

    KernelHandle first(NewEvent());
    KernelHandle second(NewEvent());
    const HANDLE replaced = second.Get();
    second = std::move(first);  // the handle it held before goes at once
    EXPECT_FALSE(IsOpen(replaced));
    EXPECT_TRUE(IsOpen(second.Get()));
    const HANDLE given = second.Release();  // given up: still open, the caller's to close
    EXPECT_FALSE(second.Valid());
    EXPECT_TRUE(IsOpen(given));
    CloseHandle(given);
}

TEST(UniqueHandle, FailureValuesOwnNothing) {
    for (HANDLE failed : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        KernelHandle owner(failed);
        EXPECT_FALSE(owner.Valid());
        EXPECT_TRUE(owner.Close());  // nothing to release is no failure
    }
    WIN32_FIND_DATAW entry{};
    FindHandle listing(FindFirstFileW(L"Z:\\no such folder here\\*", &entry));
    EXPECT_FALSE(listing.Valid());

    // A key received through Put is released with the owner.
    HKEY raw = nullptr;
    {
        RegistryKey key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
        raw = key.Get();
        EXPECT_EQ(RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
    }
    EXPECT_NE(RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
}

TEST(GdiObjects, SelectionsComeBackAndOffscreenDrawingReachesTheTargetWhenDone) {
    MemoryDC target(nullptr);
    UniqueBitmap canvas(CreateCompatibleBitmap(ScopedGetDC(nullptr), 8, 8));
    ScopedSelect canvasSelected(target, canvas.Get());
    const HGDIOBJ brushBefore = GetCurrentObject(target, OBJ_BRUSH);
    {
        UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
        ScopedSelect selected(target, red.Get());
        EXPECT_EQ(GetCurrentObject(target, OBJ_BRUSH), red.Get());
    }
    EXPECT_EQ(GetCurrentObject(target, OBJ_BRUSH), brushBefore);

    RECT all{0, 0, 8, 8};
    FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        OffscreenPaint offscreen(target, 8, 8);
        UniqueBrush blue(CreateSolidBrush(RGB(0, 0, 255)));
        FillRect(offscreen.Get(), &all, blue.Get());
        EXPECT_EQ(GetPixel(target, 3, 3), RGB(255, 255, 255));  // nothing shows before it is done
    }
    EXPECT_EQ(GetPixel(target, 3, 3), RGB(0, 0, 255));
}

}  // namespace
}  // namespace pellarine::win32
