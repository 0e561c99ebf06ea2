#pragma once
// The window that dialogs and message boxes belong to, so that the desktop keeps them over
// it and with it.

class QWidget;

namespace ui {

/// Registers the program's main window; null while there is none.
void SetMainWindow(QWidget* window);
/// The registered main window, shown or not.
QWidget* MainWindow();
/// The dialog being run when there is one, else the main window once it is shown, else
/// the active window (null when there is none).
QWidget* OwnerWindow();

} // namespace ui
