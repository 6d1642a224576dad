#pragma once
// The window classes of the framework and their procedures: the form's, the one of the controls it
// paints itself, and the one that subclasses native controls. Each binds its window to the C++
// object (Form or Control) and forwards the messages to it: first to the control's kind
// (Control::Answer), then to the input every kind shares (ControlInput.h); a painted kind paints
// itself (Control::Paint). Part of the window framework.

#include <windows.h>

namespace pellarine::ui {

class Control;

// The form's class; a form with an icon has a class of its own whose name begins so.
inline constexpr wchar_t kFormClass[] = L"PellarineForm";

// Registers the form's class and the painted kinds' class (kPaintedClass, NativeParts.h), once per
// process.
void RegisterWindowClasses();

// The common controls (comctl32, version 6 by the manifest), loaded from the system and their
// classes registered, before the first native control or tooltip is made. Painted controls need
// none, so a window whose first page holds only those starts without them (loading them is more
// than a tenth of a minimal window's start).
void LoadCommonControls();

// The class for forms with the icon `iconResourceId` (0: none, kFormClass), registered on first
// use with the icon's large and small sizes at the system's DPI as its class icons. A window takes
// its class icons from the start, so the system fetches them once, as it fetches a default icon for
// a window without one; each WM_SETICON would have it make the window's icons again (under Wine,
// both sizes into pixmaps of the X server, twice the cost of loading them).
const wchar_t* FormClass(int iconResourceId);

// Puts a native control (button, edit, tab control) under the framework's procedure.
void SubclassControl(Control& control);

}  // namespace pellarine::ui
