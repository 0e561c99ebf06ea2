#pragma once
// The round-trip check dialog (template 129): one row per code whose translation does not
// come back to itself; a double click on a row edits its pair.

#include "document/pccartela_doc.h"

#include <QDialog>

#include <vector>

class PCTableViewLink;
class PCCodePairDialog;
class PCDocumentView;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PCRoundTripDialog : public QDialog {
    Q_OBJECT
public:
    /// `view` is the document's first view; its grid cells follow each confirmed pair.
    PCRoundTripDialog(QWidget* parent, PCCartelaDoc* document, PCDocumentView* view,
                      std::vector<RoundTripEntry> rows);

    /// True when template 129 and its controls were found.
    bool IsReady() const { return m_list && m_ok && m_cancel; }

    /// Sets up the columns and fills the list; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// A double click on the list; `item` is the item hit, null when none was.
    void OnDoubleClick(QTreeWidgetItem* item);
    /// Go to Cell (the OK button): the view goes to the selected row's code, and the
    /// dialog closes.
    void OnGoTo();

    QTreeWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Runs the code pair dialog of one row; returns how it ended.
    virtual int RunCodePairDialog(PCCodePairDialog& dialog);

private:
    PCCartelaDoc* m_document;
    PCTableViewLink* m_view;
    std::vector<RoundTripEntry> m_rows;
    bool m_initialised = false;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
