// cartela-tool: the command line over the core. It works on the installation the editor
// uses (the same registry hives, relations file and tables store) through the installation
// service, with the editor's rules for what it writes.

#include "tool/command_line.h"
#include "tool/commands.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* summary;
};

const Command kCommands[] = {
    {"list", tool::RunList, "the code pages: number, display name, repository name, stored?"},
    {"show", tool::RunShow, "one table of a code page as the 16 x 16 grid"},
    {"export", tool::RunExport, "write a code page's tables to a file (ttbl, ucm, bin, c)"},
    {"import", tool::RunImport, "replace a code page's tables with a file's, and save them"},
    {"check", tool::RunCheck, "round-trip faults of one or every code page (exit 1 when any)"},
    {"diff", tool::RunDiff, "where a code page differs from its standard or another (exit 1 when it does)"},
    {"new", tool::RunNew, "create a code page as a copy of another or from a standard definition"},
    {"delete", tool::RunDelete, "delete a code page and its tables"},
    {"convert", tool::RunConvert, "data through a code page's tables, or its round trip (exit 1 when a code is lost)"},
    {"chart", tool::RunChart, "draw a table as a code chart (PDF or SVG)"},
    {"set", tool::RunSet, "change a code page's name, number, base character set or standard definition"},
};

void printUsage(std::FILE* out) {
    std::fprintf(out, "Usage: cartela-tool [-C FOLDER] COMMAND [ARGUMENTS] [--help]\n\n"
                      "Works on the code pages of the installation that the editor uses, with its\n"
                      "settings. Run it where the editor runs (the folder of the interface configuration\n"
                      "cartela.ini), or give that folder with -C.\n\nCommands:\n");
    for (const Command& command : kCommands)
        std::fprintf(out, "  %-8s %s\n", command.name, command.summary);
    std::fprintf(out, "\nExit status: 0 success, 1 a finding (check, diff), 2 a usage error or a failure.\n"
                      "cartela-tool COMMAND --help describes a command.\n");
}

} // namespace

int main(int argc, char** argv) {
    // A write past the file size limit (ulimit -f) would kill the program with SIGXFSZ and no
    // word; ignored, the write fails with EFBIG and is reported, naming the file, as any other.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the code chart draws, and it needs fonts: a screenless GUI application for it, a
    // core application for every other command.
    const int commandAt = argc > 2 && std::strcmp(argv[1], "-C") == 0 ? 3 : 1;
    const bool draws = commandAt < argc && std::strcmp(argv[commandAt], "chart") == 0;
    if (draws) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's notes (a missing runtime folder, fonts) are no concern of the
        // user's: the tool reports what went wrong itself.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "cartela-tool: %s\n", text.toLocal8Bit().constData());
        });
    }
    std::unique_ptr<QCoreApplication> application =
        draws ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartela-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTELA_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        printUsage(stderr);
        return tool::kFailure;
    }
    if (arguments.size() >= 2 && arguments.front() == QLatin1String("-C")) {
        arguments.removeFirst();
        tool::SetStartFolder(arguments.takeFirst());
    }
    if (arguments.isEmpty()) {
        printUsage(stderr);
        return tool::kFailure;
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printUsage(stdout);
        return tool::kSuccess;
    }
    if (name == QLatin1String("--version")) {
        std::printf("cartela-tool %s\n", CARTELA_VERSION);
        return tool::kSuccess;
    }
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name))
            return command.run(arguments);
    std::fprintf(stderr, "cartela-tool: \"%s\" is no command\n\n", name.toLocal8Bit().constData());
    printUsage(stderr);
    return tool::kFailure;
}
