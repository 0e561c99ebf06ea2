/*
 * Lists the code pages that may be deleted and removes them one at a time. The base class fills
 * the list from Entries when the dialog is first shown; accept then deletes the selected page
 * through the document and drops its row, without calling QDialog::accept, so the dialog stays
 * open.
 */
#include "dialogs/pcdeletecodepage_dialog.h"

#include "document/code_page_list_logic.h"
#include "document/pccartela_doc.h"
#include "ui/dialog_support.h"
#include "ui/language_library.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace dialogs;

PCDeleteCodePageDialog::PCDeleteCodePageDialog(QWidget* parent)
    : PCCodePageListDialog(res::IDD_DELETE_CODE_PAGE, parent) {
    if (!IsReady())
        return;
    // Enter alone never deletes: the button must be pressed.
    OkButton()->setDefault(false);
    // Both flags are cleared because a dialog may make any auto-default button its default one,
    // for instance when it gets the focus.
    OkButton()->setAutoDefault(false);
    m_note = language::FindControl<QLabel>(this, res::IDC_DELETE_OPEN_NOTE);
}

void PCDeleteCodePageDialog::showEvent(QShowEvent* event) {
    // The open code page is missing from the list; the note says why.
    if (m_note && m_document)
        m_note->setText(m_document->CurrentName().empty()
                            ? QString()
                            : language::String(res::IDS_DELETE_OPEN_NOTE).arg(LocalText(m_document->CurrentName())));
    PCCodePageListDialog::showEvent(event);
}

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
    // False means that the code page was not deleted, so its row stays.
    if (!DeleteSelectedCodePage(*m_document, EntryBytes(item)))
        return;
    // Deleting the item also takes it out of the list widget.
    delete item;
    // The user picks the next one to delete.
    m_list->clearSelection();
    // Qt may have moved on to a neighbouring row; with nothing selected, another press of OK
    // returns early.
    m_list->setCurrentItem(nullptr);
}
