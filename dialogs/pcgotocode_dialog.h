#pragma once
// The go to code dialog (template 137): the code of the cell to select, typed in hex.

#include <QDialog>

class PCTableViewLink;
class QLineEdit;
class QPushButton;

class PCGoToCodeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PCGoToCodeDialog(QWidget* parent = nullptr);

    /// The view whose cell is selected; set before the dialog is shown.
    void SetView(PCTableViewLink* view) { m_view = view; }
    /// True when template 137 and its controls were found.
    bool IsReady() const { return m_codeField && m_ok && m_cancel; }

    /// The OK command: a valid code goes to its cell and closes the dialog; anything else
    /// is refused with message 517 and the dialog stays open with the text unchanged.
    void accept() override;

    QLineEdit* CodeField() const { return m_codeField; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    PCTableViewLink* m_view = nullptr;
    QLineEdit* m_codeField = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
