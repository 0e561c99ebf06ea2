#pragma once
// Files the program reads by their path are read only when they are regular files: a FIFO
// at the path would stop the program in open() until someone writes to it, a device such as
// /dev/zero would feed it without end, and a folder or socket is no file to read.

#include <string>

class QFile;

enum class FileCheck {
    Regular,  ///< a regular file (a symbolic link to one included)
    Missing,  ///< nothing at the path
    Refused,  ///< anything else: a folder, a FIFO, a device, a socket, a link to nothing, no access
};

/// What is at `path`, without opening it; for anything but a regular file `reason` says
/// what it is ("no such file", "a FIFO (named pipe), not a regular file", ...).
FileCheck CheckRegularFile(const std::string& path, std::string& reason);

/// The same for the name itself, never following it: a symbolic link at `path`, whatever it
/// leads to, is Refused ("a symbolic link, not a regular file").
FileCheck CheckFileItself(const std::string& path, std::string& reason);

/// "path: reason" when `path` exists but is no regular file (or cannot be looked at);
/// empty for a regular file and for a missing one.
std::string RegularFileProblem(const std::string& path);

struct OpenedFile {
    int fd = -1;  ///< open for reading (blocking reads) when `check` is Regular; the caller closes it
    FileCheck check = FileCheck::Missing;
    std::string reason;  ///< as CheckRegularFile gives it
};

/// Opens `path` for reading when it is a regular file. Never waits: the open itself does not
/// block, and the kind is checked again on what was opened, so a file swapped in between is
/// refused too.
OpenedFile OpenRegularFile(const std::string& path);

/// The same for a QFile: opens `file` (named by its fileName()) read-only when it is a
/// regular file (Regular); otherwise says why in `reason`, the file closed.
FileCheck OpenRegularFile(QFile& file, std::string& reason);
