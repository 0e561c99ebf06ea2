#include "platform/atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Makes the rename itself durable.
void syncFolder(const QString& fileName) {
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).canonicalPath());
    if (folder.isEmpty())
        return;
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data) {
    if (path.empty())
        return false;
    const QString fileName =
        QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // QSaveFile writes a temporary file beside the target, keeps the target's mode, syncs the
    // data and renames; it follows a symbolic link to the file it names.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (existed) {
        // Only root may hand the file back to its owner; the group a member may keep. The mode
        // goes last, since a change of owner clears set-id bits.
        if (::fchown(file.handle(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(file.handle(), static_cast<uid_t>(-1), old.st_gid);
        (void)::fchmod(file.handle(), old.st_mode & 07777);
    }
    const auto size = static_cast<qint64>(data.size());
    if (file.write(data.data(), size) != size || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    syncFolder(fileName);
    return true;
}
