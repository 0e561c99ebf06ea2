// export and import: a code page's pair to and from the table file formats, as the window's
// File > Export Tables and Import Tables write and read them.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "exchange/table_file.h"
#include "exchange/table_pair.h"
#include "installation/installation_lock.h"

#include <cstdio>

namespace tool {

namespace {

QString formatList() {
    QStringList names;
    for (exchange::TableFormat format : exchange::AllFormats())
        names << QString::fromStdString(exchange::FormatName(format));
    return names.join(QLatin1Char('|'));
}

QString formatHelp() {
    QString help = QStringLiteral("The file's format; without it, the file name's extension tells:");
    for (exchange::TableFormat format : exchange::AllFormats())
        help += QStringLiteral(" %1 (%2, .%3)")
                    .arg(QString::fromStdString(exchange::FormatName(format)),
                         QString::fromStdString(exchange::FormatDescription(format)),
                         QString::fromStdString(exchange::FormatExtension(format)));
    return help + QLatin1Char('.');
}

// The format of --format, else of the file's extension; nullopt after a usage error.
std::optional<exchange::TableFormat> chosenFormat(CommandParser& command, const QCommandLineOption& option,
                                                  const std::string& path, int& status) {
    if (command.parser.isSet(option)) {
        const std::string name = Bytes(command.parser.value(option));
        if (const auto format = exchange::FormatFromName(name))
            return format;
        status = command.UsageError("--format is \"" + name + "\"; expected " + Bytes(formatList()));
        return std::nullopt;
    }
    if (const auto format = exchange::FormatFromFileName(path))
        return format;
    status = command.UsageError(path + ": the extension tells no format; give --format " + Bytes(formatList()));
    return std::nullopt;
}

} // namespace

int RunExport(const QStringList& arguments) {
    CommandParser command(QStringLiteral("export NAME FILE [--format ") + formatList() + QLatin1Char(']'),
                          QStringLiteral("Writes the tables of the code page NAME to FILE, replacing the file as "
                                         "a whole."));
    const QCommandLineOption format(QStringLiteral("format"), formatHelp(), QStringLiteral("format"));
    command.parser.addOption(format);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to write."));
    if (const auto status = command.Parse(arguments, 2, 2))
        return *status;
    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    const std::string path = FileArgument(command.parser.positionalArguments().at(1));
    int status = kFailure;
    const auto chosen = chosenFormat(command, format, path, status);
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
    if (!exchange::WriteTableFile(path, *chosen, opened->pair, session.Source(opened->position), error)) {
        session.Report(error);
        return kFailure;
    }
    std::printf("%s: written to %s (%s)\n", name.c_str(), path.c_str(), exchange::FormatDescription(*chosen).c_str());
    return kSuccess;
}

int RunImport(const QStringList& arguments) {
    CommandParser command(QStringLiteral("import NAME FILE [--format ttbl|ucm|bin]"),
                          QStringLiteral("Replaces both tables of the code page NAME with those of FILE and saves "
                                         "them. A file with one table (256 bytes) gets its inverse as the other. "
                                         "A file that is not in its format changes nothing."));
    const QCommandLineOption format(QStringLiteral("format"), formatHelp(), QStringLiteral("format"));
    command.parser.addOption(format);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to read."));
    if (const auto status = command.Parse(arguments, 2, 2))
        return *status;
    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    const std::string path = FileArgument(command.parser.positionalArguments().at(1));
    int status = kFailure;
    const auto chosen = chosenFormat(command, format, path, status);
    if (!chosen)
        return status;
    if (!exchange::CanRead(*chosen))
        return command.UsageError(path + ": " + exchange::FormatDescription(*chosen) + " is written only, never read");

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("import");
    // The reading of the pair, of the file and the store of the new pair are one change of
    // the installation: no other program stores the pair in between.
    InstallationLock lock(session.Service().GetSettings().relationsPath.c_str(), InstallationLock::Mode::Exclusive);
    if (!lock.Taken()) {
        session.Report(lock.Outcome());
        return kFailure;
    }
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    exchange::TablePair pair{};
    std::string error;
    if (!exchange::ReadTableFile(path, *chosen, session.Source(opened->position), pair, error)) {
        session.Report(error);
        return kFailure;
    }
    const int changed = exchange::CountChangedEntries(opened->pair, pair);
    session.SetContext("import: " + name);
    if (const installation::Result stored = session.Service().StorePair(opened->repository, pair); !stored) {
        session.Report(stored);
        return kFailure;
    }
    std::printf("%s: %d of 512 entries changed, saved\n", name.c_str(), changed);
    return kSuccess;
}

} // namespace tool
