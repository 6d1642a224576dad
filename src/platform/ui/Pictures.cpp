#include "platform/ui/Pictures.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "core/ArtworkScale.h"
#include "core/PlaceableMetafile.h"
#include "platform/StartupMarks.h"
#include "platform/ui/Dpi.h"

namespace pellarine::ui {
namespace {

// Resources of the type RCDATA hold the placeable metafiles.
constexpr WORD kRawDataType = 10;

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

// The bytes of a resource; empty when there is none.
std::span<const std::uint8_t> ResourceBytes(int id, const wchar_t* type) {
    HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), type);
    HGLOBAL loaded = found ? LoadResource(Module(), found) : nullptr;
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    return {bytes, bytes ? SizeofResource(Module(), found) : 0};
}

// A bitmap is shown at the size of its 1x drawing, which grows with the window's DPI like the layout.
void SetBitmapArea(int width, int height, PictureArea& area) {
    area.width = MulDiv(width, area.dpiX, 96) + area.border;
    area.height = MulDiv(height, area.dpiY, 96) + area.border;
}

// The size from the 1x bitmap resource's header alone, without making the bitmap.
void MeasureBitmapResource(int id, PictureArea& area) {
    const std::span<const std::uint8_t> bytes = ResourceBytes(id, MAKEINTRESOURCEW(2));  // RT_BITMAP
    int width = 0, height = 0;
    if (bytes.size() >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data(), sizeof(header));
        if (header.biSize == sizeof(BITMAPCOREHEADER)) {
            BITMAPCOREHEADER core;
            std::memcpy(&core, bytes.data(), sizeof(core));
            width = core.bcWidth;
            height = core.bcHeight;
        } else {
            width = header.biWidth;
            height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        }
    }
    SetBitmapArea(width, height, area);
}

// The drawing of bitmap `id` made for the window's DPI (core/ArtworkScale.h), or the largest one
// below it that the resources have.
int DrawingForDpi(int id, int dpi) {
    for (std::size_t k = ArtworkDrawingFor(dpi) + 1; k-- > 0;) {
        const int drawing = ArtworkResource(id, k);
        if (FindResourceW(Module(), MAKEINTRESOURCEW(drawing), MAKEINTRESOURCEW(2))) return drawing;  // RT_BITMAP
    }
    return id;
}

win32::UniqueBitmap LoadBitmapResource(int id, PictureArea& area) {
    MeasureBitmapResource(id, area);
    win32::UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(
        Module(), MAKEINTRESOURCEW(DrawingForDpi(id, area.dpiY)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap.Get(), sizeof(info), &info)) return bitmap;
    const int width = area.width - area.border, height = area.height - area.border;
    if (info.bmWidth == width && info.bmHeight == height) return bitmap;
    win32::UniqueBitmap resized = ResizedBitmap(bitmap.Get(), info.bmWidth, info.bmHeight, width, height);
    return resized ? std::move(resized) : std::move(bitmap);
}

// Its header gives the size in its own units per inch. Read `into` a picture, the records become
// the picture, played as they stand into the box the header gives; without one, only the size is
// read.
void ReadMetafileResource(int id, PictureArea& area, LoadedPicture* into) {
    const std::span<const std::uint8_t> file = ResourceBytes(id, MAKEINTRESOURCEW(kRawDataType));
    const auto header = ReadPlaceableMetafileHeader(file);
    if (!header) return;
    const int inch = header->unitsPerInch;
    area.width = MulDiv(header->Width(), area.dpiX, inch) + area.border;
    area.height = MulDiv(header->Height(), area.dpiY, inch) + area.border;
    if (!into) return;
    const std::span<const std::uint8_t> records = PlaceableMetafileRecords(file);
    into->metafile.Reset(SetMetaFileBitsEx(static_cast<UINT>(records.size()), records.data()));
    into->metafileBox = *header;
}

}  // namespace

LoadedPicture LoadPicture(PictureRef ref, PictureArea& area) {
    const win32::FontsAndPicturesTime timed;
    LoadedPicture picture;
    picture.kind = ref.kind;
    switch (ref.kind) {
        case PictureKind::Bitmap: picture.bitmap = LoadBitmapResource(ref.resourceId, area); break;
        case PictureKind::Icon:
            picture.icon.Reset(static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(ref.resourceId), IMAGE_ICON,
                                                             area.width - area.border, area.height - area.border, 0)));
            break;
        case PictureKind::Metafile: ReadMetafileResource(ref.resourceId, area, &picture); break;
        case PictureKind::None: break;
    }
    return picture;
}

void MeasurePicture(PictureRef ref, PictureArea& area) {
    switch (ref.kind) {
        case PictureKind::Bitmap: MeasureBitmapResource(ref.resourceId, area); break;
        case PictureKind::Metafile: ReadMetafileResource(ref.resourceId, area, nullptr); break;
        case PictureKind::Icon:
        case PictureKind::None: break;
    }
}

win32::UniqueBitmap ResizedBitmap(HBITMAP source, int sourceWidth, int sourceHeight, int width, int height) {
    win32::ScopedGetDC screen(nullptr);
    win32::UniqueBitmap resized(CreateCompatibleBitmap(screen, width, height));
    if (!resized) return {};
    win32::MemoryDC from(screen), to(screen);
    win32::ScopedSelect selectedFrom(from, source);
    win32::ScopedSelect selectedTo(to, resized.Get());
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
    return resized;
}

void DrawPicture(HDC dc, const LoadedPicture& picture, const RECT& inside) {
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    switch (picture.kind) {
        case PictureKind::Bitmap: {
            if (!picture.bitmap) return;
            BITMAP info{};
            GetObjectW(picture.bitmap.Get(), sizeof(info), &info);
            win32::MemoryDC source(dc);
            win32::ScopedSelect selected(source, picture.bitmap.Get());
            if (width == info.bmWidth && height == info.bmHeight) {
                BitBlt(dc, inside.left, inside.top, width, height, source, 0, 0, SRCCOPY);
            } else {
                SetStretchBltMode(dc, HALFTONE);
                SetBrushOrgEx(dc, 0, 0, nullptr);
                StretchBlt(dc, inside.left, inside.top, width, height, source, 0, 0, info.bmWidth, info.bmHeight,
                           SRCCOPY);
            }
            break;
        }
        case PictureKind::Icon:
            if (picture.icon) DrawIconEx(dc, inside.left, inside.top, picture.icon.Get(), width, height, 0, nullptr, DI_NORMAL);
            break;
        case PictureKind::Metafile: {
            if (!picture.metafile) return;
            // The box maps onto `inside`; the records' own window origin and extent take over
            // where they set them.
            const PlaceableMetafileHeader& box = picture.metafileBox;
            win32::ScopedSaveDC saved(dc);
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowOrgEx(dc, box.left, box.top, nullptr);
            SetWindowExtEx(dc, box.Width(), box.Height(), nullptr);
            SetViewportOrgEx(dc, inside.left, inside.top, nullptr);
            SetViewportExtEx(dc, width, height, nullptr);
            PlayMetaFile(dc, picture.metafile.Get());
            break;
        }
        case PictureKind::None: break;
    }
}

WindowIcons LoadWindowIcons(int resourceId, int dpi) {
    WindowIcons icons;
    if (resourceId == 0) return icons;
    const win32::FontsAndPicturesTime timed;
    const auto load = [&](int widthMetric, int heightMetric) {
        return win32::UniqueIcon(static_cast<HICON>(
            LoadImageW(Module(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, SystemMetricForDpi(widthMetric, dpi),
                       SystemMetricForDpi(heightMetric, dpi), 0)));
    };
    icons.large = load(SM_CXICON, SM_CYICON);
    icons.little = load(SM_CXSMICON, SM_CYSMICON);
    return icons;
}

}  // namespace pellarine::ui
