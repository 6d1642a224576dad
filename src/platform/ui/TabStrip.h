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

// The captions, the shown tabs or the current page changed: the native control is filled again
// the next time anything asks it or it paints (BringTabStripUpToDate), once for a run of changes.
void RebuildTabStrip(Control& tabs);

// Puts the shown tabs into the native control and selects the current page's tab, when a change
// is waiting; the subclassed control calls it before it handles a message that reads its items.
void BringTabStripUpToDate(Control& tabs);

// Paints the strip and the page on the control's `dc`.
void PaintTabStrip(HDC dc, const Control& tabs);

// A press of the left button at `at`: the tab control takes the focus, and a tab under the
// pointer that is not selected yet becomes selected as a click on the native control would.
void ClickTabStrip(Control& tabs, POINT at);

// The native control's questions about its layout, answered with the strip's places: the place
// of a tab (TCM_GETITEMRECT) and the tab at a point (TCM_HITTEST), in the control's client
// pixels, as accessibility clients and automation ask them. False for every other message.
bool AnswerTabStripQuery(const Control& tabs, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The native control's selection changed (TCN_SELCHANGE): its page becomes current.
void TabSelectionChanged(Control& tabs);

}  // namespace pellarine::ui
