/*
 * Compares stat() stamps of the given files whenever QFileSystemWatcher reports something, and
 * emits Changed once a restartable timer has run out. Control goes from noticed(), which renews
 * the watches and compares, through m_quiet to quiet(). m_stamps holds the state last seen, so a
 * report that alters no stamp ends in noticed().
 */
#include "mainwindow/installation_watcher.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// stamps() runs in the initialiser list and reads m_files, so m_files must stay declared before
// m_stamps.
InstallationWatcher::InstallationWatcher(const QStringList& files, QObject* parent)
    : QObject(parent), m_files(files), m_stamps(stamps()) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &InstallationWatcher::quiet);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &InstallationWatcher::noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &InstallationWatcher::noticed);
    arm();
}

QStringList InstallationWatcher::Watched() const { return m_watcher.files() + m_watcher.directories(); }

void InstallationWatcher::arm() {
    QStringList missing;
    const QStringList watched = Watched();
    for (const QString& file : m_files) {
        const QFileInfo info(file);
        for (const QString& path : {info.absoluteFilePath(), info.absolutePath()})
            if (!watched.contains(path) && !missing.contains(path) && QFileInfo::exists(path))
                missing.append(path);
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
}

std::vector<InstallationWatcher::Stamp> InstallationWatcher::stamps() const {
    std::vector<Stamp> result;
    for (const QString& file : m_files) {
        struct stat st {};
        // A failed stat gives zeros, so a file that appears or vanishes differs from its last
        // stamp.
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            result.push_back({0, 0, 0, 0});
        else
            result.push_back({static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
                              static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)});
    }
    return result;
}

void InstallationWatcher::noticed() {
    // A file replaced by a rename is a new file: its watch went with the old one.
    arm();
    std::vector<Stamp> now = stamps();
    if (now == m_stamps)
        return;
    m_stamps = std::move(now);
    // start() on a running timer begins the interval again: changes at 0 and 200 ms give one
    // signal at about 450 ms.
    m_quiet.start();
}

void InstallationWatcher::quiet() {
    if (QApplication::activeModalWidget()) {
        m_quiet.start();
        return;
    }
    Q_EMIT Changed();
}
