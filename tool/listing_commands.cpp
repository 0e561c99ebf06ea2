// list and show: the code pages of the installation, and one table as the editor's grid.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/table_differences.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace tool {

// Gathers the names in the tables store first, then walks the code pages once for JSON or twice
// for the aligned text. Both forms show the same four facts.
int RunList(const QStringList& arguments) {
    CommandParser command(QStringLiteral("list [--json]"),
                          QStringLiteral("Lists the code pages of the installation: number, display name, repository "
                                         "name, and whether the tables store holds its pair."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write the list as JSON."));
    command.parser.addOption(json);
    if (const auto status = command.Parse(arguments, 0, 0))
        return *status;
    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("list");
    // A store that cannot be read fails the listing: every code page would otherwise list
    // as not stored.
    std::vector<std::string> stored;
    // Each problem is reported on its own, and the return comes before anything is printed, so a
    // reader of the JSON gets no partial list.
    if (const installation::Result read = session.Service().StoredRepositories(stored); !read) {
        for (const installation::Problem& problem : read.problems)
            session.Report(problem.detail);
        return kFailure;
    }
    // The binary search relies on stored being in ascending order; in an unsorted list, names that
    // are there could be missed. The repository name must match exactly, including case.
    const auto isStored = [&](const installation::CodePageEntry& entry) {
        return std::binary_search(stored.begin(), stored.end(), entry.repository);
    };
    const std::vector<installation::CodePageEntry>& codePages = session.CodePages();

    if (command.parser.isSet(json)) {
        QJsonArray pages;
        // The number is the place in the list, counted from 1 by the increment before use, and not
        // the host code page number. The text form below counts the same way.
        int position = 0;
        for (const installation::CodePageEntry& entry : codePages)
            pages.append(QJsonObject{{"number", ++position},
                                     {"displayName", Text(entry.displayName)},
                                     {"repository", Text(entry.repository)},
                                     {"stored", isStored(entry)}});
        PrintJson(QJsonDocument(QJsonObject{{"codePages", pages}}));
        return kSuccess;
    }
    // A first pass finds the widest name and repository so that the columns line up. Both size and
    // the printf padding count bytes: with names of 5 and 16 bytes, the shorter is filled up to
    // 16. An empty list prints nothing.
    int nameWidth = 0;
    int repositoryWidth = 0;
    for (const installation::CodePageEntry& entry : codePages) {
        nameWidth = std::max(nameWidth, static_cast<int>(entry.displayName.size()));
        repositoryWidth = std::max(repositoryWidth, static_cast<int>(entry.repository.size()));
    }
    int position = 0;
    for (const installation::CodePageEntry& entry : codePages)
        std::printf("%3d  %-*s  %-*s  %s\n", ++position, nameWidth, entry.displayName.c_str(), repositoryWidth,
                    entry.repository.c_str(), isStored(entry) ? "stored" : "not stored");
    return kSuccess;
}

// Prints one half of the pair. The direction is checked before the session starts, so a wrong word
// is a usage error even where the installation cannot be opened.
int RunShow(const QStringList& arguments) {
    CommandParser command(QStringLiteral("show NAME [--direction e2a|a2e]"),
                          QStringLiteral("Shows one table of the code page NAME (its display name, such as "
                                         "\"US English (37)\") as the editor's 16 x 16 grid: the row gives the "
                                         "high digit of the code, the column the low digit."));
    // The last argument is the default, so value gives "e2a" when the option is absent and the
    // check below needs no case for it.
    const QCommandLineOption direction(QStringLiteral("direction"),
                                       QStringLiteral("e2a (EBCDIC to ANSI, the default) or a2e (ANSI to EBCDIC)."),
                                       QStringLiteral("direction"), QStringLiteral("e2a"));
    command.parser.addOption(direction);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    const QString which = command.parser.value(direction);
    if (which != QLatin1String("e2a") && which != QLatin1String("a2e"))
        return command.UsageError("--direction is \"" + Bytes(which) + "\"; expected e2a or a2e");

    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("show");
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    const bool ebcdicToAnsi = which == QLatin1String("e2a");
    const standards::TableDirection shown =
        ebcdicToAnsi ? standards::TableDirection::EbcdicToAnsi : standards::TableDirection::AnsiToEbcdic;

    std::printf("%s: %s\n\n    ", name.c_str(),
                LoadString(ebcdicToAnsi ? res::IDS_DIRECTION_EBCDIC_TO_ANSI : res::IDS_DIRECTION_ANSI_TO_EBCDIC).c_str());
    // The four spaces printed before this loop match the width of the row label "C_  ", and each
    // heading is three characters wide like the cells " %02X", which keeps the digits above their
    // columns.
    for (int column = 0; column < 16; ++column)
        std::printf(" _%X", column);
    std::printf("\n");
    // Row and column are the two hexadecimal digits of the code: row C and column 1 give 12 * 16 +
    // 1 = 193, which is C1. PairIndex turns the direction and that code into the index within the
    // pair, which holds both tables.
    for (int row = 0; row < 16; ++row) {
        std::printf("%X_  ", row);
        for (int column = 0; column < 16; ++column)
            std::printf(" %02X", opened->pair[standards::PairIndex(shown, row * 16 + column)]);
        std::printf("\n");
    }
    return kSuccess;
}

} // namespace tool
