#pragma once
// The open code page dialog (template 135): every code page, the open one included.

#include "dialogs/pccodepage_list_dialog.h"

class QLineEdit;

class PCOpenCodePageDialog : public PCCodePageListDialog {
    Q_OBJECT
public:
    explicit PCOpenCodePageDialog(QWidget* parent = nullptr);

    /// The OK command opens the selected code page and closes the dialog.
    void accept() override;
    /// Shows only the code pages whose name holds `text`, letter case ignored.
    void OnFilterChanged(const QString& text);
    QLineEdit* Filter() const { return m_filter; }

protected:
    std::vector<std::string> Entries(const PCCartelaDoc& document) const override;
    int InitialRow(const std::vector<std::string>& entries) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_filter = nullptr;
};
