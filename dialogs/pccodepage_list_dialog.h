#pragma once
// What the open and the delete code page dialogs share: a template holding a list of
// display names (control 1028) with OK and Cancel, filled once when first shown.

#include <QDialog>

#include <string>
#include <vector>

class PCCartelaDoc;
class QListWidget;
class QPushButton;

class PCCodePageListDialog : public QDialog {
    Q_OBJECT
public:
    /// The document whose code pages are listed; set before the dialog is shown.
    void SetDocument(PCCartelaDoc* document) { m_document = document; }
    /// True when the template and its controls were found.
    bool IsReady() const { return m_list && m_ok && m_cancel; }

    /// Fills the list and selects its first entry; runs once, when the dialog is first shown.
    void OnInitDialog();

    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    PCCodePageListDialog(int templateId, QWidget* parent);
    /// The display names the list offers, in order.
    virtual std::vector<std::string> Entries(const PCCartelaDoc& document) const = 0;
    /// The entry selected at the start: the first one unless a dialog knows better.
    virtual int InitialRow(const std::vector<std::string>& entries) const;
    void showEvent(QShowEvent* event) override;

    PCCartelaDoc* m_document = nullptr;
    QListWidget* m_list = nullptr;

private:
    void showWholeRows();

    bool m_initialised = false;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
