/*
 * Edits one code's entry together with the opposite table's entry that leads back from it. Typing
 * in the mapped field looks up the mapped-back text in the document, and an edit of either field
 * rechecks the pair, rewrites the note and enables or disables OK. The text members are the
 * exchange with the caller: they are set before the dialog is shown, copied to the controls once
 * by OnInitDialog, and read back when OK is pressed. The dialog itself does not write the pair
 * into the document.
 */
#include "dialogs/pccodepair_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "document/round_trip_logic.h"
#include "resources/resource_ids.h"
#include "platform/hex_entry.h"
#include "ui/hex_entry_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace dialogs;

namespace {
constexpr int kHexFieldLength = 2;
}

PCCodePairDialog::PCCodePairDialog(QString codeText, PCCartelaDoc* document, PCTableViewLink* view,
                                   QWidget* parent)
    : QDialog(parent), m_codeText(std::move(codeText)), m_document(document), m_view(view) {
    if (!language::LoadTemplateInto(res::IDD_CODE_PAIR, this))
        return;
    m_firstLabelControl = language::FindControl<QLabel>(this, res::IDC_CAPTION);
    m_secondLabelControl = language::FindControl<QLabel>(this, res::IDC_OPPOSITE_LABEL);
    m_mappedField = language::FindControl<QLineEdit>(this, res::IDC_EDITOR);
    m_mappedBackField = language::FindControl<QLineEdit>(this, res::IDC_MAPPED_BACK);
    m_note = language::FindControl<QLabel>(this, res::IDC_PAIR_NOTE);
    // The template's own text is saved before OnPairChanged first overwrites the label.
    if (m_note)
        m_noteHint = m_note->text();
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    m_mappedField->setMaxLength(kHexFieldLength);
    m_mappedBackField->setMaxLength(kHexFieldLength);
    ui::MakeHexEntryField(m_mappedField, [] { ui::ShowStatusText(language::String(res::IDS_HEX_DIGITS_ONLY)); });
    ui::MakeHexEntryField(m_mappedBackField, [] { ui::ShowStatusText(language::String(res::IDS_HEX_DIGITS_ONLY)); });
    MakeDefaultButton(m_ok);
    // Qt runs slots in the order they were connected, so the mapped-back field is already
    // refreshed when OnPairChanged reads both fields.
    connect(m_mappedField, &QLineEdit::textChanged, this, &PCCodePairDialog::OnMappedChanged);
    connect(m_mappedField, &QLineEdit::textChanged, this, &PCCodePairDialog::OnPairChanged);
    connect(m_mappedBackField, &QLineEdit::textChanged, this, &PCCodePairDialog::OnPairChanged);
    connect(m_ok, &QPushButton::clicked, this, &PCCodePairDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PCCodePairDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCCodePairDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady())
        return;
    // The fields open with the row's texts, not with a value worked out from them.
    {
        // Unblocked, filling the mapped field would run OnMappedChanged, which replaces the
        // caller's mapped-back text with one looked up in the document.
        const QSignalBlocker blocker(m_mappedField);
        updateData(false);
    }
    setWindowTitle(m_codeText);
    // Called directly because the blocked signal did not trigger it; the note and OK must match
    // the opening texts.
    OnPairChanged();
}

void PCCodePairDialog::OnPairChanged() {
    if (!IsReady() || !m_document)
        return;
    const int code = ParseHexEntry(LocalBytes(m_codeText));
    const CodePairCheck check = CheckCodePair(*m_document, code, LocalBytes(m_mappedField->text()),
                                              LocalBytes(m_mappedBackField->text()));
    // Texts that are no hex entries are for OK to refuse with its message.
    m_ok->setEnabled(!check.valid || check.comesBack);
    if (!check.valid) {
        m_note->setText(m_noteHint);
        return;
    }
    const auto hex = [](int value) { return QString::asprintf("%02X", value & 0xFF); };
    QString note = check.comesBack
                       ? language::String(res::IDS_PAIR_COMES_BACK).arg(hex(check.mapped), hex(code))
                       : language::String(res::IDS_PAIR_STAYS_BROKEN).arg(hex(check.mapped), hex(check.mappedBack), hex(code));
    // A negative sharedWith means there is no other code to warn about; code 0 is a real one and
    // gets the warning.
    if (check.sharedWith >= 0)
        note += QLatin1Char(' ') + language::String(res::IDS_PAIR_BREAKS_OTHER).arg(hex(check.sharedWith), hex(check.mapped));
    m_note->setText(note);
}

void PCCodePairDialog::updateData(bool save) {
    if (save) {
        m_mappedText = m_mappedField->text();
        m_mappedBackText = m_mappedBackField->text();
        return;
    }
    m_firstLabelControl->setText(m_firstLabel);
    m_secondLabelControl->setText(m_secondLabel);
    // While the user types, the field already holds this text; setting it again would throw the
    // cursor to the end.
    if (m_mappedField->text() != m_mappedText)
        m_mappedField->setText(m_mappedText);
    m_mappedBackField->setText(m_mappedBackText);
}

// The order matters: take over what was typed, derive the mapped-back text from it, then show the
// result. Anything typed earlier in the mapped-back field is replaced.
void PCCodePairDialog::OnMappedChanged() {
    if (!IsReady() || !m_document)
        return;
    updateData(true);
    m_mappedBackText = LocalText(LiveMappedBackText(*m_document, LocalBytes(m_mappedText)));
    updateData(false);
}

void PCCodePairDialog::accept() {
    if (!IsReady())
        return;
    updateData(true);
    if (AcceptCodePair(LocalBytes(m_mappedText), LocalBytes(m_mappedBackText)))
        QDialog::accept();
}
