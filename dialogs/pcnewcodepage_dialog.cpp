/*
 * Runs the dialog that creates a code page, either as a copy of one in the document or from an ICU
 * definition. The constructor loads the template and connects the controls; the first showEvent()
 * then calls OnInitDialog(), which takes the document's names and values, so the document has to
 * be set before the dialog is shown. The radio buttons hold which source is chosen, and using the
 * controls of either source switches them through SetFromStandard(). OnCreate() reads the fields
 * back into a request and hands it to m_logic. The controls of the standard source are optional,
 * so their pointers may be null.
 */
#include "dialogs/pcnewcodepage_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "document/pccartela_doc.h"
#include "document/standard_code_page.h"
#include "resources/resource_ids.h"

#include "platform/message_box.h"
#include "standards/base_char_set.h"
#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace dialogs;

QString CharSetLabel(const std::string& number) {
    // At most nine digits keep std::stoi within the range of int: 999999999 fits, while 9999999999
    // would make it throw. Longer text is shown as it stands.
    if (!IsWholeNumberText(number) || number.size() > 9)
        return LocalText(number);
    return QString::fromStdString(number + " " + standards::BaseCharSetConverterName(std::stoi(number)));
}

PCNewCodePageDialog::PCNewCodePageDialog(QWidget* parent) : QDialog(parent) {
    // On failure the control pointers stay null, so IsReady() is false and the handlers return
    // early.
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
    // Without NoInsert, Enter in an editable list would add the typed text as a new entry.
    m_number->setInsertPolicy(QComboBox::NoInsert);
    m_charSet->setInsertPolicy(QComboBox::NoInsert);
    MakeDefaultButton(m_create);
    // Buttons in a QDialog are auto-default, so a focused Cancel would otherwise take Enter from
    // the create button.
    m_cancel->setAutoDefault(false);
    // Only a choice of the user brings the lists in line; selections set here do not.
    connect(m_base, &QComboBox::activated, this, &PCNewCodePageDialog::OnBaseChanged);
    connect(m_create, &QPushButton::clicked, this, &PCNewCodePageDialog::OnCreate);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_fromCopy = language::FindControl<QRadioButton>(this, res::IDC_FROM_COPY);
    m_fromStandard = language::FindControl<QRadioButton>(this, res::IDC_FROM_STANDARD);
    m_filter = language::FindControl<QLineEdit>(this, res::IDC_STANDARD_FILTER);
    m_standards = language::FindControl<QListWidget>(this, res::IDC_STANDARD_LIST);
    // The four parts work only together. If one is missing the others are hidden and all pointers
    // go back to null, which keeps CreatesFromStandard() false from then on.
    if (!m_fromCopy || !m_fromStandard || !m_filter || !m_standards) {
        // The element type is spelled out because the pointers have different types, from which a
        // plain braced list could not deduce one.
        for (QWidget* part : std::initializer_list<QWidget*>{m_fromCopy, m_fromStandard, m_filter, m_standards})
            if (part)
                part->hide();
        m_fromCopy = m_fromStandard = nullptr;
        m_filter = nullptr;
        m_standards = nullptr;
        return;
    }
    // Using a part of either source chooses it.
    connect(m_fromStandard, &QRadioButton::toggled, this, [this](bool on) { SetFromStandard(on); });
    // This is the second slot on the signal and Qt runs slots in order of connection, so
    // OnBaseChanged() has already set number and character set when the number list is enabled
    // again.
    connect(m_base, &QComboBox::activated, this, [this] { SetFromStandard(false); });
    // textEdited comes only from the user's typing, while textChanged below also follows
    // setText(). Text set by code therefore filters the list without switching the source.
    connect(m_filter, &QLineEdit::textEdited, this, [this] { SetFromStandard(true); });
    connect(m_filter, &QLineEdit::textChanged, this, &PCNewCodePageDialog::OnFilterChanged);
    // A click on the row that is already current changes no current item, yet it still has to
    // choose the standard source.
    connect(m_standards, &QListWidget::itemClicked, this, [this] { SetFromStandard(true); });
    connect(m_standards, &QListWidget::currentItemChanged, this, [this] { showStandardNumber(); });
    m_warning = language::FindControl<QLabel>(this, res::IDC_STANDARD_WARNING);
    if (m_warning) {
        m_warning->hide();
        // The warning depends on the definition, the base character set and the source, so a
        // change of any of these works it out again.
        connect(m_standards, &QListWidget::currentItemChanged, this, &PCNewCodePageDialog::UpdateStandardWarning);
        connect(m_charSet, &QComboBox::currentTextChanged, this, &PCNewCodePageDialog::UpdateStandardWarning);
        connect(m_fromStandard, &QRadioButton::toggled, this, &PCNewCodePageDialog::UpdateStandardWarning);
    }
}

// The label stays hidden unless the chosen definition has at least one character the base set
// lacks. A label that was found implies that m_standards exists, because the constructor returns
// before looking for it when a standard part is missing.
void PCNewCodePageDialog::UpdateStandardWarning() {
    if (!m_warning)
        return;
    const QListWidgetItem* chosen = m_standards->currentItem();
    const std::string charSet =
        LocalBytes(m_charSet->currentText().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    std::u32string lacking;
    const std::string definition = chosen ? chosen->data(kBytesRole).toString().toStdString() : std::string();
    // Zero means no usable number, as while the field is empty or half typed; the check for base >
    // 0 then skips the comparison.
    const int base = IsWholeNumberText(charSet) && charSet.size() <= 9 ? std::stoi(charSet) : 0;
    if (CreatesFromStandard() && chosen && base > 0)
        lacking = CharactersTheBaseLacks(definition, base);
    if (lacking.empty()) {
        m_warning->hide();
        return;
    }
    // A base set that has them all, of the two most used, for the user to pick instead.
    int better = 0;
    // The first candidate that fits wins, so 1252 is preferred to 819. When 1252 is itself the
    // base only 819 can be offered, and if that lacks characters too, better stays 0 and the
    // message makes no suggestion.
    for (int candidate : {1252, 819})
        if (candidate != base && better == 0 && CharactersTheBaseLacks(definition, candidate).empty())
            better = candidate;
    QString characters;
    for (char32_t c : lacking.substr(0, 8))
        characters += QStringLiteral("%1 (U+%2) ").arg(QString::fromUcs4(&c, 1)).arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    // At most eight characters are listed, but the message also gets the full count: with 20
    // lacking, eight are listed and 20 is the number given.
    const QString text = language::String(better ? res::IDS_BASE_SET_LOSES_TRY : res::IDS_BASE_SET_LOSES)
                             .arg(QString::fromStdString(definition))
                             .arg(base)
                             .arg(characters.trimmed())
                             .arg(lacking.size());
    m_warning->setText(better ? text.arg(better) : text);
    m_warning->show();
    // The dialog grows by the warning rather than squeezing the lists.
    if (layout())
        layout()->activate();
    // Each dimension takes the larger value, so the dialog never shrinks here: 400 x 300 with a
    // hint of 380 x 340 becomes 400 x 340.
    resize(size().expandedTo(sizeHint()));
}

void PCNewCodePageDialog::showStandardNumber() {
    if (!CreatesFromStandard() || !m_standards->currentItem())
        return;
    // The number list, disabled, shows the definition's own number where it holds it.
    const standards::EbcdicConverter* converter =
        standards::FindEbcdicConverter(m_standards->currentItem()->data(kBytesRole).toString().toStdString());
    // A definition without a number, or with one the list does not hold, leaves the list's
    // selection as it was.
    if (!converter || converter->ccsid == 0)
        return;
    const int entry = m_number->findText(QString::number(converter->ccsid));
    if (entry >= 0)
        m_number->setCurrentIndex(entry);
}

bool PCNewCodePageDialog::CreatesFromStandard() const { return m_fromStandard && m_fromStandard->isChecked(); }

// Checking a button emits toggled, which calls this method again through the constructor's
// connection. By then the state matches, so the nested call checks nothing and the recursion ends.
// Unchecking m_fromStandard relies on the two radio buttons being exclusive.
void PCNewCodePageDialog::SetFromStandard(bool fromStandard) {
    if (!m_fromStandard || !IsReady())
        return;
    if (m_fromStandard->isChecked() != fromStandard)
        (fromStandard ? m_fromStandard : m_fromCopy)->setChecked(true);
    // The definition brings its own number.
    m_number->setEnabled(!fromStandard);
    showStandardNumber();
}

void PCNewCodePageDialog::OnFilterChanged(const QString& text) {
    if (!m_standards)
        return;
    // The name is copied before clear() deletes the items, so that the selection can be put back
    // if the definition still matches.
    const QString kept = m_standards->currentItem() ? m_standards->currentItem()->data(kBytesRole).toString() : QString();
    m_standards->clear();
    for (const standards::EbcdicConverter* converter : standards::FilterEbcdicConverters(text.toStdString())) {
        QString label = QString::fromStdString(converter->name);
        if (!converter->description.empty())
            label += QStringLiteral(" \u2014 ") + QString::fromStdString(converter->description);
        // Passing the list as parent appends the item and makes the list its owner. The bare name
        // goes into the item's data, because the label may carry a description and could not be
        // looked up.
        auto* item = new QListWidgetItem(label, m_standards);
        item->setData(kBytesRole, QString::fromStdString(converter->name));
        if (item->data(kBytesRole).toString() == kept)
            m_standards->setCurrentItem(item);
    }
    // If the selected definition was filtered out, the first match takes its place; with no match
    // nothing is current.
    if (!m_standards->currentItem() && m_standards->count() > 0)
        m_standards->setCurrentRow(0);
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
    // Set ahead of the checks, so the filling is tried once only: a document set after the first
    // show would not fill the lists.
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
    // Each base character set with the name of its character set: "1252 windows-1252".
    for (const std::string& charSet : DistinctEntries(m_charSetEntries))
        m_charSet->addItem(CharSetLabel(charSet), QByteArray::fromStdString(charSet));
    // The first section's values, then the open code page's where one is open: a copy is
    // most often of the code page at hand.
    m_base->setCurrentIndex(m_base->count() > 0 ? 0 : -1);
    m_charSet->setCurrentIndex(m_charSet->count() > 0 ? 0 : -1);
    m_number->setCurrentIndex(m_number->count() > 0 ? 0 : -1);
    // setCurrentIndex() does not emit activated, so OnBaseChanged() is called by hand. The source
    // is not switched by this.
    if (const int open = m_base->findData(QByteArray::fromStdString(m_document->CurrentName())); open >= 0) {
        m_base->setCurrentIndex(open);
        OnBaseChanged();
    }
    // OnFilterChanged() selects the first row; that selection is dropped again so that no
    // definition counts as chosen before the user picks one.
    if (m_standards) {
        OnFilterChanged(QString());
        m_standards->setCurrentRow(-1);
    }
}

void PCNewCodePageDialog::OnBaseChanged() {
    if (!IsReady())
        return;
    const std::optional<std::string> base = SelectedEntry(m_base);
    if (!base)
        return;
    // The match is a position in m_numberEntries, which keeps duplicates, and not a row of the
    // list. With 500, 500, 273 a match of 2 means 273, while the list has only two rows, hence the
    // search by text.
    const std::optional<std::size_t> match = MatchingValueEntry(*base, m_numberEntries);
    if (!match)
        return;
    m_number->setCurrentIndex(m_number->findText(LocalText(m_numberEntries[*match])));
    // The sections' lists are parallel; a shorter character set list has no entry to select.
    m_charSet->setCurrentIndex(*match < m_charSetEntries.size()
                                   ? m_charSet->findData(QByteArray::fromStdString(m_charSetEntries[*match]))
                                   : -1);
}

void PCNewCodePageDialog::OnCreate() {
    if (!IsReady() || !m_document)
        return;
    NewCodePageRequest request;
    request.baseName = SelectedEntry(m_base).value_or(std::string());
    request.name = LocalBytes(m_name->text());
    // The number before the character set's name, whether picked or typed.
    const std::string charSet = LocalBytes(m_charSet->currentText().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    const std::string number = LocalBytes(m_number->currentText());
    // When both fields are wrong the focus goes to the number.
    if (!IsWholeNumberText(charSet) || !IsWholeNumberText(number)) {
        ShowMessage(res::IDS_NUMBER_EXPECTED, MessageIcon::Error, MessageButtons::Ok);
        (IsWholeNumberText(number) ? m_charSet : m_number)->setFocus();
        return;
    }
    request.baseCharSet = EntryValue(charSet);
    request.codePageNumber = EntryValue(number);
    if (CreatesFromStandard()) {
        const QListWidgetItem* chosen = m_standards->currentItem();
        const standards::EbcdicConverter* converter =
            chosen ? standards::FindEbcdicConverter(chosen->data(kBytesRole).toString().toStdString()) : nullptr;
        // Reached when no row is current or the name finds no definition; the dialog stays open
        // for a choice.
        if (!converter) {
            ShowMessage(res::IDS_NO_STANDARD_CHOSEN, MessageIcon::Error, MessageButtons::Ok);
            return;
        }
        const standards::ReferenceResult built = RequestStandardDefinition(*converter, request);
        // Without a built reference nothing is created. The problem's description is set as the
        // detail before the message is shown.
        if (!built.reference) {
            SetMessageDetail(standards::DescribeProblem(built));
            ShowMessage(res::IDS_STANDARD_UNAVAILABLE, MessageIcon::Error, MessageButtons::Ok);
            return;
        }
    }
    PCCartelaDoc* document = m_document;
    // Only a true result closes the dialog. After a refusal the fields keep their contents.
    if (m_logic.Create(request, [document](NewCodePageRequest r) { CreateRequestedCodePage(*document, std::move(r)); }))
        accept();
    else if (!IsCodePageNumberInRange(request.codePageNumber))
        m_number->setFocus();  // the number to mend, as for one that is no number
}
