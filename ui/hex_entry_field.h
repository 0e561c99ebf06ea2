#pragma once
// Entry fields for hex bytes: typed letters a to f become A to F, and a character that can
// be no part of a hex byte is not taken at all.

#include <QValidator>

#include <functional>

class QLineEdit;

namespace ui {

class HexEntryValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

/// Gives `field` the validator; `refused` runs for every character it does not take.
void MakeHexEntryField(QLineEdit* field, std::function<void()> refused);

/// Shows `text` for a while in the main window's status bar; nothing without one.
void ShowStatusText(const QString& text);

} // namespace ui
