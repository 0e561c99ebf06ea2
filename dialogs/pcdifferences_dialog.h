#pragma once
// The differences dialog (template 140): every entry of the open code page that differs
// from its reference, with the reference to compare with, going to a row's cell and
// applying the reference's entries.

#include "document/code_page_reference.h"
#include "standards/table_differences.h"

#include <QDialog>

#include <string>
#include <vector>

class PCCartelaDoc;
class PCTableViewLink;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PCDifferencesDialog : public QDialog {
    Q_OBJECT
public:
    /// `view` follows every change and is where "Go to Cell" moves.
    PCDifferencesDialog(QWidget* parent, PCCartelaDoc* document, PCTableViewLink* view);

    /// True when template 140 and its controls were found.
    bool IsReady() const;

    /// Fills the reference list and the rows; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// The user picked what to compare with: the view keeps it for the code page while the
    /// program runs; the code page itself does not change.
    void OnReferenceChosen(int index);
    /// Goes to the cell of `item` (the current row when null) and closes the dialog.
    void OnGoTo(QTreeWidgetItem* item = nullptr);
    void OnApplySelected();
    void OnApplyAll();

    const std::vector<standards::TableDifference>& Differences() const { return m_differences; }
    QTreeWidget* List() const { return m_list; }
    QComboBox* ReferenceList() const { return m_reference; }
    QLabel* Summary() const { return m_summary; }
    QPushButton* GoToButton() const { return m_goTo; }
    QPushButton* ApplySelectedButton() const { return m_applySelected; }
    QPushButton* ApplyAllButton() const { return m_applyAll; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillReferenceList();
    void fillRows();
    void apply(const std::vector<standards::TableDifference>& differences);

    PCCartelaDoc* m_document;
    PCTableViewLink* m_view;
    std::string m_compareWith;
    CodePageReference m_referenceUsed;
    std::vector<standards::TableDifference> m_differences;
    bool m_initialised = false;
    QComboBox* m_reference = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_goTo = nullptr;
    QPushButton* m_applySelected = nullptr;
    QPushButton* m_applyAll = nullptr;
    QPushButton* m_close = nullptr;
};
