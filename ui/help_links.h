#pragma once
// The user's manual: where it is installed, the section of each dialog, and the opening of
// a section in the desktop's web browser.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace ui {

/// The manual's file: manual.html beside the program (a build folder), else in the
/// installation's share/cartela/; empty when neither exists.
QString ManualPath();

/// The section of the manual about the dialog of template `templateId`; empty for none.
QString HelpSection(int templateId);

/// Opens a URL; false when nothing could show it. Tests put their own in place of the
/// desktop's browser.
using UrlOpener = std::function<bool(const QUrl& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

/// Opens the manual at `section` (its start when empty). A manual that is not installed or
/// that nothing can show is reported with a message naming the file.
void OpenHelp(const QString& section);

/// Gives a dialog built from template `templateId` its Help button (first in its row of
/// buttons) and F1, both opening the dialog's section; nothing for a template without one.
void AddHelp(QWidget* dialog, int templateId);

} // namespace ui
