// new and delete: creating a code page as the new code page dialog does, and deleting one as
// the delete code page dialog does.

#include "tool/commands.h"
#include "tool/command_line.h"
#include "tool/reference_definitions.h"

#include "document/new_code_page_logic.h"
#include "document/standard_code_page.h"
#include "document/document_exchange.h"
#include "exchange/table_pair.h"
#include "installation/relations_access.h"

#include <climits>
#include <cstdio>

namespace tool {

namespace {

// A positive decimal number and nothing else.
std::optional<int> positiveNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value <= 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

// The base's own value of a number field, for an option not given: what is not a whole
// number that the field can hold is reported, never taken as some other number.
std::optional<int> baseNumber(ToolSession& session, PCCartelaDoc& document, int position, const std::string& base,
                              const char* key, const char* option) {
    const std::string section = relations::CodePageSection(position);
    const std::string value = relations::ReadValue(document.RelationsPath(), section, key, "");
    if (value.empty())
        return 0;
    if (IsWholeNumberText(value) && value.size() <= 10 && std::stoll(value) <= INT_MAX)
        return static_cast<int>(std::stoll(value));
    session.Report("\"" + base + "\": " + key + " " + exchange::QuotedForMessage(value, 40) + " of [" + section +
                   "] is not a number from 0 to " + std::to_string(INT_MAX) + "; give --" + option + " N");
    return std::nullopt;
}

} // namespace

int RunNew(const QStringList& arguments) {
    CommandParser command(QStringLiteral("new NAME (--copy-of BASE | --standard ibm-NNN) [--number N] [--base-char-set N]"),
                          QStringLiteral("Creates the code page \"NAME (N)\" as the editor's new code page dialog does: "
                                         "a copy of the code page BASE, or the tables of the standard definition "
                                         "ibm-NNN of ICU against the base character set. A copy takes BASE's host "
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
                                                     "or ibm-1140."),
                                      QStringLiteral("ibm-NNN"));
    command.parser.addOptions({copyOf, number, charSet, standard});
    command.parser.addPositionalArgument(QStringLiteral("NAME"),
                                         QStringLiteral("The new code page's name, without its number."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    if (command.parser.isSet(copyOf) == command.parser.isSet(standard))
        return command.UsageError("give either --copy-of BASE or --standard ibm-NNN");
    std::optional<int> givenNumber;
    std::optional<int> givenCharSet;
    if (command.parser.isSet(number) &&
        (!(givenNumber = positiveNumber(command.parser.value(number))) || !IsCodePageNumberInRange(*givenNumber)))
        return command.UsageError("--number is \"" + Bytes(command.parser.value(number)) +
                                  "\"; expected a host code page number from " + std::to_string(kMinCodePageNumber) +
                                  " to " + std::to_string(kMaxCodePageNumber));
    if (command.parser.isSet(charSet) && !(givenCharSet = positiveNumber(command.parser.value(charSet))))
        return command.UsageError("--base-char-set is \"" + Bytes(command.parser.value(charSet)) +
                                  "\"; expected a positive decimal number");
    const std::string name = Bytes(command.parser.positionalArguments().at(0));

    ToolSession session;
    // An unknown definition is told before the installation is touched.
    const standards::EbcdicConverter* definition = nullptr;
    if (command.parser.isSet(standard)) {
        std::string why;
        session.SetContext("new");
        definition = FindStandard(Bytes(command.parser.value(standard)), why);
        if (!definition) {
            session.Report(why);
            return kFailure;
        }
        if (definition->ccsid == 0 && !givenNumber)
            return command.UsageError(definition->name + " has no number in its name; give --number N");
    }
    if (!session.Start())
        return kFailure;
    session.SetContext("new");
    PCCartelaDoc& document = session.Document();

    NewCodePageRequest request;
    request.name = name;
    std::string origin;
    if (definition) {
        // The dialog's first entry of the character set list unless one is given.
        const std::vector<std::string> charSets = ValueListEntries(document.ReadBaseCharSets());
        request.baseCharSet = givenCharSet.value_or(
            EntryValue(charSets.empty() ? std::nullopt : std::optional<std::string>(charSets.front())));
        const standards::ReferenceResult built = RequestStandardDefinition(*definition, request);
        if (!built.reference) {
            session.Report(definition->name + ": " + standards::DescribeProblem(built) + "; give another --base-char-set");
            return kFailure;
        }
        if (givenNumber)
            request.codePageNumber = *givenNumber;
        origin = "from the standard definition " + definition->name + " with base character set " +
                 std::to_string(request.baseCharSet);
    } else {
        const std::string base = Bytes(command.parser.value(copyOf));
        const std::optional<int> basePosition = session.FindCodePage(base);
        if (!basePosition)
            return kFailure;
        request.baseName = base;
        if (!givenNumber && !(givenNumber = baseNumber(session, document, *basePosition, base, "CodePageNumber", "number")))
            return kFailure;
        if (!givenCharSet &&
            !(givenCharSet = baseNumber(session, document, *basePosition, base, "BaseCharSet", "base-char-set")))
            return kFailure;
        request.codePageNumber = *givenNumber;
        request.baseCharSet = *givenCharSet;
        origin = "as a copy of " + base;
    }
    const std::string displayName = name + " (" + std::to_string(request.codePageNumber) + ")";
    // A name that the check below refuses is still named on one line.
    session.SetContext("new: " + (HasControlCharacter(displayName)
                                      ? exchange::QuotedForMessage(displayName, displayName.size())
                                      : displayName));

    bool created = false;
    const NewCodePageLogic rules(NewCodePageLogic::SnapshotOf(document));
    if (!rules.Create(request, [&](NewCodePageRequest accepted) {
            created = CreateRequestedCodePage(document, std::move(accepted));
        }))
        return kFailure;  // the name check has said why
    if (!created)
        return kFailure;  // the creation has said why
    std::printf("%s: created %s, repository %s\n", displayName.c_str(), origin.c_str(),
                document.RepositoryNameAt(document.CodePageCount()).c_str());
    return kSuccess;
}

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
    PCCartelaDoc& document = session.Document();
    if (!session.FindCodePage(name))
        return kFailure;
    if (document.CodePageCount() < 2) {
        session.Report("\"" + name + "\": the only code page of the installation is not deleted");
        return kFailure;
    }
    // The editor never deletes the open code page; another one is opened first.
    if (document.CurrentName() == name) {
        const std::string other = document.CodePageNameAt(document.CodePageNameAt(1) == name ? 2 : 1);
        if (!session.Open(other))
            return kFailure;
    }
    session.SetContext("delete: " + name);
    const int errors = session.ErrorCount();
    // The deletion's own result: other programs may change the count meanwhile.
    if (document.DeleteCodePage(name) != CodePageDeletion::Deleted || session.ErrorCount() != errors)
        return kFailure;  // the deletion has said why
    std::printf("%s: deleted\n", name.c_str());
    return kSuccess;
}

} // namespace tool
