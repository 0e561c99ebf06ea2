#include "dialogs/pcopencodepage_dialog.h"

#include "dialogs/code_page_list_logic.h"
#include "ui/dialog_support.h"
#include "resources/resource_ids.h"

using namespace dialogs;

PCOpenCodePageDialog::PCOpenCodePageDialog(QWidget* parent)
    : PCCodePageListDialog(res::IDD_OPEN_CODE_PAGE, parent) {}

std::vector<std::string> PCOpenCodePageDialog::Entries(const PCCartelaDoc& document) const {
    return OpenableCodePages(document);
}

void PCOpenCodePageDialog::accept() {
    if (!IsReady() || !m_document)
        return;
    // Without a selection there is nothing to open; the dialog waits for one.
    if (!OpenSelectedCodePage(*m_document, SelectedEntry(m_list)))
        return;
    QDialog::accept();
}
