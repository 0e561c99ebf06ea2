#pragma once
// The delete code page dialog (template 139): every code page but the open one; each
// confirmed deletion leaves the list and the dialog stays open until it is closed.

#include "dialogs/pccodepage_list_dialog.h"

class PCDeleteCodePageDialog : public PCCodePageListDialog {
    Q_OBJECT
public:
    explicit PCDeleteCodePageDialog(QWidget* parent = nullptr);

    /// The OK command deletes the selected code page after question 516 and stays open.
    void accept() override;

protected:
    std::vector<std::string> Entries(const PCCartelaDoc& document) const override;
};
