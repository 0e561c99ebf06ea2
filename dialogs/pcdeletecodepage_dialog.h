#pragma once
// The delete code page dialog (template 139): every code page but the open one; each
// confirmed deletion leaves the list and the dialog stays open until it is closed.

#include "dialogs/pccodepage_list_dialog.h"

class QLabel;

class PCDeleteCodePageDialog : public PCCodePageListDialog {
    Q_OBJECT
public:
    explicit PCDeleteCodePageDialog(QWidget* parent = nullptr);

    /// The OK command deletes the selected code page after question 516 and stays open.
    void accept() override;
    /// Why the open code page is not listed.
    QLabel* OpenNote() const { return m_note; }

protected:
    std::vector<std::string> Entries(const PCCartelaDoc& document) const override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_note = nullptr;
};
