#include "platform/atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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

bool CreateFileAtomically(const std::string& path, std::string_view data, std::string& error) {
    const auto fail = [&](const std::string& where, int code) {
        error = where + ": " + std::strerror(code);
        return false;
    };
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string temporary = folder + ".new-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(path, errno);
    const char* next = data.data();
    std::size_t left = data.size();
    int code = 0;
    while (left > 0 && code == 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno != EINTR)
            code = errno;
        else if (n > 0) {
            next += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    // Unlike a rename, a link never takes the place of what is there.
    if (code == 0 && ::link(temporary.c_str(), path.c_str()) != 0)
        code = errno;
    ::unlink(temporary.c_str());
    if (code != 0)
        return fail(path, code);
    syncFolder(QFile::decodeName(QByteArray::fromStdString(path)));
    return true;
}
