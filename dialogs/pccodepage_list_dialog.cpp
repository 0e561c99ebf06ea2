/*
 * Loads a template into a dialog, finds its list, OK and Cancel, and fills the list with names
 * that a derived class supplies through Entries. The constructor only sets up the controls:
 * filling waits for the first show, because the document arrives through SetDocument after
 * construction and a base constructor cannot call the derived Entries.
 */
#include "dialogs/pccodepage_list_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "resources/resource_ids.h"

#include <QLayout>
#include <QListWidget>
#include <QPushButton>

using namespace dialogs;

PCCodePageListDialog::PCCodePageListDialog(int templateId, QWidget* parent) : QDialog(parent) {
    if (!language::LoadTemplateInto(templateId, this))
        return;
    m_list = language::FindControl<QListWidget>(this, res::IDC_CODE_PAGE_LIST);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PCCodePageListDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCCodePageListDialog::OnInitDialog() {
    m_initialised = true;
    // The flag is already set here, so showEvent does not pick up a document that is set after the
    // first show.
    if (!IsReady() || !m_document)
        return;
    const std::vector<std::string> entries = Entries(*m_document);
    for (const std::string& name : entries)
        AddEntry(m_list, name);
    if (m_list->count() > 0) {
        m_list->setCurrentRow(InitialRow(entries));
        showWholeRows();
        m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
}

void PCCodePageListDialog::showWholeRows() {
    // A row cut in half at the bottom looks like a fault of the list: the list keeps the
    // height of as many whole rows as fit.
    if (layout())
        layout()->activate();
    // Uniform sizes let the height of row 0 stand for each row.
    m_list->setUniformItemSizes(true);
    const int row = m_list->sizeHintForRow(0);
    const int frame = 2 * m_list->frameWidth();
    if (row <= 0 || m_list->height() <= frame)
        return;
    // With a height of 205, a frame of 2 and rows of 20, 203 / 20 gives 10 rows and a fixed height
    // of 202.
    const int rows = qMax(1, (m_list->height() - frame) / row);
    m_list->setFixedHeight(rows * row + frame);
}

int PCCodePageListDialog::InitialRow(const std::vector<std::string>&) const { return 0; }
