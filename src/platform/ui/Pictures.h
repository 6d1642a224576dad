#pragma once
// Pictures and resources of the windows: bitmaps, icons and placeable metafiles loaded from the
// program's resources, the size they take on the screen, and how they are drawn. Part of the
// window framework; the Picture controls and the windows' icons use it.

#include <windows.h>

#include "core/PlaceableMetafile.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/GdiObjects.h"

namespace pellarine::ui {

// A picture loaded from the resources: the one of the three that its kind says.
struct LoadedPicture {
    PictureKind kind = PictureKind::None;
    win32::UniqueBitmap bitmap;
    win32::UniqueIcon icon;
    win32::UniqueMetafile metafile;
    PlaceableMetafileHeader metafileBox;  // the metafile's box, in its own units
    bool Loaded() const { return bitmap.Valid() || icon.Valid() || metafile.Valid(); }
};

// The size a picture control takes, in pixels. It comes in as the place the table gives; a bitmap
// and a metafile make it their own size at the window's dots per inch (a bitmap's 1x drawing at 96
// dpi, a metafile's units per inch), plus `border` pixels for a frame; an icon is made for the place.
struct PictureArea {
    int width = 0, height = 0;
    int border = 0;
    int dpiX = 96, dpiY = 96;
};

// Loads the picture `ref` names from the program's resources and sets the area it takes. A bitmap
// comes from the drawing made for the area's DPI (core/ArtworkScale.h), reduced to the area once
// where their sizes differ; an icon from the icon's image nearest the area's size.
LoadedPicture LoadPicture(PictureRef ref, PictureArea& area);
// Sets the area as LoadPicture does, from the resource's header alone, without loading it.
void MeasurePicture(PictureRef ref, PictureArea& area);

// A bitmap of `width` x `height` made from `source` (`sourceWidth` x `sourceHeight`) with the
// system's smoothing filter; no bitmap when the system refuses one.
win32::UniqueBitmap ResizedBitmap(HBITMAP source, int sourceWidth, int sourceHeight, int width, int height);

// Draws the picture into `inside` (a bitmap stretched only when its size differs).
void DrawPicture(HDC dc, const LoadedPicture& picture, const RECT& inside);

// A window's icon in the system's large and small sizes at `dpi`.
struct WindowIcons {
    win32::UniqueIcon large;
    win32::UniqueIcon little;
};
WindowIcons LoadWindowIcons(int resourceId, int dpi);

}  // namespace pellarine::ui
