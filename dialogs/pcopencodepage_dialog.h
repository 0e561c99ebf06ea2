#pragma once
// The open code page dialog (template 135): every code page, the open one included.

#include "dialogs/pccodepage_list_dialog.h"

class PCOpenCodePageDialog : public PCCodePageListDialog {
    Q_OBJECT
public:
    explicit PCOpenCodePageDialog(QWidget* parent = nullptr);

    /// The OK command opens the selected code page and closes the dialog.
    void accept() override;

protected:
    std::vector<std::string> Entries(const PCCartelaDoc& document) const override;
    int InitialRow(const std::vector<std::string>& entries) const override;
};
