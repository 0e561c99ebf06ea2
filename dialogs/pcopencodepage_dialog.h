#pragma once
// The open code page dialog (template 135): every code page, the open one included.

#include <QDialog>

class PCCartelaDoc;
class QListWidget;
class QPushButton;

class PCOpenCodePageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PCOpenCodePageDialog(QWidget* parent = nullptr);

    /// The document whose code pages are listed and opened; set before the dialog is shown.
    void SetDocument(PCCartelaDoc* document) { m_document = document; }
    /// True when template 135 and its controls were found.
    bool IsReady() const { return m_list && m_ok && m_cancel; }

    /// Fills the list; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// The OK command opens the selected code page and closes the dialog.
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
