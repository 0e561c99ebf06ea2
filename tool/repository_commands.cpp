// new and delete: creating a code page as the new code page dialog does, and deleting one as
// the delete code page dialog does, through the installation.

#include "tool/commands.h"
#include "tool/command_line.h"
#include "tool/reference_definitions.h"

#include "exchange/table_pair.h"
#include "installation/display_names.h"
#include "installation/relations_access.h"
#include "standards/reference_pair.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace tool {

namespace {

// A positive decimal number and nothing else.
std::optional<int> positiveNumber(const QString& text) {
    // toInt clears ok for empty text, for "37x" and for a value too large for int. It accepts a
    // leading plus sign itself, so "+37" has to be refused by a test of its own.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value <= 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

// The base's own value of a number field, for an option not given: what is not a whole
// number that the field can hold is reported, never taken as some other number.
std::optional<int> baseNumber(const ToolSession& session, int position, const std::string& base, const char* key,
                              const char* option) {
    const std::string section = relations::CodePageSection(position);
    const installation::ReferenceKeys keys = session.Service().ReadReferenceKeys(position);
    // The key picks the field as well as naming it in the message: whatever is not
    // "CodePageNumber" reads the base character set. Wrapping it in std::string compares the
    // characters rather than the pointers.
    const std::string& value = std::string(key) == "CodePageNumber" ? keys.codePageNumber : keys.baseCharSet;
    // A section without the value yields 0, which still counts as a value: the caller goes on with
    // 0 and stops only on nullopt, which has been reported.
    if (value.empty())
        return 0;
    // The order of the tests matters. Ten characters hold at most 9999999999, which fits long
    // long, so stoll cannot throw for range; 2147483648 gets that far and is then refused by the
    // comparison with INT_MAX. The cast in the next line relies on all three tests.
    if (IsWholeNumberText(value) && value.size() <= 10 && std::stoll(value) <= INT_MAX)
        return static_cast<int>(std::stoll(value));
    session.Report("\"" + base + "\": " + key + " " + exchange::QuotedForMessage(value, 40) + " of [" + section +
                   "] is not a number from 0 to " + std::to_string(INT_MAX) + "; give --" + option + " N");
    return std::nullopt;
}

} // namespace

// Runs in three stages: the options are checked and a definition looked up before the installation
// is started; then one of three branches (converter source file, ICU definition, copy) fills the
// request; then a single CreateCodePage call does the work. Each branch must leave the code page
// number and base character set filled in, because the display name and the creation use them.
int RunNew(const QStringList& arguments) {
    CommandParser command(QStringLiteral("new NAME (--copy-of BASE | --standard ibm-NNN|FILE) [--number N] [--base-char-set N]"),
                          QStringLiteral("Creates the code page \"NAME (N)\" as the editor's new code page dialog does: "
                                         "a copy of the code page BASE, or the tables of the standard definition "
                                         "ibm-NNN of ICU against the base character set, or of a converter source "
                                         "FILE (.ucm, or a glibc character map) by the same rule. A copy takes BASE's host "
                                         "code page number and base character set unless given; a standard "
                                         "definition takes the number in its name and the base character set that "
                                         "the dialog offers first (the first code page's) unless given."));
    const QCommandLineOption copyOf(QStringLiteral("copy-of"), QStringLiteral("The code page to copy, by display name."),
                                    QStringLiteral("BASE"));
    const QCommandLineOption number(QStringLiteral("number"), QStringLiteral("The host code page number."),
                                    QStringLiteral("N"));
    const QCommandLineOption charSet(QStringLiteral("base-char-set"), QStringLiteral("The base character set, such as 819 or 1252."),
                                     QStringLiteral("N"));
    const QCommandLineOption standard(QStringLiteral("standard"),
                                      QStringLiteral("Make the tables from a standard definition of ICU, such as ibm-37 "
                                                     "or ibm-1140, or from a converter source file; a file's number is "
                                                     "the one of ibm-NNN in its name unless given."),
                                      QStringLiteral("ibm-NNN|FILE"));
    command.parser.addOptions({copyOf, number, charSet, standard});
    command.parser.addPositionalArgument(QStringLiteral("NAME"),
                                         QStringLiteral("The new code page's name, without its number."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    // Equal flags mean that both options were given or neither was, so one comparison refuses both
    // cases and the code below can treat a missing --standard as a copy.
    if (command.parser.isSet(copyOf) == command.parser.isSet(standard))
        return command.UsageError("give either --copy-of BASE or --standard ibm-NNN");
    std::optional<int> givenNumber;
    std::optional<int> givenCharSet;
    // The assignment inside the condition keeps the parsed number for later. It is dereferenced
    // for the range test only once it is known to hold a value.
    if (command.parser.isSet(number) &&
        (!(givenNumber = positiveNumber(command.parser.value(number))) || !IsCodePageNumberInRange(*givenNumber)))
        return command.UsageError("--number is \"" + Bytes(command.parser.value(number)) +
                                  "\"; expected a host code page number from " + std::to_string(kMinCodePageNumber) +
                                  " to " + std::to_string(kMaxCodePageNumber));
    // Only the form is checked here. Whether a definition can be paired with this character set
    // shows when its tables are built, after the start.
    if (command.parser.isSet(charSet) && !(givenCharSet = positiveNumber(command.parser.value(charSet))))
        return command.UsageError("--base-char-set is \"" + Bytes(command.parser.value(charSet)) +
                                  "\"; expected a positive decimal number");
    const std::string name = Bytes(command.parser.positionalArguments().at(0));

    // Constructing the session only loads the language library. The installation waits for Start
    // below, so the usage errors up to there leave it unread.
    ToolSession session;
    // A converter source file: a path, or a name of a converter source's extension.
    std::string sourceFile;
    // Stays empty or holds another format when --standard names an ICU definition. It is
    // dereferenced only where sourceFile is set, and by then it is known to be Ucm or Charmap.
    std::optional<exchange::TableFormat> sourceFormat;
    if (command.parser.isSet(standard)) {
        const QString value = command.parser.value(standard);
        sourceFormat = exchange::FormatFromFileName(Bytes(value));
        // A slash marks a path even when the extension says nothing, so "./ibm-37" is refused as
        // an unsupported file instead of being looked up in ICU, while plain "ibm-37" goes on to
        // the lookup.
        if (sourceFormat == exchange::TableFormat::Ucm || sourceFormat == exchange::TableFormat::Charmap ||
            value.contains(QLatin1Char('/'))) {
            sourceFile = FileArgument(value);
            if (sourceFormat != exchange::TableFormat::Ucm && sourceFormat != exchange::TableFormat::Charmap)
                return command.UsageError(Bytes(value) + ": a converter source is a .ucm file or a glibc character map");
            // Only the last part of the path is searched, so a folder named ibm-37 gives no
            // number. The hyphen and the case are optional: "IBM1140.ucm" and "ibm-1140_x.ucm"
            // both give 1140.
            static const QRegularExpression numbered(QStringLiteral("ibm-?(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = numbered.match(QFileInfo(value).fileName());
            // --number wins over the file name. Digits that are no positive int, as in
            // "ibm-0.ucm", leave the number empty and end in the usage error below.
            if (!givenNumber && match.hasMatch())
                givenNumber = positiveNumber(match.captured(1));
            if (!givenNumber)
                return command.UsageError(Bytes(value) + " has no number in its name; give --number N");
        }
    }
    // An unknown definition is told before the installation is touched.
    const standards::EbcdicConverter* definition = nullptr;
    if (command.parser.isSet(standard) && sourceFile.empty()) {
        std::string why;
        // The context is set before the lookup so that its failure is printed as "cartela-tool:
        // new: ...".
        session.SetContext("new");
        definition = FindStandard(Bytes(command.parser.value(standard)), why);
        if (!definition) {
            session.Report(why);
            return kFailure;
        }
        // A ccsid of 0 stands for a definition without a number of its own, which cannot supply
        // the default used further down.
        if (definition->ccsid == 0 && !givenNumber)
            return command.UsageError(definition->name + " has no number in its name; give --number N");
    }
    if (!session.Start())
        return kFailure;
    // Set again because only the ICU lookup has set it so far; a copy or a source file arrives
    // here without a context.
    session.SetContext("new");

    installation::CreationRequest request;
    request.name = TrimmedName(name);
    std::string origin;
    // The dialog's first entry of the character set list, the first code page's, unless one
    // is given.
    const auto chosenCharSet = [&] {
        // Positions count from 1, and Start has failed already if there were no code pages, so the
        // first one exists. This must not be called before Start.
        const std::string first = session.Service().ReadReferenceKeys(1).baseCharSet;
        // strtol gives 0 for empty text or text without leading digits. The clamp keeps the cast
        // within int where long is wider.
        return givenCharSet.value_or(
            static_cast<int>(std::clamp<long>(std::strtol(first.c_str(), nullptr, 10), INT_MIN, INT_MAX)));
    };
    if (!sourceFile.empty()) {
        request.baseCharSet = chosenCharSet();
        // Holds a value here: a source file with neither --number nor a usable number in its name
        // has already ended in a usage error.
        request.codePageNumber = *givenNumber;
        // The standard its number names is the one it is compared with; no Reference is kept.
        standards::TablePair pair{};
        std::string error;
        if (!exchange::ReadTableFile(sourceFile, *sourceFormat, {name, request.codePageNumber, request.baseCharSet}, pair,
                                     error)) {
            session.Report(error);
            return kFailure;
        }
        request.pair = pair;
        request.repositoryBase = installation::kStandardRepositoryStem;
        origin = "from the converter source " + sourceFile + " with base character set " +
                 std::to_string(request.baseCharSet);
    } else if (definition) {
        request.baseCharSet = chosenCharSet();
        // Built by the name of the definition found, not by the option's text, which may be an
        // alias.
        const standards::ReferenceResult built = standards::BuildReferencePair(definition->name, request.baseCharSet);
        if (!built.reference) {
            session.Report(definition->name + ": " + standards::DescribeProblem(built) + "; give another --base-char-set");
            return kFailure;
        }
        request.pair = built.reference->pair;
        // With --standard ibm-37 --number 500 the new code page gets number 500 but the tables of
        // ibm-37. The test below then compares the converter name belonging to the final number
        // with the definition's.
        request.codePageNumber = givenNumber.value_or(definition->ccsid);
        // Kept in the same write as the section, where the number alone would name another one.
        if (standards::CodePageConverterName(request.codePageNumber) != definition->name)
            request.reference = definition->name;
        request.repositoryBase = installation::kStandardRepositoryStem;
        origin = "from the standard definition " + definition->name + " with base character set " +
                 std::to_string(request.baseCharSet);
    } else {
        const std::string base = Bytes(command.parser.value(copyOf));
        // The whole display name has to match, number included, as in "NAME (37)". FindCodePage
        // has reported a miss itself, hence the bare return.
        const std::optional<int> basePosition = session.FindCodePage(base);
        if (!basePosition)
            return kFailure;
        request.copyOf = base;
        // The base's field is read only when the option is missing, so an unreadable number in
        // BASE does not stop a copy that is given --number. The character set below follows the
        // same rule.
        if (!givenNumber && !(givenNumber = baseNumber(session, *basePosition, base, "CodePageNumber", "number")))
            return kFailure;
        if (!givenCharSet && !(givenCharSet = baseNumber(session, *basePosition, base, "BaseCharSet", "base-char-set")))
            return kFailure;
        request.codePageNumber = *givenNumber;
        request.baseCharSet = *givenCharSet;
        origin = "as a copy of " + base;
    }
    // Built after the branches because only they settle the number: the name "Test" with number 37
    // becomes "Test (37)".
    const std::string displayName = name + " (" + std::to_string(request.codePageNumber) + ")";
    // A name that the creation refuses is still named on one line.
    session.SetContext("new: " + (HasControlCharacter(displayName)
                                      ? exchange::QuotedForMessage(displayName, displayName.size())
                                      : displayName));

    installation::CreatedCodePage created;
    const installation::Result result = session.Service().CreateCodePage(request, created);
    // Reported before the result is tested, so its problems are printed either way; a result
    // without problems prints nothing.
    session.Report(result);
    if (!result)
        return kFailure;
    // Success goes to standard output, while every Report goes to standard error, so a calling
    // script can separate the two.
    std::printf("%s: created %s, repository %s\n", displayName.c_str(), origin.c_str(), created.repository.c_str());
    return kSuccess;
}

// Looks the name up and counts the code pages in the list taken at the start, which gives clear
// messages early. The exit status then rests on what the deletion itself returned, not on that
// list.
int RunDelete(const QStringList& arguments) {
    CommandParser command(QStringLiteral("delete NAME"),
                          QStringLiteral("Deletes the code page NAME and its tables, as the editor's delete code "
                                         "page dialog does. The last code page cannot be deleted."));
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    const std::string name = Bytes(command.parser.positionalArguments().at(0));

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("delete");
    // The position is not needed, since the deletion goes by name; the call is made for its check
    // and its message.
    if (!session.FindCodePage(name))
        return kFailure;
    if (session.CodePages().size() < 2) {
        session.Report("\"" + name + "\": the only code page of the installation is not deleted");
        return kFailure;
    }
    session.SetContext("delete: " + name);
    // No code page is open here: none is kept from the deletion.
    installation::DeletionRequest request;
    request.displayName = name;
    installation::Deletion deletion;
    const installation::Result result = session.Service().DeleteCodePage(request, deletion);
    session.Report(result);
    // The deletion's own result: other programs may change the count meanwhile.
    if (deletion.outcome != installation::CodePageDeletion::Deleted || !result.problems.empty())
        return kFailure;
    std::printf("%s: deleted\n", name.c_str());
    return kSuccess;
}

} // namespace tool
