#pragma once
// The commands of cartela-tool. Each takes its own arguments (without the program and the
// command name) and returns the exit status.

#include "exchange/table_file.h"

#include <QCommandLineOption>
#include <QStringList>

#include <optional>

namespace tool {

int RunList(const QStringList& arguments);
int RunShow(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunImport(const QStringList& arguments);
int RunCheck(const QStringList& arguments);
int RunDiff(const QStringList& arguments);
int RunNew(const QStringList& arguments);
int RunDelete(const QStringList& arguments);
int RunConvert(const QStringList& arguments);

struct CommandParser;

/// What the commands that read a table file share: --format among the readable formats,
/// and --array / --direction for C source.
QCommandLineOption ReadFormatOption();
QList<QCommandLineOption> ArrayOptions();
/// The format of --format or of the file name; nullopt, with `status`, after a usage error.
std::optional<exchange::TableFormat> ChosenReadFormat(CommandParser& command, const std::string& path, int& status);
/// The arrays of --array and --direction; nullopt, with `status`, after a usage error.
std::optional<exchange::CSourceChoice> ChosenArrays(CommandParser& command, int& status);
int RunChart(const QStringList& arguments);
int RunSet(const QStringList& arguments);

} // namespace tool
