#include "dialogs/pcopencodepage_dialog.h"

#include "app/language_library.h"
#include "dialogs/code_page_list_logic.h"
#include "dialogs/dialog_support.h"
#include "resources/resource_ids.h"

#include <QListWidget>
#include <QPushButton>

using namespace dialogs;

PCOpenCodePageDialog::PCOpenCodePageDialog(QWidget* parent) : QDialog(parent) {
    if (!language::LoadTemplateInto(res::IDD_OPEN_CODE_PAGE, this))
        return;
    m_list = language::FindControl<QListWidget>(this, res::IDC_CODE_PAGE_LIST);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeDefaultButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &PCOpenCodePageDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PCOpenCodePageDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCOpenCodePageDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady() || !m_document)
        return;
    for (const std::string& name : OpenableCodePages(*m_document))
        AddEntry(m_list, name);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void PCOpenCodePageDialog::accept() {
    if (!IsReady() || !m_document)
        return;
    // Without a selection there is nothing to open; the dialog waits for one.
    if (!OpenSelectedCodePage(*m_document, SelectedEntry(m_list)))
        return;
    QDialog::accept();
}
