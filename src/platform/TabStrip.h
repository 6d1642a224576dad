#pragma once
// The tab control's look and its clicks: a strip of raised tabs along its right edge, captions
// running down the strip, beside a raised page in the button-face colour; the same on every
// platform and theme. The native control keeps the captions, the selection and the keyboard; its
// geometry is the core's (core/TabStripGeometry.h). Part of the window framework.

#include <windows.h>

namespace pellarine::ui {

class Control;

// Makes a new native tab control ours to draw (no visual theme) and fills it.
void PrepareTabStrip(Control& tabs);

// Puts the shown tabs into the native control and selects the current page's tab.
void RebuildTabStrip(Control& tabs);

// Paints the whole strip and page into `dc`.
void PaintTabStrip(HDC dc, const Control& tabs);

// A press of the left button at `at`: the tab control takes the focus, and a tab under the
// pointer that is not selected yet becomes selected as a click on the native control would.
void ClickTabStrip(Control& tabs, POINT at);

// The native control's selection changed (TCN_SELCHANGE): its page becomes current.
void TabSelectionChanged(Control& tabs);

}  // namespace pellarine::ui
