#pragma once
// The delete code page dialog (template 139): every code page but the open one; each
// confirmed deletion leaves the list and the dialog stays open until it is closed.

#include <QDialog>

class PCCartelaDoc;
class QListWidget;
class QPushButton;

class PCDeleteCodePageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PCDeleteCodePageDialog(QWidget* parent = nullptr);

    /// The document whose code pages are listed and deleted; set before the dialog is shown.
    void SetDocument(PCCartelaDoc* document) { m_document = document; }
    /// True when template 139 and its controls were found.
    bool IsReady() const { return m_list && m_ok && m_cancel; }

    /// Fills the list; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// The OK command deletes the selected code page after question 516 and stays open.
    void accept() override;

    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PCCartelaDoc* m_document = nullptr;
    bool m_initialised = false;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
