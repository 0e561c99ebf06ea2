#pragma once
// Runs cartela-tool as a user's shell would: its exit status and what it wrote.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

struct ToolProcess {
    /// The exit code; -1 when the tool crashed or did not end in time.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs `tool` with `arguments` and `input` on its standard input, in `folder` when given;
/// `fileSizeLimit` > 0 limits the size of the files it may write (ulimit -f).
inline ToolProcess RunToolProcess(const QString& tool, const QStringList& arguments, const QByteArray& input = {},
                                  rlim_t fileSizeLimit = 0, const QString& folder = QString()) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] {
            const struct rlimit limit {fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(tool, arguments);
    ToolProcess run;
    if (!process.waitForStarted(60000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
