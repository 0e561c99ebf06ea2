// export and import: a code page's pair to and from the table file formats, as the window's
// File > Export Tables and Import Tables write and read them.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "exchange/table_file.h"
#include "exchange/table_pair.h"

#include <cstdio>

namespace tool {

namespace {

// Filters with the same CanRead or CanWrite test that chosenFormat applies, so the usage line and
// the error messages offer just the names that --format accepts in that direction. Two accepted
// names ttbl and ucm would come out as "ttbl|ucm".
QString formatList(bool forReading) {
    QStringList names;
    for (exchange::TableFormat format : exchange::AllFormats())
        if (forReading ? exchange::CanRead(format) : exchange::CanWrite(format))
            names << QString::fromStdString(exchange::FormatName(format));
    return names.join(QLatin1Char('|'));
}

// Appends one entry per format usable in this direction, each with its own leading space, and
// closes the sentence with a single full stop. The three texts go into one arg call, which fills
// all places in one pass, so a percent sign inside a description is not taken for a place to fill.
QString formatHelp(bool forReading) {
    QString help = QStringLiteral("The file's format; without it, the file name's extension tells:");
    for (exchange::TableFormat format : exchange::AllFormats())
        if (forReading ? exchange::CanRead(format) : exchange::CanWrite(format))
            help += QStringLiteral(" %1 (%2, .%3)")
                    .arg(QString::fromStdString(exchange::FormatName(format)),
                         QString::fromStdString(exchange::FormatDescription(format)),
                         QString::fromStdString(exchange::FormatExtension(format)));
    return help + QLatin1Char('.');
}

// The format of --format, else of the file's extension; nullopt after a usage error.
std::optional<exchange::TableFormat> chosenFormat(CommandParser& command, const QCommandLineOption& option,
                                                  const std::string& path, bool forReading, int& status) {
    // A given --format decides alone: the path's extension is not looked at, and a bad name is an
    // error, with no fall back to the extension.
    if (command.parser.isSet(option)) {
        const std::string name = Bytes(command.parser.value(option));
        // A name that is unknown and a name whose format does not work in this direction fail
        // alike, since the message lists what is accepted. The status is written before nullopt is
        // returned, because the callers return it as the exit status.
        if (const auto format = exchange::FormatFromName(name);
            format && (forReading ? exchange::CanRead(*format) : exchange::CanWrite(*format)))
            return format;
        status = command.UsageError("--format is \"" + name + "\"; expected " + Bytes(formatList(forReading)));
        return std::nullopt;
    }
    // Without --format the extension has to name a format that also works in this direction. In
    // the message below, a set format means that the extension was recognised but the direction
    // refused it.
    const auto format = exchange::FormatFromFileName(path);
    if (format && (forReading ? exchange::CanRead(*format) : exchange::CanWrite(*format)))
        return format;
    status = command.UsageError(path + ": " +
                                (format ? exchange::FormatDescription(*format) + " is read, never written"
                                        : std::string("the extension tells no format")) +
                                "; give --format " + Bytes(formatList(forReading)));
    return std::nullopt;
}

} // namespace

// ChosenArrays looks these two options up by the names "array" and "direction", so a rename here
// has to be made there too. A command adds them to its parser before Parse, as RunImport does.
QList<QCommandLineOption> ArrayOptions() {
    return {QCommandLineOption(QStringLiteral("array"),
                               QStringLiteral("C source: the name of an array to read; give it twice for both "
                                              "tables. Needed where the file has more than two arrays of 256."),
                               QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("direction"),
                               QStringLiteral("C source: e2a when the first array read is the EBCDIC to ANSI table, "
                                              "a2e when it is the other; without it the names tell, else e2a."),
                               QStringLiteral("e2a|a2e"))};
}

// Returns nullopt just for a bad --direction, with status set. When neither option is given the
// result is still a value, a choice with its defaults, so callers must not read nullopt as
// "nothing chosen".
std::optional<exchange::CSourceChoice> ChosenArrays(CommandParser& command, int& status) {
    exchange::CSourceChoice choice;
    // The values come in the order of the command line, and that order counts: --direction speaks
    // of the first array read.
    for (const QString& name : command.parser.values(QStringLiteral("array")))
        choice.arrays.push_back(Bytes(name));
    // The field is assigned only when --direction was given; otherwise it keeps its default. e2a
    // stores true and a2e stores false, and the comparison is exact, so "E2A" is a usage error.
    if (command.parser.isSet(QStringLiteral("direction"))) {
        const QString direction = command.parser.value(QStringLiteral("direction"));
        if (direction != QLatin1String("e2a") && direction != QLatin1String("a2e")) {
            status = command.UsageError("--direction is \"" + Bytes(direction) + "\"; expected e2a or a2e");
            return std::nullopt;
        }
        choice.firstIsEbcdicToAnsi = direction == QLatin1String("e2a");
    }
    return choice;
}

// The option built here serves as a key: the parser finds the given value by the option's name, so
// the empty description does no harm. The name has to stay the one ReadFormatOption declares, and
// that option must have been added before the command line was parsed.
std::optional<exchange::TableFormat> ChosenReadFormat(CommandParser& command, const std::string& path, int& status) {
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"));
    return chosenFormat(command, format, path, true, status);
}

QCommandLineOption ReadFormatOption() {
    return QCommandLineOption(QStringLiteral("format"), formatHelp(true), QStringLiteral("format"));
}

namespace {

// The import's readings and its store, which the caller makes one change of the installation.
int importUnderLock(ToolSession& session, const std::string& name, const std::string& path,
                    exchange::TableFormat format, const exchange::CSourceChoice& arrays) {
    // The pair is opened here, inside the caller's one change, and not earlier, so the count of
    // changed entries below compares with what is stored at the moment of the import.
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    exchange::TablePair pair{};
    std::string error;
    // The file is read into a separate pair, and a failure returns before StorePair, so a file
    // that breaks off half way leaves the stored tables as they were.
    if (!exchange::ReadTableFile(path, format, session.Source(opened->position), pair, error, arrays)) {
        session.Report(error);
        return kFailure;
    }
    // Compares the pair opened above with the one from the file; the 512 in the message is two
    // tables of 256 entries. A count of 0 does not skip the store.
    const int changed = exchange::CountChangedEntries(opened->pair, pair);
    // From here on the context names the code page as well. It is set before StorePair so that a
    // failed store is reported with it.
    session.SetContext("import: " + name);
    if (const installation::Result stored = session.Service().StorePair(opened->repository, pair); !stored) {
        session.Report(stored);
        return kFailure;
    }
    std::printf("%s: %d of 512 entries changed, saved\n", name.c_str(), changed);
    // Entries that do not translate back are a note and no failure: the pair is already saved by
    // now, and the exit status stays kSuccess.
    if (const int oneWay = exchange::CountOneWayEntries(pair); oneWay > 0)
        std::printf("%s: %d entries do not translate back to their code (cartela-tool check lists them)\n",
                    name.c_str(), oneWay);
    return kSuccess;
}

} // namespace

// Settles the arguments and the format first, then starts the session, opens the pair and writes
// the file. Unlike RunImport it does not go through ChangeAsOne, since it stores nothing in the
// installation.
int RunExport(const QStringList& arguments) {
    CommandParser command(QStringLiteral("export NAME FILE [--format ") + formatList(false) +
                              QStringLiteral("] [--name CONVERTER] [--static]"),
                          QStringLiteral("Writes the tables of the code page NAME to FILE, replacing the file as "
                                         "a whole."));
    const QCommandLineOption format(QStringLiteral("format"), formatHelp(false), QStringLiteral("format"));
    const QCommandLineOption converterName(QStringLiteral("name"),
                                           QStringLiteral(".ucm: the converter's name (<code_set_name>); without it the "
                                                          "file's name, as ICU's makeconv expects."),
                                           QStringLiteral("CONVERTER"));
    const QCommandLineOption staticArrays(QStringLiteral("static"),
                                          QStringLiteral("C source named .c: static arrays alone, instead of the "
                                                         "arrays defined with a header beside it (.h) that declares "
                                                         "them."));
    command.parser.addOptions({format, converterName, staticArrays});
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to write."));
    // Exactly two positional arguments are asked for, which is what makes at(0) and at(1) below
    // valid. A status from Parse ends the command at once.
    if (const auto status = command.Parse(arguments, 2, 2))
        return *status;
    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    const std::string path = FileArgument(command.parser.positionalArguments().at(1));
    // Holds the failure status until chosenFormat replaces it with that of the usage error it
    // reports.
    int status = kFailure;
    const auto chosen = chosenFormat(command, format, path, false, status);
    if (!chosen)
        return status;

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("export");
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    std::string error;
    // Without --name the value is an empty string, as the option has no default. Both choices are
    // handed over whatever the format is.
    const exchange::WriteChoices choices{Bytes(command.parser.value(converterName)), command.parser.isSet(staticArrays)};
    if (!exchange::WriteTableFile(path, *chosen, opened->pair, session.Source(opened->position), error, choices)) {
        session.Report(error);
        return kFailure;
    }
    std::printf("%s: written to %s (%s)\n", name.c_str(), path.c_str(), exchange::FormatDescription(*chosen).c_str());
    return kSuccess;
}

// Runs in two stages: the arguments are checked without touching the installation, then
// importUnderLock does the reading and the store within one ChangeAsOne call.
int RunImport(const QStringList& arguments) {
    CommandParser command(QStringLiteral("import NAME FILE [--format ") + formatList(true) +
                              QStringLiteral("] [--array NAME]... [--direction e2a|a2e]"),
                          QStringLiteral("Replaces both tables of the code page NAME with those of FILE and saves "
                                         "them. A file with one table gets the other built from it as GnuCOBOL "
                                         "builds it. A file that is not in its format changes nothing."));
    command.parser.addOption(ReadFormatOption());
    command.parser.addOptions(ArrayOptions());
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to read."));
    if (const auto status = command.Parse(arguments, 2, 2))
        return *status;
    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    const std::string path = FileArgument(command.parser.positionalArguments().at(1));
    int status = kFailure;
    const auto chosen = ChosenReadFormat(command, path, status);
    // ChosenArrays runs only after a format was found, so the status of a first usage error is not
    // overwritten and one error is reported, not two. The single test of arrays covers both steps;
    // past it chosen holds a value as well.
    const auto arrays = chosen ? ChosenArrays(command, status) : std::nullopt;
    if (!arrays)
        return status;

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("import");
    // The reading of the pair, of the file and the store of the new pair are one change of
    // the installation: no other program stores the pair in between.
    status = kFailure;
    // Two outcomes come back. The callback returns nothing, so ChangeAsOne cannot see a failed
    // import; that travels in status. The result in locked tells of the change itself, and its
    // failure takes precedence.
    const installation::Result locked = session.Service().ChangeAsOne([&] {
        status = importUnderLock(session, name, path, *chosen, *arrays);
    });
    if (!locked) {
        session.Report(locked);
        return kFailure;
    }
    return status;
}

} // namespace tool
