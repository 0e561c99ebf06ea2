/*
 * Picks a folder for the single-instance socket and judges by file owner, mode bits and peer
 * credentials whether a folder, a socket file or a connected process belongs to the effective
 * user. Folder() tries its candidates in order and puts each existing one through isOwnFolder
 * before returning it. InstallationKey() supplies a short hash for the channel's name, and the two
 * socket checks work without shared state.
 */
#include "app/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace instance_channel {

namespace {

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

/// Whether `folder` (not followed if a link) is a folder of this user that no one else may
/// write to; otherwise why not.
bool isOwnFolder(const QString& folder, std::string& problem) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        problem = local(folder) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = local(folder) + ": not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        problem = local(folder) + ": belongs to another user (" + std::to_string(st.st_uid) + ")";
        return false;
    }
    // Reading by others is allowed, writing is not: mode 0755 passes, while 0775 & 0022 leaves
    // 0020 and fails.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        problem = local(folder) + ": others may write to it";
        return false;
    }
    return true;
}

} // namespace

// An empty result is the only sign of failure: `problem` may still hold the runtime folder's
// refusal when a later candidate is returned.
QString Folder(const QString& runtimeFolder, const QString& fallbackParent, const QString& fallbackName,
               const QString& pointer, std::string& problem) {
    problem.clear();
    if (!runtimeFolder.isEmpty() && isOwnFolder(runtimeFolder, problem))
        return runtimeFolder;
    const QString folder = fallbackParent + QLatin1Char('/') + fallbackName;
    // Made here, so that it is ours; one that is there already must prove it.
    std::string named;
    // EEXIST is no failure here, since the existing name goes on to the ownership check; any other
    // error is kept in `named` and the private folder is tried next.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        named = local(folder) + ": " + std::strerror(errno);
    else if (isOwnFolder(folder, named))
        return folder;

    // The link that names the private folder lives where only the user may write.
    const QString pointerFolder = QFileInfo(pointer).path();
    QDir().mkpath(QFileInfo(pointerFolder).path());
    ::mkdir(QFile::encodeName(pointerFolder).constData(), 0700);
    if (!isOwnFolder(pointerFolder, problem)) {
        problem = named + "; " + problem;
        return {};
    }
    const QByteArray link = QFile::encodeName(pointer);
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the length bounds the name; a result that fills the
    // buffer may be cut short and is not used.
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length > 0 && length < static_cast<ssize_t>(sizeof target)) {
        const QString earlier = QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)));
        std::string unused;
        // The link's target is checked anew at each start, because the folder may have been
        // removed since; then a new one is made.
        if (isOwnFolder(earlier, unused))
            return earlier;
    }
    const QByteArray pattern = QFile::encodeName(folder) + "-XXXXXX";
    QByteArray made = pattern;
    // mkdtemp fills in the X's in place and makes the folder with mode 0700; `pattern` keeps the
    // unfilled name for the message.
    if (!::mkdtemp(made.data())) {
        problem = named + "; " + pattern.toStdString() + ": " + std::strerror(errno);
        return {};
    }
    // Replaced whole, so that a start at the same moment reads the old name or the new one.
    const QByteArray next = link + ".new";
    ::unlink(next.constData());
    if (::symlink(made.constData(), next.constData()) != 0 || ::rename(next.constData(), link.constData()) != 0) {
        problem = named + "; " + link.toStdString() + ": " + std::strerror(errno);
        ::unlink(next.constData());
        ::rmdir(made.constData());
        return {};
    }
    return QFile::decodeName(made);
}

QString InstallationKey(const QString& userConfigFolder, const QString& machineConfigFolder) {
    const auto resolved = [](const QString& folder) {
        const QFileInfo info(folder);
        // canonicalFilePath is empty for a folder that does not exist, so the cleaned absolute
        // path stands in.
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    // The zero byte, which no path can contain, keeps the pairs "a", "bc" and "ab", "c" from
    // hashing alike.
    const QByteArray folders = QFile::encodeName(resolved(userConfigFolder)) + '\0' +
                               QFile::encodeName(resolved(machineConfigFolder));
    return QString::fromLatin1(QCryptographicHash::hash(folders, QCryptographicHash::Sha256).toHex().left(16));
}

bool PeerIsOwnUser(qintptr descriptor) {
    ucred peer {};
    socklen_t length = sizeof peer;
    // The kernel supplies these credentials, so the peer cannot simply claim a user.
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == ::geteuid();
}

bool SocketIsOwn(const QString& path) {
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link to a socket is refused.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid();
}

} // namespace instance_channel
