/*
 * Builds the modal About box from two texts of the caller and two of the program's own, and
 * registers a factory through which the interface-link library can create it. The version line is
 * put together from what the loaded libraries report at run time.
 */
#include "app/pcaboutbox_dialog.h"

#include "ibind/tables_store.h"
#include "standards/base_char_set.h"
#include "ui/language_library.h"
#include "resources/resource_ids.h"
#include "ui/owner_window.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr unsigned kAboutToken = 0xAB0u;
}

unsigned PCAboutBox::ReleaseToken() const { return kAboutToken; }

int PCAboutBox::ShowAbout(const char* firstText, const char* secondText, int /*reserved*/) {
    // Widgets need a QApplication; with none, or only a QCoreApplication, the cast gives null and
    // no box is built.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    QDialog box(ui::OwnerWindow());
    box.setWindowTitle(language::String(res::IDS_APP_TITLE));
    auto* layout = new QVBoxLayout(&box);
    for (const char* text : {firstText, secondText}) {
        // A null text becomes an empty label; others are decoded in the local 8-bit encoding.
        auto* label = new QLabel(QString::fromLocal8Bit(text ? text : ""), &box);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    for (const QString& text : {AboutVersionsText(), AboutLicenceText()}) {
        auto* label = new QLabel(text, &box);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    // Fixed only after everything is in the layout, so that the size hint covers it all.
    box.setFixedSize(box.sizeHint());
    box.exec();
    return 0;
}

QString AboutVersionsText() {
    // The three-argument arg() fills the places in one pass, so a percent sign inside a version is
    // not taken for a place.
    return language::String(res::IDS_ABOUT_VERSIONS)
        .arg(QString::fromLatin1(qVersion()), QString::fromStdString(standards::IcuLibraryVersion()),
             QString::fromStdString(SqliteLibraryVersion()));
}

QString AboutLicenceText() { return language::String(res::IDS_ABOUT_LICENCE); }

void RegisterAboutBoxComponent() {
    IBind_RegisterComponent("PCAboutBoxDialog", [] { return new PCAboutBox(); });
}
