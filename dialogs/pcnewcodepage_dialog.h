#pragma once
// The new code page dialog (template 130): a copy of an existing code page, or a standard
// definition of ICU, under a new name, host code page number and base character set.

#include "document/new_code_page_logic.h"

#include <QDialog>

#include <string>
#include <vector>

class PCCartelaDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

/// A base character set's entry: its number and the name of its character set
/// ("1252 windows-1252"); the text itself where it is no number.
QString CharSetLabel(const std::string& number);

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
    /// Shows the standard definitions that match the filter's text.
    void OnFilterChanged(const QString& text);
    /// True while a standard definition, not a copy, is what is created.
    bool CreatesFromStandard() const;
    /// Switches between the copy and the standard definition.
    void SetFromStandard(bool fromStandard);
    /// Warns when the chosen standard has characters the base character set lacks.
    void UpdateStandardWarning();
    QLabel* StandardWarning() const { return m_warning; }

    std::string MakeDefaultName() const { return m_logic.MakeDefaultName(); }
    bool IsNameInUse(std::string name) const { return m_logic.IsNameInUse(std::move(name)); }
    const std::vector<std::string>& NameSnapshot() const { return m_logic.NameSnapshot(); }

    QComboBox* BaseList() const { return m_base; }
    QLineEdit* NameField() const { return m_name; }
    QComboBox* NumberList() const { return m_number; }
    QComboBox* CharSetList() const { return m_charSet; }
    QPushButton* CreateButton() const { return m_create; }
    QPushButton* CancelButton() const { return m_cancel; }
    QRadioButton* FromCopyButton() const { return m_fromCopy; }
    QRadioButton* FromStandardButton() const { return m_fromStandard; }
    QLineEdit* StandardFilter() const { return m_filter; }
    QListWidget* StandardList() const { return m_standards; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStandardNumber();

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
    // The standard definitions; a template without them offers the copy alone.
    QRadioButton* m_fromCopy = nullptr;
    QRadioButton* m_fromStandard = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_standards = nullptr;
    QLabel* m_warning = nullptr;
};
