#include "dialogs/pcopencodepage_dialog.h"

#include "document/code_page_list_logic.h"
#include "ui/dialog_support.h"
#include "resources/resource_ids.h"
#include "document/pccartela_doc.h"

#include <QListWidget>

using namespace dialogs;

PCOpenCodePageDialog::PCOpenCodePageDialog(QWidget* parent)
    : PCCodePageListDialog(res::IDD_OPEN_CODE_PAGE, parent) {
    // A double click opens the entry, as OK does; Enter reaches OK as the default button.
    if (IsReady())
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

int PCOpenCodePageDialog::InitialRow(const std::vector<std::string>& entries) const {
    // The open code page is where the user starts from.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (m_document && entries[i] == m_document->CurrentName())
            return static_cast<int>(i);
    return 0;
}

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
