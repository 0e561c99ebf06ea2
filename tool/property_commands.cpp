// set: the properties of a code page, as the editor's code page properties dialog changes
// them, written at once.

#include "tool/commands.h"
#include "tool/command_line.h"
#include "tool/reference_definitions.h"
#include "tool/tool_session.h"

#include "installation/display_names.h"
#include "installation/installation.h"
#include "resources/resource_ids.h"

#include <cstdio>

namespace tool {

namespace {

/// A decimal number and nothing else, however large.
std::optional<qlonglong> decimalNumber(const QString& text) {
    // Empty text and text such as "12a" leave ok false. A leading plus is accepted by toLongLong,
    // so "+37" needs the test of its own. "-5" passes as a number and is left to the range check.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

/// The number where it is in range; otherwise nullopt after the range message, which names
/// the number as it was given (never a number it was cut to).
std::optional<int> numberInRange(const ToolSession& session, const QString& text, qlonglong value, int message) {
    // The range is tested on the wide value, before the cast to int. Cut to 32 bits, 4294967333
    // would become 37 and look like a valid number.
    if (IsCodePageNumberInRange(value))
        return static_cast<int>(value);
    session.Report(installation::Result::Failed(message, Bytes(text)));
    return std::nullopt;
}

// An empty reference means that the number decides, so it is spelled out: "number 37, base
// character set 819, standard definition by its number".
std::string describe(const installation::CodePageProperties& properties) {
    return "number " + std::to_string(properties.codePageNumber) + ", base character set " +
           std::to_string(properties.baseCharSet) + ", standard definition " +
           (properties.reference.empty() ? "by its number" : properties.reference);
}

} // namespace

// Reads the stored properties, lays the given options over them and writes the whole record back
// in one call at the end. A refusal at any step before that call leaves the code page unchanged.
// The form of the numbers is checked before the session starts, their range after it, because the
// range message is reported through the session.
int RunSet(const QStringList& arguments) {
    CommandParser command(
        QStringLiteral("set NAME [--display-name NEW] [--number N] [--base-char-set N] [--reference REF]"),
        QStringLiteral("Changes the properties of the code page NAME as the editor's code page properties dialog "
                       "does: its name (without the number), its host code page number, its base character set "
                       "and its standard definition (an ICU converter such as ibm-1141, another code page's "
                       "display name, or \"\" to let the number decide). What is not given stays. Code pages "
                       "compared with NAME follow a new name."));
    const QCommandLineOption displayName(QStringLiteral("display-name"),
                                         QStringLiteral("The new name, without its number."), QStringLiteral("NEW"));
    const QCommandLineOption number(QStringLiteral("number"), QStringLiteral("The host code page number, 1 to 65535."),
                                    QStringLiteral("N"));
    const QCommandLineOption charSet(QStringLiteral("base-char-set"),
                                     QStringLiteral("The base character set, such as 819 or 1252."), QStringLiteral("N"));
    const QCommandLineOption reference(QStringLiteral("reference"), QStringLiteral("The standard definition."),
                                       QStringLiteral("REF"));
    command.parser.addOptions({displayName, number, charSet, reference});
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    // Empty means the option was not given, which keeps an absent number apart from a given 0.
    std::optional<qlonglong> givenNumber;
    std::optional<qlonglong> givenCharSet;
    // The assignment inside the condition is intended: it runs only when the option is set, and
    // the branch is taken when the text is no decimal number.
    if (command.parser.isSet(number) && !(givenNumber = decimalNumber(command.parser.value(number))))
        return command.UsageError("--number is \"" + Bytes(command.parser.value(number)) + "\"; expected a decimal number");
    if (command.parser.isSet(charSet) && !(givenCharSet = decimalNumber(command.parser.value(charSet))))
        return command.UsageError("--base-char-set is \"" + Bytes(command.parser.value(charSet)) +
                                  "\"; expected a decimal number");
    const std::string name = Bytes(command.parser.positionalArguments().at(0));

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("set");
    if (!session.FindCodePage(name))
        return kFailure;
    session.SetContext("set: " + name);
    const installation::Installation& installation = session.Service();
    installation::CodePageProperties properties;
    // Fills in all properties as stored, so what no option replaces below is written back with its
    // old value.
    const installation::Result read = installation.ReadCodePageProperties(name, properties);
    if (!read) {
        session.Report(read);
        return kFailure;
    }
    // Only the record gets the new name. The variable name keeps the old one, by which
    // SetCodePageProperties is told which code page to change and which the last line prints.
    if (command.parser.isSet(displayName))
        properties.name = Bytes(command.parser.value(displayName));
    if (givenNumber) {
        const std::optional<int> inRange =
            numberInRange(session, command.parser.value(number), *givenNumber, res::IDS_NUMBER_OUT_OF_RANGE);
        if (!inRange)
            return kFailure;
        properties.codePageNumber = *inRange;
    }
    // The base character set has to pass the same range test as the number; only the message
    // differs.
    if (givenCharSet) {
        const std::optional<int> inRange =
            numberInRange(session, command.parser.value(charSet), *givenCharSet, res::IDS_BASE_CHAR_SET_OUT_OF_RANGE);
        if (!inRange)
            return kFailure;
        properties.baseCharSet = *inRange;
    }
    // Tests whether the option was given, not whether it has text: --reference "" has to reach the
    // record as an empty string, which hands the choice back to the number.
    if (command.parser.isSet(reference)) {
        properties.reference = Bytes(command.parser.value(reference));
        // A code page is checked by the installation; a converter must be one ICU has.
        std::string why;
        // A closing parenthesis at the end marks a code page's display name, such as "US English
        // (37)", and skips the converter lookup; "ibm-1141" has to be found. The test for empty
        // comes first because back must not be called on an empty string.
        if (!properties.reference.empty() && properties.reference.back() != ')' &&
            !FindStandard(properties.reference, why)) {
            session.Report(why);
            return kFailure;
        }
    }
    const installation::Result written = installation.SetCodePageProperties(name, properties);
    if (!written) {
        session.Report(written);
        return kFailure;
    }
    std::printf("%s: now %s, %s\n", name.c_str(), properties.DisplayName().c_str(), describe(properties).c_str());
    return kSuccess;
}

} // namespace tool
