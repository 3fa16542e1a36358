#pragma once

class QApplication;

// What every windowed program of the suite does before it shows a window:
// - Qt's own texts (the edit menu of a text box, the standard buttons of a
//   message box, a spin box's steps) come in Brazilian Portuguese, from
//   Qt's pt_BR translation of qtbase;
// - each title bar shows exactly its window's caption: Qt appends the
//   application's display name to every title it hands the window system
//   ("caption — name"), so the suite's programs set none.
namespace DesktopProgram {

// Call once, right after the QApplication is made. Returns false when Qt's
// Portuguese translation is not installed (Qt's texts then stay in English).
bool prepare(QApplication& app);

} // namespace DesktopProgram
