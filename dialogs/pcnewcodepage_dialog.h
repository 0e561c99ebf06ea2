#pragma once
// The new code page dialog (template 130): a copy of an existing code page under a new name,
// host code page number and base character set.

#include "dialogs/new_code_page_logic.h"

#include <QDialog>

#include <string>
#include <vector>

class PCCartelaDoc;
class QComboBox;
class QLineEdit;
class QPushButton;

class PCNewCodePageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PCNewCodePageDialog(QWidget* parent = nullptr);

    /// The document the dialog reads and creates in; set before the dialog is shown.
    void SetDocument(PCCartelaDoc* document) { m_document = document; }
    /// True when template 130 and its six controls were found.
    bool IsReady() const;

    /// Fills the lists and the name; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// The base list's selection change made by the user: number and character set follow.
    void OnBaseChanged();
    /// The create button.
    void OnCreate();

    std::string MakeDefaultName() const { return m_logic.MakeDefaultName(); }
    bool IsNameInUse(std::string name) const { return m_logic.IsNameInUse(std::move(name)); }
    const std::vector<std::string>& NameSnapshot() const { return m_logic.NameSnapshot(); }

    QComboBox* BaseList() const { return m_base; }
    QLineEdit* NameField() const { return m_name; }
    QComboBox* NumberList() const { return m_number; }
    QComboBox* CharSetList() const { return m_charSet; }
    QPushButton* CreateButton() const { return m_create; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PCCartelaDoc* m_document = nullptr;
    NewCodePageLogic m_logic{{}};
    std::vector<std::string> m_numberEntries;   // one per section, in section order
    std::vector<std::string> m_charSetEntries;
    bool m_initialised = false;
    QComboBox* m_base = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_number = nullptr;
    QComboBox* m_charSet = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};
