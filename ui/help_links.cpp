/*
 * Finds the manual and opens it in the desktop's browser, at the section of the dialog that asked.
 * AddHelp turns a template number into a section name and hooks it to F1 and a Help button; both
 * lead to OpenHelp, which looks for the file anew on each call, builds its URL and reports a
 * failure in a message box. The function that opens URLs is one object shared by the whole
 * program, which SetUrlOpener can swap.
 */
#include "ui/help_links.h"

#include "platform/installed_data.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/language_library.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace ui {

namespace {

constexpr const char* kManualFile = "manual.html";

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Returns a reference, so that SetUrlOpener replaces the shared object in place; it is made on
// first use.
UrlOpener& opener() {
    static UrlOpener current = openWithDesktop;
    return current;
}

} // namespace

QString ManualPath() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kManualFile));
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = QDir(QString::fromStdString(InstalledDataFolder())).filePath(QLatin1String(kManualFile));
    return QFileInfo(installed).isFile() ? installed : QString();
}

QString HelpSection(int templateId) {
    switch (templateId) {
    case res::IDD_NEW_CODE_PAGE:
        return QStringLiteral("new-code-page");
    case res::IDD_OPEN_CODE_PAGE:
        return QStringLiteral("open-code-page");
    case res::IDD_DELETE_CODE_PAGE:
        return QStringLiteral("delete-code-page");
    case res::IDD_ROUND_TRIP:
        return QStringLiteral("round-trip-check");
    case res::IDD_CODE_PAIR:
        return QStringLiteral("code-pair");
    case res::IDD_GO_TO_CODE:
        return QStringLiteral("go-to-code");
    case res::IDD_DIFFERENCES:
        return QStringLiteral("differences");
    case res::IDD_CODE_PAGE_PROPERTIES:
        return QStringLiteral("properties");
    default:
        return {};
    }
}

// Hands back the opener used until now, so a caller can restore it later. An empty function
// selects the desktop's browser again, which keeps opener() callable: calling an empty
// std::function would throw.
UrlOpener SetUrlOpener(UrlOpener newOpener) {
    return std::exchange(opener(), newOpener ? std::move(newOpener) : UrlOpener(openWithDesktop));
}

void OpenHelp(const QString& section) {
    const QString path = ManualPath();
    if (path.isEmpty()) {
        // Names the installed place, although ManualPath looks beside the program first.
        SetMessageDetail(QDir(QString::fromStdString(InstalledDataFolder()))
                             .filePath(QLatin1String(kManualFile))
                             .toLocal8Bit()
                             .toStdString() +
                         ": no such file");
        ShowMessage(res::IDS_HELP_MISSING, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // The section becomes the URL's fragment: "go-to-code" gives manual.html#go-to-code.
    if (!section.isEmpty())
        url.setFragment(section);
    if (!opener()(url)) {
        SetMessageDetail(QDir::toNativeSeparators(path).toLocal8Bit().toStdString());
        ShowMessage(res::IDS_HELP_NOT_OPENED, MessageIcon::Error, MessageButtons::Ok);
    }
}

void AddHelp(QWidget* dialog, int templateId) {
    const QString section = HelpSection(templateId);
    if (!dialog || section.isEmpty())
        return;
    auto* f1 = new QShortcut(QKeySequence::HelpContents, dialog);
    // F1 works whichever control of the dialog has the focus.
    f1->setContext(Qt::WindowShortcut);
    // The lambda keeps its own copy of the section, as the local ends with this call; with the
    // dialog as context, the connection ends when the dialog does.
    QObject::connect(f1, &QShortcut::activated, dialog, [section] { OpenHelp(section); });
    // A dialog without a layout of this name has F1 alone.
    auto* row = dialog->findChild<QHBoxLayout*>(QStringLiteral("buttonRow"));
    if (!row)
        return;
    auto* button = new QPushButton(language::String(res::IDS_HELP_BUTTON), dialog);
    button->setObjectName(QStringLiteral("c%1").arg(res::IDC_HELP));
    // Enter keeps going to the dialog's own default button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, [section] { OpenHelp(section); });
    row->insertWidget(0, button);
}

} // namespace ui
