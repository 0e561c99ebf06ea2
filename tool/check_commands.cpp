// check and diff: the round-trip check of the editor over one or every code page, and the
// entries in which two pairs differ.

#include "tool/commands.h"
#include "tool/command_line.h"
#include "tool/reference_definitions.h"

#include "standards/round_trip.h"
#include "standards/table_differences.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace tool {

namespace {

// RunCheck puts both directions into one list, so each fault carries the direction it was found
// in; the labels of the listing and the JSON's "direction" come from it.
struct Fault {
    bool ebcdicToAnsi;
    standards::RoundTripFault entry;
};

// The editor's round-trip check in both directions.
std::vector<Fault> roundTripFaults(const standards::TablePair& pair) {
    std::vector<Fault> faults;
    // EBCDIC to ANSI goes first, and the faults are listed in the order they are gathered here, so
    // turning this round would change the output of check.
    for (const bool ebcdicToAnsi : {true, false}) {
        const standards::TableDirection direction =
            ebcdicToAnsi ? standards::TableDirection::EbcdicToAnsi : standards::TableDirection::AnsiToEbcdic;
        for (const standards::RoundTripFault& entry : standards::RoundTripFaults(pair, direction))
            faults.push_back({ebcdicToAnsi, entry});
    }
    return faults;
}

// The two labels are opposites for the same flag. A fault line uses from, to, from, because the
// code ends on the side it started on.
const char* fromLabel(bool ebcdicToAnsi) { return ebcdicToAnsi ? "EBCDIC" : "ANSI"; }
const char* toLabel(bool ebcdicToAnsi) { return ebcdicToAnsi ? "ANSI" : "EBCDIC"; }

// The options of a table file given instead of a code page.
struct FileOptions {
    // With the default set on the option, value() gives 819 when the user leaves it out, so
    // readers of it need no case of their own for that.
    QCommandLineOption baseCharSet{QStringLiteral("base-char-set"),
                                   QStringLiteral("For a table file: the base character set of its ANSI side, for "
                                                  ".ucm files, character maps and --reference (default 819)."),
                                   QStringLiteral("N"), QStringLiteral("819")};

    // Has to run before Parse, since the parser refuses options it has not been given. The same
    // FileOptions object is used afterwards to look the value up.
    void AddTo(CommandParser& command) const {
        command.parser.addOption(baseCharSet);
        command.parser.addOption(ReadFormatOption());
        command.parser.addOptions(ArrayOptions());
    }
};

// Whether the argument is a table file rather than a code page's name: a file that is there,
// or a name with a table format's extension, which no code page's name has. A slash alone
// does not tell: "Danish/Norwegian (277)" is a code page.
bool namesTableFile(const QString& argument) {
    // The first test depends on the current folder, so it has to be made before the session moves
    // away. A file that is there wins even over a code page of the same name; a missing file with
    // a known extension still counts as a file and fails later as one.
    return QFileInfo(argument).isFile() || exchange::FormatFromFileName(Bytes(argument)).has_value();
}

// The pair of the table file `path`; nullopt after the message (status 2).
std::optional<standards::TablePair> readTableFile(CommandParser& command, const FileOptions& options,
                                                  const std::string& path, const ToolSession& session, int& status) {
    // toInt clears `numeric` for text such as "abc", and the second test refuses 0 and negative
    // numbers. RunDiff converts the same option again without testing it and relies on this check
    // having passed.
    bool numeric = false;
    const int baseCharSet = command.parser.value(options.baseCharSet).toInt(&numeric);
    if (!numeric || baseCharSet <= 0) {
        status = command.UsageError("--base-char-set is \"" + Bytes(command.parser.value(options.baseCharSet)) +
                                    "\"; expected a number such as 819 or 1252");
        return std::nullopt;
    }
    // The arrays are looked at only once the format is known, so one test of `arrays` covers both
    // steps, and `status` is the one set by the step that failed.
    const auto format = ChosenReadFormat(command, path, status);
    const auto arrays = format ? ChosenArrays(command, status) : std::nullopt;
    if (!arrays)
        return std::nullopt;
    standards::TablePair pair{};
    std::string error;
    // The usage errors above set `status` on their own way out; a file that cannot be read has to
    // set it here. The pair is handed out only after the whole read succeeded.
    if (!exchange::ReadTableFile(path, *format, {path, 0, baseCharSet}, pair, error, *arrays)) {
        session.Report(error);
        status = kFailure;
        return std::nullopt;
    }
    return pair;
}

// The differences of `pair` (of `name`) from `other` as the listing or JSON; the exit status.
int printDifferences(const standards::TablePair& pair, const std::string& name, const Reference& other, bool json) {
    // The JSON list is filled in both modes and simply dropped for the plain listing; the order of
    // ListDifferences is kept in either.
    QJsonArray list;
    const std::vector<standards::TableDifference> differences = standards::ListDifferences(pair, other.pair);
    for (const standards::TableDifference& difference : differences) {
        const bool ebcdicToAnsi = difference.direction == standards::TableDirection::EbcdicToAnsi;
        // Codes and values are plain numbers in JSON but two hex digits in the listing: code 0x15
        // with 0x85 here and 0x0A in the other gives 21, 133 and 10, against "EBCDIC 15: 85 in
        // NAME, 0A in OTHER".
        list.append(QJsonObject{{"direction", DirectionName(ebcdicToAnsi)},
                                {"code", difference.code},
                                {"value", difference.entry},
                                {"otherValue", difference.referenceEntry}});
        if (!json)
            std::printf("%s %02X: %02X in %s, %02X in %s\n", fromLabel(ebcdicToAnsi), difference.code,
                        difference.entry, name.c_str(), difference.referenceEntry, other.name.c_str());
    }
    // JSON is written even without differences, as an object with an empty list, so a program
    // reading it gets a document in both cases. The sentence about the same pair belongs to the
    // listing alone.
    if (json)
        PrintJson(QJsonDocument(QJsonObject{{"name", Text(name)}, {"with", Text(other.name)}, {"differences", list}}));
    else if (differences.empty())
        std::printf("%s and %s: the same pair\n", name.c_str(), other.name.c_str());
    // The status depends on the differences and not on the output form, so scripts can test it
    // with or without --json.
    return differences.empty() ? kSuccess : kFinding;
}

} // namespace

// Settles first where the pairs come from (one table file, one code page or every code page), then
// runs the same loop over the names. Faults are printed as they are found, while the JSON is
// collected and written once at the end.
int RunCheck(const QStringList& arguments) {
    CommandParser command(QStringLiteral("check [NAME|FILE|--all] [--json] [--base-char-set N]"),
                          QStringLiteral("The editor's round-trip check in both directions: lists every code whose "
                                         "translation does not come back to itself. Exit status 1 when there is "
                                         "any. Without NAME every code page is checked. A table FILE (a path, or a "
                                         "name with a table file's extension) is checked as it stands, without an "
                                         "installation."));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Check every code page (the default)."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write the faults as JSON."));
    command.parser.addOptions({all, json});
    const FileOptions fileOptions;
    fileOptions.AddTo(command);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name, or a table file."),
                                         QStringLiteral("[NAME|FILE]"));
    // This tests whether Parse returned a status at all, not whether it is nonzero: after --help
    // it holds kSuccess, which is 0, and the run still has to end here.
    if (const auto status = command.Parse(arguments, 0, 1))
        return *status;
    // This is the one place where --all has an effect. Without a NAME the run covers every code
    // page whether or not the option is given.
    if (command.parser.isSet(all) && !command.parser.positionalArguments().isEmpty())
        return command.UsageError("give NAME or --all, not both");

    ToolSession session;
    session.SetContext("check");
    // Set only for a table file. The loop below takes it in place of a stored pair, and `names`
    // then holds just the path, as the name to print.
    std::optional<standards::TablePair> filePair;
    std::vector<std::string> names;
    // The file case has to come before session.Start: a table file needs no installation, and a
    // relative path would point elsewhere once the session has moved to its start folder.
    if (!command.parser.positionalArguments().isEmpty() && namesTableFile(command.parser.positionalArguments().at(0))) {
        names.push_back(Bytes(command.parser.positionalArguments().at(0)));
        int status = kFailure;
        filePair = readTableFile(command, fileOptions, names.front(), session, status);
        if (!filePair)
            return status;
    } else if (!session.Start()) {
        return kFailure;
    } else if (command.parser.positionalArguments().isEmpty()) {
        // An installation without code pages leaves `names` empty; the loop then does nothing and
        // the command ends with kSuccess.
        for (const installation::CodePageEntry& entry : session.CodePages())
            names.push_back(entry.displayName);
    } else {
        names.push_back(Bytes(command.parser.positionalArguments().at(0)));
    }

    // Kept apart from the fault count, because a page that could not be opened and a page with
    // faults lead to different exit statuses.
    bool failed = false;
    int faultCount = 0;
    QJsonArray pages;
    for (const std::string& name : names) {
        std::optional<standards::TablePair> pair = filePair;
        if (!pair) {
            const std::optional<installation::StoredPair> opened = session.Open(name);
            if (!opened) {
                // One page that does not open doesn't stop the run: the others are still checked,
                // and the failure is remembered for the exit status. The page gets no entry in the
                // JSON.
                failed = true;
                continue;
            }
            pair = opened->pair;
        }
        const std::vector<Fault> faults = roundTripFaults(*pair);
        faultCount += static_cast<int>(faults.size());
        QJsonArray list;
        for (const Fault& fault : faults) {
            list.append(QJsonObject{{"direction", DirectionName(fault.ebcdicToAnsi)},
                                    {"code", fault.entry.code},
                                    {"mapped", fault.entry.mapped},
                                    {"mappedBack", fault.entry.mappedBack}});
            // An example of such a line: if EBCDIC 15 gives ANSI 0A, and ANSI 0A gives EBCDIC 25,
            // it reads "NAME: EBCDIC 15 -> ANSI 0A -> EBCDIC 25".
            if (!command.parser.isSet(json))
                std::printf("%s: %s %02X -> %s %02X -> %s %02X\n", name.c_str(), fromLabel(fault.ebcdicToAnsi),
                            fault.entry.code, toLabel(fault.ebcdicToAnsi), fault.entry.mapped,
                            fromLabel(fault.ebcdicToAnsi), fault.entry.mappedBack);
        }
        if (!command.parser.isSet(json) && faults.empty())
            std::printf("%s: no round-trip faults\n", name.c_str());
        // A page without faults is added too, with an empty list, which tells it apart from a page
        // that could not be opened.
        pages.append(QJsonObject{{"name", Text(name)}, {"faults", list}});
    }
    if (command.parser.isSet(json))
        PrintJson(QJsonDocument(QJsonObject{{"codePages", pages}, {"faultCount", faultCount}}));
    // A failure outranks a finding: with one page that did not open and two faults in another, the
    // status is 2, not 1, since the check was not complete.
    if (failed)
        return kFailure;
    return faultCount > 0 ? kFinding : kSuccess;
}

// Finds the pair of NAME and the pair to hold against it, then leaves output and exit status to
// printDifferences. The file branch ends on its own before the session is started.
int RunDiff(const QStringList& arguments) {
    CommandParser command(QStringLiteral("diff NAME [--with OTHER | --reference ibm-NNN] [--json] | "
                                         "diff FILE --reference ibm-NNN [--base-char-set N] [--json]"),
                          QStringLiteral("Lists the entries in which the tables of NAME differ from those of the "
                                         "code page OTHER, or from the standard definition ibm-NNN of ICU against "
                                         "NAME's base character set. Without either, NAME is compared with its own "
                                         "standard, as the editor's Differences from Standard does: the reference "
                                         "kept for it there, else the definition its code page number names. A "
                                         "table FILE is compared with --reference as it stands, without an "
                                         "installation. Exit status 1 when they differ."));
    const QCommandLineOption with(QStringLiteral("with"), QStringLiteral("Another code page of the installation."),
                                  QStringLiteral("OTHER"));
    const QCommandLineOption reference(QStringLiteral("reference"),
                                       QStringLiteral("A standard definition of ICU, such as ibm-37 or ibm-1047."),
                                       QStringLiteral("ibm-NNN"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write the differences as JSON."));
    command.parser.addOptions({with, reference, json});
    const FileOptions fileOptions;
    fileOptions.AddTo(command);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name, or a table file."),
                                         QStringLiteral("NAME|FILE"));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    if (command.parser.isSet(with) && command.parser.isSet(reference))
        return command.UsageError("give --with OTHER or --reference ibm-NNN, not both");
    const bool isFile = namesTableFile(command.parser.positionalArguments().at(0));
    // Since --with and --reference were already found to exclude each other, this also turns away
    // a file given with --with.
    if (isFile && !command.parser.isSet(reference))
        return command.UsageError("a table file is compared with a standard definition: give --reference ibm-NNN");
    // A file is read before any move to the installation's folder, so its name stays as given.
    const std::string name = Bytes(command.parser.positionalArguments().at(0));

    ToolSession session;
    session.SetContext("diff");
    // Each way of finding the other side fills `other`, or leaves it empty with the reason in
    // `why`.
    std::optional<Reference> other;
    std::string why;
    if (isFile) {
        int status = kFailure;
        const std::optional<standards::TablePair> pair = readTableFile(command, fileOptions, name, session, status);
        if (!pair)
            return status;
        // The definition is set against the same base character set that the file was read with;
        // readTableFile has already refused anything but a positive number.
        other = StandardReference(Bytes(command.parser.value(reference)),
                                  command.parser.value(fileOptions.baseCharSet).toInt(), why);
        if (!other) {
            session.Report(name + ": " + why);
            return kFailure;
        }
        return printDifferences(*pair, name, *other, command.parser.isSet(json));
    }
    if (!session.Start())
        return kFailure;
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    if (command.parser.isSet(reference)) {
        // A code page brings its own base character set from the installation, so --base-char-set
        // plays no part here.
        other = StandardReference(Bytes(command.parser.value(reference)), session.Source(opened->position).baseCharSet,
                                  why);
    } else if (command.parser.isSet(with)) {
        const std::string otherName = Bytes(command.parser.value(with));
        const std::optional<installation::StoredPair> otherPair = session.Open(otherName);
        // Returns at once, so the test of `other` further down concerns only the references, which
        // give their reason in `why`.
        if (!otherPair)
            return kFailure;
        other = Reference{otherPair->pair, otherName};
    } else {
        // Neither option was given: NAME is compared with its own reference, found by its position
        // in the installation.
        other = OwnReference(session.Service(), opened->position, why);
    }
    if (!other) {
        session.Report("\"" + name + "\": " + why);
        return kFailure;
    }

    return printDifferences(opened->pair, name, *other, command.parser.isSet(json));
}

} // namespace tool
