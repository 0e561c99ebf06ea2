#pragma once
// The code page properties dialog (template 142): the open code page's name, host number,
// base character set and standard definition, taken as one undoable change that the next
// save writes.

#include "installation/installation.h"

#include <QDialog>

class PCCartelaDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class EditHistory;
}

class PCPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    /// `history` takes the change; without one it goes to the document directly.
    PCPropertiesDialog(QWidget* parent, PCCartelaDoc* document, ui::EditHistory* history);

    /// True when template 142 and its controls were found and a code page is open.
    bool IsReady() const;

    /// The properties the fields hold, as OK would take them; nullopt after the message that
    /// says which field is wrong (and with the focus on it).
    std::optional<installation::CodePageProperties> FieldProperties();
    /// OK: takes the fields as one change and closes; stays open after a message.
    void OnOk();
    /// Says what the fields would do to the characters.
    void UpdateEffect();

    QLineEdit* NameField() const { return m_name; }
    QComboBox* NumberList() const { return m_number; }
    QComboBox* CharSetList() const { return m_charSet; }
    QComboBox* StandardList() const { return m_standard; }
    QLabel* EffectLabel() const { return m_effect; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void fill();
    /// The fields' properties without any message; nullopt while a number is no number.
    std::optional<installation::CodePageProperties> quietFieldProperties() const;

    PCCartelaDoc* m_document;
    ui::EditHistory* m_history;
    installation::CodePageProperties m_before;
    QLineEdit* m_name = nullptr;
    QComboBox* m_number = nullptr;
    QComboBox* m_charSet = nullptr;
    QComboBox* m_standard = nullptr;
    QLabel* m_effect = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

/// Runs Code Page > Properties; false for any other command.
bool RunPropertiesCommand(QWidget* parent, PCCartelaDoc& document, ui::EditHistory* history, int commandId);
