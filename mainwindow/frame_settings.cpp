// The main window's place, size and view toggles, kept between runs.

#include "mainwindow/pccartela_frame.h"

#include "document/pccartela_doc.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/window_settings.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace {

/// Whether enough of `place` lies on a screen for the window to be found and moved there.
bool onSomeScreen(const QRect& place) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(place);
        if (shared.width() >= 100 && shared.height() >= 50)
            return true;
    }
    return false;
}

} // namespace

void PCCartelaFrame::RestoreWindowSettings() {
    QString problems;
    const WindowSettings settings = ReadWindowSettings(ApplicationProfilePath(), problems);
    // A value the program cannot use only costs the window its last place: said, not asked.
    for (const QString& line : problems.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "cartela: %s\n", line.toLocal8Bit().constData());
    if (settings.geometry && onSomeScreen(*settings.geometry)) {
        // The place is the window's inside, as geometry() gave it, not the frame's corner.
        setGeometry(QRect(settings.geometry->topLeft(), settings.geometry->size().expandedTo(minimumSize())));
    }
    if (settings.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    PCCartelaView* view = View();
    PCCartelaDoc* document = Document() ? Document() : (view ? view->Document() : nullptr);
    if (!view || !document)
        return;
    if (settings.ebcdicToAnsi && *settings.ebcdicToAnsi != document->ShowsEbcdicToAnsi())
        OnCommand(*settings.ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
    if (settings.characters && *settings.characters != view->CellLook().ShowsCharacters())
        OnCommand(res::ID_VIEW_CHARACTERS);
    if (settings.differences && *settings.differences != view->CellLook().ShowsDifferences())
        OnCommand(res::ID_VIEW_DIFFERENCES);
}

bool PCCartelaFrame::SaveWindowSettings() const {
    WindowSettings settings;
    settings.maximized = isMaximized();
    // A maximised window keeps the place it goes back to.
    settings.geometry = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (settings.geometry->isEmpty())
        settings.geometry.reset();
    PCCartelaView* view = View();
    PCCartelaDoc* document = Document() ? Document() : (view ? view->Document() : nullptr);
    if (view) {
        settings.characters = view->CellLook().ShowsCharacters();
        settings.differences = view->CellLook().ShowsDifferences();
    }
    if (document)
        settings.ebcdicToAnsi = document->ShowsEbcdicToAnsi();
    return WriteWindowSettings(ApplicationProfilePath(), settings);
}
