#include "ui/owner_window.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> window;
    return window;
}
} // namespace

namespace ui {

void SetMainWindow(QWidget* window) { mainWindow() = window; }

QWidget* MainWindow() { return mainWindow(); }

QWidget* OwnerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A main window not yet shown would place a box at its unplaced corner.
    if (QWidget* window = mainWindow(); window && window->isVisible())
        return window;
    return QApplication::activeWindow();
}

} // namespace ui
