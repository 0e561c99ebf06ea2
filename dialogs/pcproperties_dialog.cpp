/*
 * Edits the name, number, base character set and reference definition of the open code page, and
 * shows what the entered values would change before they are applied. The constructor connects the
 * controls and fill() loads the current properties, keeping them in m_before as the state to
 * compare with. Changes to the number, character set or definition run UpdateEffect(), which reads
 * the fields through quietFieldProperties(). OnOk() reads them through FieldProperties(), which
 * can refuse them, and then stores the result through the edit history or directly in the
 * document. RunPropertiesCommand() shows the dialog modally.
 */
#include "dialogs/pcproperties_dialog.h"

#include "dialogs/pcnewcodepage_dialog.h"

#include "document/code_page_properties_logic.h"
#include "document/new_code_page_logic.h"
#include "document/pccartela_doc.h"
#include "resources/resource_ids.h"
#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"
#include "ui/dialog_support.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace dialogs;

namespace {

/// A number field's entries: the values the code pages have, each once, the code page's own
/// among them.
void fillNumbers(QComboBox* list, const std::string& valuesText, int own, bool named) {
    std::vector<std::string> entries = DistinctEntries(ValueListEntries(valuesText));
    // The code page's own number is added when no listed value equals it, so the findData() below
    // has an entry to select. With 273 and 500 listed and 1141 as its own, 1141 becomes the third
    // entry.
    if (std::find(entries.begin(), entries.end(), std::to_string(own)) == entries.end())
        entries.push_back(std::to_string(own));
    for (const std::string& entry : entries)
        list->addItem(named ? CharSetLabel(entry) : LocalText(entry), QByteArray::fromStdString(entry));
    list->setCurrentIndex(list->findData(QByteArray::fromStdString(std::to_string(own))));
}

/// The number a field holds: its text up to the first blank, as a picked entry carries the
/// character set's name behind it.
std::string fieldNumber(const QComboBox* list) {
    // Leading blanks are skipped, so both " 1252" and "1252 windows-1252" give "1252".
    return LocalBytes(list->currentText().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
}

} // namespace

PCPropertiesDialog::PCPropertiesDialog(QWidget* parent, PCCartelaDoc* document, ui::EditHistory* history)
    : QDialog(parent), m_document(document), m_history(history) {
    // A failed load leaves the control pointers null; IsReady() is then false and the dialog is
    // not run.
    if (!language::LoadTemplateInto(res::IDD_CODE_PAGE_PROPERTIES, this))
        return;
    m_name = language::FindControl<QLineEdit>(this, res::IDC_PROPERTIES_NAME);
    m_number = language::FindControl<QComboBox>(this, res::IDC_PROPERTIES_NUMBER);
    m_charSet = language::FindControl<QComboBox>(this, res::IDC_PROPERTIES_CHAR_SET);
    m_standard = language::FindControl<QComboBox>(this, res::IDC_PROPERTIES_STANDARD);
    m_effect = language::FindControl<QLabel>(this, res::IDC_PROPERTIES_EFFECT);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    // A name longer than fits is refused with a message on OK, not cut while typed.
    m_name->setMaxLength(32767);
    // These connections are made before fill(), so UpdateEffect() also runs while the lists are
    // only partly filled and has to cope with empty fields.
    for (QComboBox* list : {m_number, m_charSet}) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        connect(list, &QComboBox::currentTextChanged, this, &PCPropertiesDialog::UpdateEffect);
    }
    connect(m_standard, &QComboBox::currentIndexChanged, this, &PCPropertiesDialog::UpdateEffect);
    MakeDefaultButton(m_ok);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PCPropertiesDialog::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

// Besides the controls this needs a document with open properties, since fill() dereferences them.
// The document pointer is tested before it is used.
bool PCPropertiesDialog::IsReady() const {
    return m_name && m_number && m_charSet && m_standard && m_effect && m_ok && m_cancel && m_document &&
           m_document->OpenProperties();
}

void PCPropertiesDialog::fill() {
    if (!IsReady())
        return;
    m_before = *m_document->OpenProperties();
    m_name->setText(LocalText(m_before.name));
    m_name->selectAll();
    fillNumbers(m_number, m_document->ReadCodePageNumbers(), m_before.codePageNumber, false);
    fillNumbers(m_charSet, m_document->ReadBaseCharSets(), m_before.baseCharSet, true);

    // The number's own definition first, then ICU's definitions, then the other code pages.
    m_standard->addItem(language::String(res::IDS_PROPERTIES_BY_NUMBER)
                            .arg(QString::fromStdString(standards::CodePageConverterName(m_before.codePageNumber))),
                        QByteArray());
    for (const standards::EbcdicConverter& converter : standards::EbcdicConverters()) {
        QString label = QString::fromStdString(converter.name);
        if (!converter.description.empty())
            label += QStringLiteral(" \u2014 ") + QString::fromStdString(converter.description);
        m_standard->addItem(label, QByteArray::fromStdString(converter.name));
    }
    // Positions start at 1 and include CodePageCount(). The open code page is left out, so it
    // cannot be picked as its own reference.
    for (int position = 1; position <= m_document->CodePageCount(); ++position)
        if (position != m_document->CurrentIndex())
            AddEntry(m_standard, m_document->CodePageNameAt(position));
    // The search goes by the stored names, because the labels may carry descriptions.
    int chosen = m_standard->findData(QByteArray::fromStdString(m_before.reference));
    if (chosen < 0) {
        // A definition the lists do not hold stays what it is until another is chosen.
        AddEntry(m_standard, m_before.reference);
        // AddEntry() has just put the definition at the end of the list.
        chosen = m_standard->count() - 1;
    }
    m_standard->setCurrentIndex(chosen);
    // Selecting the entry that is already current emits no signal, so the effect is worked out
    // once more here, now with every field filled.
    UpdateEffect();
}

// Reads the fields while the user is still typing, so unusable numbers give nullopt and no
// message. OnOk() uses FieldProperties() instead, which also finds the field to mend.
std::optional<installation::CodePageProperties> PCPropertiesDialog::quietFieldProperties() const {
    const std::string number = fieldNumber(m_number);
    const std::string charSet = fieldNumber(m_charSet);
    // Nine digits at most keep both std::stoi calls below within the range of int.
    if (!IsWholeNumberText(number) || !IsWholeNumberText(charSet) || number.size() > 9 || charSet.size() > 9)
        return std::nullopt;
    // The values are assigned by position. Number and character set are both integers, so swapping
    // them would still compile.
    return installation::CodePageProperties{TrimmedName(LocalBytes(m_name->text())), std::stoi(number),
                                            std::stoi(charSet), SelectedEntry(m_standard).value_or(std::string())};
}

// Rewrites the effect text from the current fields. Changing the text of the first entry leaves
// the current index alone, so currentIndexChanged is not emitted and this method does not call
// itself.
void PCPropertiesDialog::UpdateEffect() {
    if (!IsReady())
        return;
    const std::optional<installation::CodePageProperties> after = quietFieldProperties();
    // While a number is incomplete or refused the text is cleared, so no effect of earlier values
    // stays on show.
    if (!after || installation::PropertyNumbersProblem(*after)) {
        m_effect->clear();
        return;
    }
    // The first entry names the number's own definition, which follows the number typed.
    m_standard->setItemText(0, language::String(res::IDS_PROPERTIES_BY_NUMBER)
                                   .arg(QString::fromStdString(standards::CodePageConverterName(after->codePageNumber))));
    const PropertiesEffect effect = WorkOutPropertiesEffect(*m_document, m_before, *after);
    QStringList lines;
    if (effect.changedAnsiCharacters)
        lines << language::String(res::IDS_PROPERTIES_BASE_EFFECT)
                     .arg(after->baseCharSet)
                     .arg(m_before.baseCharSet)
                     .arg(*effect.changedAnsiCharacters);
    // A problem with the definition takes precedence over the difference counts. If only the count
    // before the change is missing, a dash stands for it: 12 differences after and none known
    // before show as 12 and "-".
    if (!effect.standardProblem.empty())
        lines << language::String(res::IDS_PROPERTIES_NO_STANDARD)
                     .arg(LocalText(effect.standardName), QString::fromStdString(effect.standardProblem));
    else if (effect.differencesAfter)
        lines << language::String(res::IDS_PROPERTIES_STANDARD_EFFECT)
                     .arg(LocalText(effect.standardName))
                     .arg(*effect.differencesAfter)
                     .arg(effect.differencesBefore ? QString::number(*effect.differencesBefore) : QStringLiteral("-"));
    // With unchanged properties this line can follow others, since a count of differences may be
    // reported even when nothing was edited.
    if (lines.isEmpty() || *after == m_before)
        lines << language::String(res::IDS_PROPERTIES_UNCHANGED);
    m_effect->setText(lines.join(QLatin1Char('\n')));
}

std::optional<installation::CodePageProperties> PCPropertiesDialog::FieldProperties() {
    int badField = -1;
    std::optional<installation::CodePageProperties> properties =
        TakeProperties(*m_document, LocalBytes(m_name->text()), fieldNumber(m_number), fieldNumber(m_charSet),
                       SelectedEntry(m_standard).value_or(std::string()), badField);
    if (!properties) {
        // badField is an index into this array, so its order has to match the numbering
        // TakeProperties() uses. The initial -1 leaves the focus where it is.
        QWidget* fields[] = {m_name, m_number, m_charSet, m_standard};
        if (badField >= 0 && badField < 4)
            fields[badField]->setFocus(Qt::OtherFocusReason);
    }
    return properties;
}

void PCPropertiesDialog::OnOk() {
    if (!IsReady())
        return;
    const std::optional<installation::CodePageProperties> properties = FieldProperties();
    // Refused values keep the dialog open, with nothing stored.
    if (!properties)
        return;
    // With a history the change goes through it, under a label that carries the new display name;
    // without one it is written straight to the document.
    if (m_history)
        m_history->ChangeProperties(language::String(res::IDS_EDIT_PROPERTIES).arg(LocalText(properties->DisplayName())),
                                    *properties);
    else
        m_document->SetOpenProperties(*properties);
    accept();
}

// The result tells whether the command belongs to this dialog, not whether anything changed: it is
// true after Cancel and also when the dialog is not ready and never appears.
bool RunPropertiesCommand(QWidget* parent, PCCartelaDoc& document, ui::EditHistory* history, int commandId) {
    if (commandId != res::ID_CODE_PAGE_PROPERTIES)
        return false;
    PCPropertiesDialog dialog(parent, &document, history);
    if (dialog.IsReady())
        dialog.exec();
    return true;
}
