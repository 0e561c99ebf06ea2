// chart: the code chart of one table of a code page, as File > Export Code Chart writes it.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "chart/code_chart_files.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <algorithm>

#include <cstdio>

namespace tool {

// Checks the command line first, then opens the named code page in a tool session, copies one of
// its two tables into a chart source, and draws and writes the chart. Wrong usage is answered
// before the session starts; a failure after that returns kFailure. The summary line is printed
// only once the chart has been written.
int RunChart(const QStringList& arguments) {
    CommandParser command(QStringLiteral("chart NAME FILE.pdf|FILE.svg [--direction e2a|a2e]"),
                          QStringLiteral("Draws one table of the code page NAME as a 16 x 16 code chart, the "
                                         "entries in hex with their characters and the differences from the "
                                         "standard marked, and writes it to FILE as a PDF page (A4) or an SVG "
                                         "drawing, as the file name's extension says."));
    const QCommandLineOption direction(QStringLiteral("direction"),
                                       QStringLiteral("e2a (EBCDIC to ANSI, the default) or a2e (ANSI to EBCDIC)."),
                                       QStringLiteral("direction"), QStringLiteral("e2a"));
    command.parser.addOption(direction);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to write (.pdf or .svg)."));
    // A status from Parse ends the command here; the at(0) and at(1) calls below need both
    // positional arguments to be present.
    if (const auto status = command.Parse(arguments, 2, 2))
        return *status;
    const QString which = command.parser.value(direction);
    // The match is case-sensitive, so "E2A" is refused. Past this check, anything other than e2a
    // must be a2e, which lets the code below test for e2a alone.
    if (which != QLatin1String("e2a") && which != QLatin1String("a2e"))
        return command.UsageError("--direction is \"" + Bytes(which) + "\"; expected e2a or a2e");
    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    const std::string path = FileArgument(command.parser.positionalArguments().at(1));
    const std::optional<chart::ChartFileFormat> format = chart::ChartFormatFromFileName(path);
    if (!format)
        return command.UsageError(path + ": the file name must end in .pdf or .svg");

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("chart");
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    chart::ChartSource source;
    // This is a pointer into the session, so the session has to outlive the source; declaring it
    // earlier ensures that.
    source.installation = &session.Service();
    source.position = opened->position;
    source.ebcdicToAnsi = which == QLatin1String("e2a");
    // The pair holds both tables in one sequence: e2a copies kTableBytes from offset 0, a2e the
    // same number from kAnsiToEbcdicOffset.
    const int offset = source.ebcdicToAnsi ? 0 : standards::kAnsiToEbcdicOffset;
    std::copy_n(opened->pair.begin() + offset, kTableBytes, source.table.begin());
    source.displayName = name;
    source.directionLabel =
        LoadString(source.ebcdicToAnsi ? res::IDS_DIRECTION_EBCDIC_TO_ANSI : res::IDS_DIRECTION_ANSI_TO_EBCDIC);
    const chart::CodeChart drawn = chart::MakeCodeChart(source, QDate::currentDate());
    const installation::Result written = chart::WriteCodeChart(drawn, path, *format);
    if (!written) {
        for (const installation::Problem& problem : written.problems)
            session.Report(problem.detail);
        return kFailure;
    }
    // Differences do not affect the exit status: a count of 1 prints "1 entry differs", 0 prints
    // "0 entries differ", and both return kSuccess.
    std::printf("%s: code chart written to %s (%d %s from the standard)\n", name.c_str(), path.c_str(),
                drawn.differences, drawn.differences == 1 ? "entry differs" : "entries differ");
    return kSuccess;
}

} // namespace tool
