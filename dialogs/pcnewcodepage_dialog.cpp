#include "dialogs/pcnewcodepage_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "document/pccartela_doc.h"
#include "resources/resource_ids.h"
#include "platform/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace dialogs;

PCNewCodePageDialog::PCNewCodePageDialog(QWidget* parent) : QDialog(parent) {
    if (!language::LoadTemplateInto(res::IDD_NEW_CODE_PAGE, this))
        return;
    m_base = language::FindControl<QComboBox>(this, res::IDC_BASE_CODE_PAGE);
    m_name = language::FindControl<QLineEdit>(this, res::IDC_NEW_NAME);
    m_number = language::FindControl<QComboBox>(this, res::IDC_CODE_PAGE_NUMBER);
    m_charSet = language::FindControl<QComboBox>(this, res::IDC_BASE_CHAR_SET);
    m_create = language::FindControl<QPushButton>(this, res::IDC_CREATE);
    m_cancel = language::FindControl<QPushButton>(this, res::IDC_CANCEL_CREATE);
    if (!IsReady())
        return;
    // Enter creates: a plain OK would close the dialog without creating anything.
    // A name longer than fits is refused with a message when created, not cut while typed.
    m_name->setMaxLength(32767);
    // A number not in the lists can be typed in.
    m_number->setEditable(true);
    m_charSet->setEditable(true);
    m_number->setInsertPolicy(QComboBox::NoInsert);
    m_charSet->setInsertPolicy(QComboBox::NoInsert);
    MakeDefaultButton(m_create);
    m_cancel->setAutoDefault(false);
    // Only a choice of the user brings the lists in line; selections set here do not.
    connect(m_base, &QComboBox::activated, this, &PCNewCodePageDialog::OnBaseChanged);
    connect(m_create, &QPushButton::clicked, this, &PCNewCodePageDialog::OnCreate);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool PCNewCodePageDialog::IsReady() const {
    return m_base && m_name && m_number && m_charSet && m_create && m_cancel;
}

void PCNewCodePageDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCNewCodePageDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady() || !m_document)
        return;
    m_logic = NewCodePageLogic(NewCodePageLogic::SnapshotOf(*m_document));
    for (const std::string& name : m_logic.NameSnapshot())
        AddEntry(m_base, name);
    m_name->setText(LocalText(m_logic.MakeDefaultName()));
    // The name is what the user types first; the default goes when typing starts.
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
    // The sections' values in section order for the base rule; each value shown once.
    m_numberEntries = ValueListEntries(m_document->ReadCodePageNumbers());
    m_charSetEntries = ValueListEntries(m_document->ReadBaseCharSets());
    for (const std::string& number : DistinctEntries(m_numberEntries))
        AddEntry(m_number, number);
    for (const std::string& charSet : DistinctEntries(m_charSetEntries))
        AddEntry(m_charSet, charSet);
    // The first section's values, whichever base is shown first.
    m_base->setCurrentIndex(m_base->count() > 0 ? 0 : -1);
    m_charSet->setCurrentIndex(m_charSet->count() > 0 ? 0 : -1);
    m_number->setCurrentIndex(m_number->count() > 0 ? 0 : -1);
}

void PCNewCodePageDialog::OnBaseChanged() {
    if (!IsReady())
        return;
    const std::optional<std::string> base = SelectedEntry(m_base);
    if (!base)
        return;
    const std::optional<std::size_t> match = MatchingValueEntry(*base, m_numberEntries);
    if (!match)
        return;
    m_number->setCurrentIndex(m_number->findText(LocalText(m_numberEntries[*match])));
    // The sections' lists are parallel; a shorter character set list has no entry to select.
    m_charSet->setCurrentIndex(*match < m_charSetEntries.size()
                                   ? m_charSet->findText(LocalText(m_charSetEntries[*match]))
                                   : -1);
}

void PCNewCodePageDialog::OnCreate() {
    if (!IsReady() || !m_document)
        return;
    NewCodePageRequest request;
    request.baseName = SelectedEntry(m_base).value_or(std::string());
    request.name = LocalBytes(m_name->text());
    const std::string charSet = LocalBytes(m_charSet->currentText());
    const std::string number = LocalBytes(m_number->currentText());
    if (!IsWholeNumberText(charSet) || !IsWholeNumberText(number)) {
        ShowMessage(res::IDS_NUMBER_EXPECTED, MessageIcon::Error, MessageButtons::Ok);
        (IsWholeNumberText(number) ? m_charSet : m_number)->setFocus();
        return;
    }
    request.baseCharSet = EntryValue(charSet);
    request.codePageNumber = EntryValue(number);
    PCCartelaDoc* document = m_document;
    if (m_logic.Create(
            request, [document](NewCodePageRequest r) { document->CreateCodePage(std::move(r)); }))
        accept();
}
