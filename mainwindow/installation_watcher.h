#pragma once
// Tells when another program may have changed the installation: the relations file, the
// tables store, or the folders they are in. The relations file is replaced by a rename, which
// ends a watch on the file itself, and the store writes files beside itself; so the folders
// are watched too and the file watches made again after every change. What counts is a
// change of the files themselves (another file, size or time of change): a folder also tells
// of files beside them, and reading the store may touch its journal. Changes come in bursts:
// one signal follows each burst, and none while a modal window is up, so that no one
// follows the installation in the middle of a dialog or a message.

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <vector>

class InstallationWatcher : public QObject {
    Q_OBJECT
public:
    /// How long the files stay unchanged before the signal.
    static constexpr int kQuietMs = 250;

    /// Watches `files` (paths that need not exist yet) and their folders.
    InstallationWatcher(const QStringList& files, QObject* parent);

    /// The paths watched now, files and folders.
    QStringList Watched() const;

Q_SIGNALS:
    /// Something in the watched files or folders changed, and has been quiet since.
    void Changed();

private:
    void arm();
    void noticed();
    void quiet();
    /// File number, size and time of change of each file; zeros for a missing one.
    using Stamp = std::array<long long, 4>;
    std::vector<Stamp> stamps() const;

    QStringList m_files;
    std::vector<Stamp> m_stamps;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};
