/*
 * Offers the names from DeletableCodePages in the shared list dialog and turns OK into a deletion,
 * taking the row out only after DeleteSelectedCodePage reports success.
 */
#include "dialogs/pcdeletecodepage_dialog.h"

#include "document/code_page_list_logic.h"
#include "ui/dialog_support.h"
#include "resources/resource_ids.h"

#include <QListWidget>

using namespace dialogs;

PCDeleteCodePageDialog::PCDeleteCodePageDialog(QWidget* parent)
    : PCCodePageListDialog(res::IDD_DELETE_CODE_PAGE, parent) {}

std::vector<std::string> PCDeleteCodePageDialog::Entries(const PCCartelaDoc& document) const {
    return DeletableCodePages(document);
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
    // Deleting a QListWidgetItem also removes it from its list.
    delete item;
    // The user picks the next one to delete.
    m_list->clearSelection();
    // With nothing selected, another OK returns without deleting.
    m_list->setCurrentItem(nullptr);
}
