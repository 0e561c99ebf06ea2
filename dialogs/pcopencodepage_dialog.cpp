#include "dialogs/pcopencodepage_dialog.h"

#include "document/code_page_list_logic.h"
#include "ui/dialog_support.h"
#include "ui/language_library.h"
#include "resources/resource_ids.h"
#include "document/pccartela_doc.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace dialogs;

PCOpenCodePageDialog::PCOpenCodePageDialog(QWidget* parent)
    : PCCodePageListDialog(res::IDD_OPEN_CODE_PAGE, parent) {
    // A double click opens the entry, as OK does; Enter reaches OK as the default button.
    if (IsReady())
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // The filter narrows the list as the new code page dialog's does; a template without
    // one lists all.
    m_filter = language::FindControl<QLineEdit>(this, res::IDC_OPEN_FILTER);
    if (m_filter && IsReady()) {
        connect(m_filter, &QLineEdit::textChanged, this, &PCOpenCodePageDialog::OnFilterChanged);
        // Typing filters at once; the arrow keys still move in the list.
        m_filter->setFocus(Qt::OtherFocusReason);
        m_filter->installEventFilter(this);
    }
}

void PCOpenCodePageDialog::OnFilterChanged(const QString& text) {
    const std::string filter = LocalBytes(text);
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const bool shown = MatchesNameFilter(EntryBytes(item), filter);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // The selection stays on a shown entry, or goes to the first one.
    QListWidgetItem* current = m_list->currentItem();
    if (!current || current->isHidden())
        m_list->setCurrentItem(first);
    if (!first)
        m_list->clearSelection();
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
    // Without a selection there is nothing to open; the dialog waits for one. A hidden
    // entry is not what the user sees selected.
    const QListWidgetItem* current = m_list->currentItem();
    if (!current || current->isHidden() || !OpenSelectedCodePage(*m_document, SelectedEntry(m_list)))
        return;
    QDialog::accept();
}

bool PCOpenCodePageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return PCCodePageListDialog::eventFilter(watched, event);
}
