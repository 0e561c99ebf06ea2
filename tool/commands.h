#pragma once
// The commands of cartela-tool. Each takes its own arguments (without the program and the
// command name) and returns the exit status.

#include <QStringList>

namespace tool {

int RunList(const QStringList& arguments);
int RunShow(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunImport(const QStringList& arguments);
int RunCheck(const QStringList& arguments);
int RunDiff(const QStringList& arguments);
int RunNew(const QStringList& arguments);
int RunDelete(const QStringList& arguments);
int RunSet(const QStringList& arguments);

} // namespace tool
