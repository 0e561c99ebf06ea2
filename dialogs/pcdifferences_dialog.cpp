/*
 * Compares the open code page with a chosen reference, lists the entries that differ, and lets the
 * user jump to one or take over the reference's values. The choice is kept in m_compareWith and
 * passed to the view; fillRows then recomputes the differences and rebuilds the list, the summary
 * and the buttons from them. List items carry only an index into m_differences, so the two must be
 * rebuilt together, which is why both a new choice and an applied edit end in fillRows. The
 * document is changed only through apply, as one edit in the view's history.
 */
#include "dialogs/pcdifferences_dialog.h"

#include "document/differences_logic.h"
#include "ui/edit_history.h"
#include "document/pccartela_doc.h"
#include "ui/table_cell_look.h"
#include "ui/table_view_link.h"
#include "resources/resource_ids.h"
#include "standards/ebcdic_converters.h"
#include "ui/dialog_support.h"
#include "ui/language_library.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using namespace dialogs;

namespace {

// Holds the row's index into m_differences, stored in column 0.
constexpr int kRowRole = Qt::UserRole;

// For converter names and row texts; code page names are local bytes and go through LocalText
// instead.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// The reference starts as the one the view last compared with. An empty string, also used when
// there is no view, stands for the code page's own standard.
PCDifferencesDialog::PCDifferencesDialog(QWidget* parent, PCCartelaDoc* document, PCTableViewLink* view)
    : QDialog(parent), m_document(document), m_view(view), m_compareWith(view ? view->CompareWith() : std::string()) {
    if (!language::LoadTemplateInto(res::IDD_DIFFERENCES, this))
        return;
    m_reference = language::FindControl<QComboBox>(this, res::IDC_REFERENCE_CHOICE);
    m_summary = language::FindControl<QLabel>(this, res::IDC_DIFFERENCES_SUMMARY);
    m_list = language::FindControl<QTreeWidget>(this, res::IDC_DIFFERENCES_LIST);
    m_goTo = language::FindControl<QPushButton>(this, res::IDOK);
    m_applySelected = language::FindControl<QPushButton>(this, res::IDC_APPLY_SELECTED);
    m_applyAll = language::FindControl<QPushButton>(this, res::IDC_APPLY_ALL);
    m_close = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    // Enter goes to the current row's cell, in the list as anywhere else in the dialog.
    MakeDefaultButton(m_goTo);
    connect(m_goTo, &QPushButton::clicked, this, [this] { OnGoTo(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { OnGoTo(item); });
    connect(m_applySelected, &QPushButton::clicked, this, &PCDifferencesDialog::OnApplySelected);
    connect(m_applyAll, &QPushButton::clicked, this, &PCDifferencesDialog::OnApplyAll);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // activated() reports picks by the user only, so filling the box and setting its index in code
    // do not run OnReferenceChosen.
    connect(m_reference, &QComboBox::activated, this, &PCDifferencesDialog::OnReferenceChosen);
}

bool PCDifferencesDialog::IsReady() const {
    return m_reference && m_summary && m_list && m_goTo && m_applySelected && m_applyAll && m_close;
}

void PCDifferencesDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
    // Keys go to the rows first: arrows walk them and Enter goes to the cell.
    if (m_list)
        m_list->setFocus(Qt::OtherFocusReason);
}

// Sets the columns up once, then fills the reference box before the rows. The flag is set first,
// so a dialog without its controls or document does not try again at the next show.
void PCDifferencesDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady() || !m_document)
        return;
    m_list->setColumnCount(5);
    m_list->setHeaderLabels({language::String(res::IDS_HEADING_TABLE), language::String(res::IDS_HEADING_CODE),
                             language::String(res::IDS_HEADING_ENTRY), language::String(res::IDS_HEADING_STANDARD),
                             language::String(res::IDS_HEADING_CHARACTERS)});
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(true);
    // At least as wide as each heading, in whatever language and font size it comes.
    header->resizeSection(0, std::max(120, header->sectionSizeHint(0)));
    for (int column = 1; column <= 3; ++column)
        header->resizeSection(column, std::max(70, header->sectionSizeHint(column)));
    fillReferenceList();
    fillRows();
}

// Each item's data is the name that OnReferenceChosen stores in m_compareWith. The first item's
// data is empty, which keeps "own standard" valid even if the converter behind it changes.
void PCDifferencesDialog::fillReferenceList() {
    m_reference->clear();
    const CodePageReference own = ReadCodePageReference(*m_document, m_document->CurrentIndex());
    // The code page's own standard first, then ICU's converters, then the other code pages.
    if (own.choice.empty())
        m_reference->addItem(language::String(res::IDS_REFERENCE_OF_NUMBER).arg(utf8(own.numberConverter)), QString());
    else
        m_reference->addItem(language::String(res::IDS_REFERENCE_OWN)
                                 .arg(own.isCodePage ? LocalText(own.choice) : utf8(own.choice)),
                             QString());
    for (const standards::EbcdicConverter& converter : standards::EbcdicConverters()) {
        QString label = utf8(converter.name);
        if (!converter.description.empty())
            label += QStringLiteral(" \u2014 ") + utf8(converter.description);
        m_reference->addItem(label, utf8(converter.name));
    }
    // Positions count from 1. The open code page is skipped, as comparing it with itself would
    // show nothing.
    for (int position = 1; position <= m_document->CodePageCount(); ++position) {
        if (position == m_document->CurrentIndex())
            continue;
        const std::string name = m_document->CodePageNameAt(position);
        m_reference->addItem(language::String(res::IDS_REFERENCE_CODE_PAGE).arg(LocalText(name)), LocalText(name));
    }
    if (m_compareWith.empty()) {
        m_reference->setCurrentIndex(0);
        return;
    }
    // Code page names are bytes shown as local text; converter names are plain ASCII.
    int selected = m_reference->findData(LocalText(m_compareWith));
    if (selected <= 0) {
        // A pick that is no longer offered (a deleted code page) stays visible.
        m_reference->addItem(LocalText(m_compareWith), LocalText(m_compareWith));
        selected = m_reference->count() - 1;
    }
    m_reference->setCurrentIndex(selected);
}

// Rereads the reference and the document, so it must run after every change to either. Row indexes
// taken before the call no longer hold after it.
void PCDifferencesDialog::fillRows() {
    m_referenceUsed = ReadComparison(*m_document, m_document->CurrentIndex(), m_compareWith);
    m_differences = DocumentDifferences(*m_document, m_referenceUsed);
    m_list->clear();
    for (std::size_t i = 0; i < m_differences.size(); ++i) {
        const std::array<std::string, 5> texts = DifferenceRowTexts(m_differences[i], m_referenceUsed);
        auto* item = new QTreeWidgetItem(m_list);
        for (int column = 0; column < 5; ++column)
            item->setText(column, utf8(texts[static_cast<std::size_t>(column)]));
        item->setData(0, kRowRole, static_cast<int>(i));
    }
    // A current row lets Enter work at once, without a click in the list.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    const QString name = m_referenceUsed.isCodePage ? LocalText(m_referenceUsed.name) : utf8(m_referenceUsed.name);
    // Tested before the empty list, so that a reference that could not be read shows its problem
    // and not the text for "no differences".
    if (!m_referenceUsed.pair) {
        m_summary->setText(ReferenceProblemText(m_referenceUsed));
    } else if (m_differences.empty()) {
        m_summary->setText(language::String(res::IDS_NO_DIFFERENCES).arg(name));
    } else {
        m_summary->setText(m_differences.size() == 1
                               ? language::String(res::IDS_DIFFERENCES_COUNT_ONE).arg(name)
                               : language::String(res::IDS_DIFFERENCES_COUNT).arg(m_differences.size()).arg(name));
    }
    m_goTo->setEnabled(!m_differences.empty());
    m_applySelected->setEnabled(!m_differences.empty());
    m_applyAll->setEnabled(!m_differences.empty());
}

// The view is given the new choice before UpdateAllViews, so that a redraw already uses it; the
// rows follow last.
void PCDifferencesDialog::OnReferenceChosen(int index) {
    if (!IsReady() || index < 0)
        return;
    // A choice of the view: the code page, its file and its history stay as they are.
    m_compareWith = LocalBytes(m_reference->itemData(index).toString());
    if (m_view)
        m_view->SetCompareWith(m_compareWith);
    m_document->UpdateAllViews();
    fillRows();
}

// Called with the double-clicked item, or with none from the button, which then means the current
// row.
void PCDifferencesDialog::OnGoTo(QTreeWidgetItem* item) {
    if (!item)
        item = m_list->currentItem();
    if (!item || !m_view)
        return;
    const int row = item->data(0, kRowRole).toInt();
    if (row < 0 || row >= static_cast<int>(m_differences.size()))
        return;
    // Taken as a copy, so the steps below do not depend on m_differences staying unchanged.
    const standards::TableDifference difference = m_differences[static_cast<std::size_t>(row)];
    const bool forward = difference.direction == standards::TableDirection::EbcdicToAnsi;
    // The view must show the table that the difference belongs to before it can go to the code.
    // For an EBCDIC to ANSI row while the other table is shown, the command switches first; if the
    // right one is already shown, nothing is sent.
    if (m_document->ShowsEbcdicToAnsi() != forward)
        m_document->OnCommand(forward ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
    // The dialog is closed before the view moves to the cell.
    accept();
    m_view->GoToCode(difference.code);
}

// OnApplyAll passes m_differences itself, and fillRows assigns to that same vector. `differences`
// must therefore not be read after fillRows.
void PCDifferencesDialog::apply(const std::vector<standards::TableDifference>& differences) {
    if (differences.empty())
        return;
    // However many entries, one edit to undo.
    ui::PerformEdit(m_view ? m_view->History() : nullptr, language::String(res::IDS_EDIT_APPLY_REFERENCE),
                    [&] { ApplyReferenceEntries(*m_document, differences); });
    m_document->UpdateAllViews();
    fillRows();
}

// Gathers the selected rows by their stored index, leaving out any outside the current list. With
// nothing selected the vector is empty and apply returns without adding an edit to the history.
void PCDifferencesDialog::OnApplySelected() {
    if (!IsReady())
        return;
    std::vector<standards::TableDifference> chosen;
    for (const QTreeWidgetItem* item : m_list->selectedItems()) {
        const int row = item->data(0, kRowRole).toInt();
        if (row >= 0 && row < static_cast<int>(m_differences.size()))
            chosen.push_back(m_differences[static_cast<std::size_t>(row)]);
    }
    apply(chosen);
}

// Writes every listed difference, in both tables, whatever is selected.
void PCDifferencesDialog::OnApplyAll() {
    if (IsReady())
        apply(m_differences);
}
