#pragma once
// What the commands of cartela-tool share: exit statuses, option parsing with help, and the
// texts of codes and directions.

#include "tool/tool_session.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QStringList>

#include <optional>
#include <string>

namespace tool {

inline constexpr int kSuccess = 0;
inline constexpr int kFinding = 1;  // check found faults, diff found differences
inline constexpr int kFailure = 2;  // a usage error or an operation that did not go through

/// A command's parser: its synopsis and description for --help.
struct CommandParser {
    /// `synopsis` follows "cartela-tool " on the usage line.
    CommandParser(const QString& synopsis, const QString& description);
    /// Parses `arguments` (the command's own, without the program and the command).
    /// Returns an exit status when the run ends here: kSuccess after --help was printed,
    /// kFailure after a usage error was written; nullopt when the command goes on. The
    /// positional arguments must be between `least` and `most` in number.
    std::optional<int> Parse(const QStringList& arguments, int least, int most);
    /// Writes a usage error and the synopsis on standard error; kFailure.
    int UsageError(const std::string& text) const;
    /// The usage line and what --help shows.
    QString UsageLine() const;
    QString HelpText() const;

    QCommandLineParser parser;
    QString command;
    QString synopsis;
};

/// The folder given with -C: the installation's, where the editor runs, for the interface
/// configuration ".\\cartela.ini". The session moves there as it starts.
void SetStartFolder(const QString& folder);
const QString& StartFolder();

/// A FILE argument as an absolute path, so that it keeps naming what the user meant
/// after the move to the start folder.
std::string FileArgument(const QString& argument);

/// Names and texts are bytes in the local 8-bit encoding.
std::string Bytes(const QString& text);
QString Text(const std::string& bytes);

/// "e2a" or "a2e".
const char* DirectionName(bool ebcdicToAnsi);

/// Writes `document` to standard output, indented.
void PrintJson(const QJsonDocument& document);

} // namespace tool
