// list and show: the code pages of the installation, and one table as the editor's grid.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "ibind/ibind.h"
#include "resources/resource_ids.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace tool {

namespace {

// The display names the code-page component lists: those whose pair the store holds, so
// the ones the editor can open. None, with the reason in `error`, when the store or the
// relations file cannot be read: every code page would otherwise list as not stored.
std::optional<std::set<std::string>> storedNames(const PCCartelaDoc& document, std::string& error) {
    IBindInterface* component = Bind_QueryInterface("CXltCodePage");
    auto* codePages = dynamic_cast<CXltCodePage*>(component);
    if (!codePages) {
        error = "the code page component is not available";
        return std::nullopt;
    }
    std::set<std::string> names;
    std::string holder;
    // Rewind gives 0 on success. A failure is remembered instead of returned at once, so that both
    // outcomes pass the release of the component below.
    const bool read = codePages->Rewind() == 0;
    if (read) {
        codePages->BeginNames(holder);
        for (int i = 0; i <= document.CodePageCount(); ++i) {
            codePages->EntryName(holder);
            names.insert(holder);
            codePages->NextEntry();
        }
    } else {
        // Taken while the component is still held, since the release below ends its use.
        error = codePages->LastError();
    }
    Bind_ReleaseInterface(component, component->ReleaseToken());
    if (!read)
        return std::nullopt;
    return names;
}

} // namespace

// Reads the stored names first and prints no entry until that has succeeded, so a store that
// cannot be read leaves no half list on standard output. Positions run from 1 to CodePageCount
// inclusive, and a page counts as stored when its exact display name is in the set.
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
    const PCCartelaDoc& document = session.Document();
    std::string error;
    const std::optional<std::set<std::string>> listed = storedNames(document, error);
    if (!listed) {
        session.Report(error);
        return kFailure;
    }
    const std::set<std::string>& stored = *listed;

    if (command.parser.isSet(json)) {
        QJsonArray pages;
        for (int position = 1; position <= document.CodePageCount(); ++position) {
            const std::string name = document.CodePageNameAt(position);
            // The names are bytes in the local encoding while JSON text is Unicode, so they go
            // through Text.
            pages.append(QJsonObject{{"number", position},
                                     {"displayName", Text(name)},
                                     {"repository", Text(document.RepositoryNameAt(position))},
                                     {"stored", stored.count(name) > 0}});
        }
        PrintJson(QJsonDocument(QJsonObject{{"codePages", pages}}));
        return kSuccess;
    }
    // A first pass finds the widest entry of each column and the second pads to it: with names of
    // 15 and 9 bytes, nameWidth is 15 and the shorter one gets 6 blanks. size() and printf's field
    // width both count bytes, so they agree; the width must be an int, hence the casts.
    int nameWidth = 0;
    int repositoryWidth = 0;
    for (int position = 1; position <= document.CodePageCount(); ++position) {
        nameWidth = std::max(nameWidth, static_cast<int>(document.CodePageNameAt(position).size()));
        repositoryWidth = std::max(repositoryWidth, static_cast<int>(document.RepositoryNameAt(position).size()));
    }
    for (int position = 1; position <= document.CodePageCount(); ++position) {
        const std::string name = document.CodePageNameAt(position);
        std::printf("%3d  %-*s  %-*s  %s\n", position, nameWidth, name.c_str(), repositoryWidth,
                    document.RepositoryNameAt(position).c_str(), stored.count(name) ? "stored" : "not stored");
    }
    return kSuccess;
}

// Checks the direction, opens the page, switches the document to that direction and then prints
// what the document shows. Label and entries thus come from the same state of the document.
int RunShow(const QStringList& arguments) {
    CommandParser command(QStringLiteral("show NAME [--direction e2a|a2e]"),
                          QStringLiteral("Shows one table of the code page NAME (its display name, such as "
                                         "\"US English (37)\") as the editor's 16 x 16 grid: the row gives the "
                                         "high digit of the code, the column the low digit."));
    const QCommandLineOption direction(QStringLiteral("direction"),
                                       QStringLiteral("e2a (EBCDIC to ANSI, the default) or a2e (ANSI to EBCDIC)."),
                                       QStringLiteral("direction"), QStringLiteral("e2a"));
    command.parser.addOption(direction);
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    if (const auto status = command.Parse(arguments, 1, 1))
        return *status;
    const QString which = command.parser.value(direction);
    // The option's default makes `which` e2a when none is given. The comparison is exact, so E2A
    // is refused, and it happens before the session starts.
    if (which != QLatin1String("e2a") && which != QLatin1String("a2e"))
        return command.UsageError("--direction is \"" + Bytes(which) + "\"; expected e2a or a2e");

    const std::string name = Bytes(command.parser.positionalArguments().at(0));
    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("show");
    if (!session.Open(name))
        return kFailure;
    PCCartelaDoc& document = session.Document();
    // Must come before the printing: DirectionLabel and ShownEntry are given no direction and
    // answer for the one set here.
    document.OnCommand(which == QLatin1String("e2a") ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);

    // The four blanks that end this text stand over the row label, which is also four characters
    // wide (digit, underscore, two blanks). Column heads and entries are three wide each, so they
    // line up.
    std::printf("%s: %s\n\n    ", name.c_str(), document.DirectionLabel().c_str());
    for (int column = 0; column < 16; ++column)
        std::printf(" _%X", column);
    std::printf("\n");
    for (int row = 0; row < 16; ++row) {
        std::printf("%X_  ", row);
        // Row and column are the two hex digits of the code: row C and column 1 give 12 * 16 + 1 =
        // 193, which is C1. The two loops cover 0 to 255.
        for (int column = 0; column < 16; ++column)
            std::printf(" %02X", document.ShownEntry(row * 16 + column));
        std::printf("\n");
    }
    return kSuccess;
}

} // namespace tool
