/*
 * Limits a line edit to two hex digits, with a callback for refused input, and puts short-lived
 * messages in the main window's status bar.
 */
#include "ui/hex_entry_field.h"

#include "ui/owner_window.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

namespace {
constexpr int kHexEntryLength = 2;
constexpr int kStatusTextMs = 4000;

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
} // namespace

namespace ui {

QValidator::State HexEntryValidator::validate(QString& input, int&) const {
    // The input is changed in place, so "4f" becomes "4F" before isHexDigit, which accepts upper
    // case only, sees it.
    for (QChar& c : input)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            c = c.toUpper();
    if (input.size() > kHexEntryLength)
        return Invalid;
    for (QChar c : input)
        if (!isHexDigit(c))
            return Invalid;
    // Empty counts as Intermediate, so the field can be cleared while typing but is not acceptable
    // as a finished entry.
    return input.isEmpty() ? Intermediate : Acceptable;
}

void MakeHexEntryField(QLineEdit* field, std::function<void()> refused) {
    if (!field)
        return;
    field->setValidator(new HexEntryValidator(field));
    if (refused)
        QObject::connect(field, &QLineEdit::inputRejected, field, std::move(refused));
}

void ShowStatusText(const QString& text) {
    if (auto* window = qobject_cast<QMainWindow*>(MainWindow()))
        window->statusBar()->showMessage(text, kStatusTextMs);
}

} // namespace ui
