/*
 * Asks for a code of at most two hex digits and, on OK, hands the text to GoToTypedCode, whose
 * callback moves the view given through SetView. The constructor stops early when the template or
 * a control is missing, so accept tests IsReady again before it reads the field.
 */
#include "dialogs/pcgotocode_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "document/go_to_code_logic.h"
#include "ui/table_view_link.h"
#include "resources/resource_ids.h"
#include "ui/hex_entry_field.h"

#include <QLineEdit>
#include <QPushButton>

using namespace dialogs;

namespace {
// Two hex digits span 00 to FF.
constexpr int kCodeLength = 2;
}

PCGoToCodeDialog::PCGoToCodeDialog(QWidget* parent) : QDialog(parent) {
    if (!language::LoadTemplateInto(res::IDD_GO_TO_CODE, this))
        return;
    m_codeField = language::FindControl<QLineEdit>(this, res::IDC_GO_TO_CODE_TEXT);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    m_codeField->setMaxLength(kCodeLength);
    m_codeField->clear();
    ui::MakeHexEntryField(m_codeField, [] { ui::ShowStatusText(language::String(res::IDS_HEX_DIGITS_ONLY)); });
    MakeDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &PCGoToCodeDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PCGoToCodeDialog::accept() {
    if (!IsReady())
        return;
    PCTableViewLink* view = m_view;
    // The dialog closes only when GoToTypedCode returns true; without a view the callback does
    // nothing.
    if (GoToTypedCode(LocalBytes(m_codeField->text()), [view](int code) {
            if (view)
                view->GoToCode(code);
        }))
        QDialog::accept();
}
