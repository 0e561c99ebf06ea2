#include "dialogs/pcdeletecodepage_dialog.h"

#include "app/language_library.h"
#include "dialogs/code_page_list_logic.h"
#include "dialogs/dialog_support.h"
#include "resources/resource_ids.h"

#include <QListWidget>
#include <QPushButton>

using namespace dialogs;

PCDeleteCodePageDialog::PCDeleteCodePageDialog(QWidget* parent) : QDialog(parent) {
    if (!language::LoadTemplateInto(res::IDD_DELETE_CODE_PAGE, this))
        return;
    m_list = language::FindControl<QListWidget>(this, res::IDC_CODE_PAGE_LIST);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &PCDeleteCodePageDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PCDeleteCodePageDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCDeleteCodePageDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady() || !m_document)
        return;
    for (const std::string& name : DeletableCodePages(*m_document))
        AddEntry(m_list, name);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void PCDeleteCodePageDialog::accept() {
    if (!IsReady() || !m_document)
        return;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* item = selected.front();
    if (!DeleteSelectedCodePage(*m_document, EntryBytes(item)))
        return;
    delete item;
    // The user picks the next one to delete.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}
