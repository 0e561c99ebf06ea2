#pragma once
// Whole-file replacement that never leaves a half-written file behind.

#include <string>
#include <string_view>

/// Replaces the file at `path` with `data`: written to a temporary file in the same folder,
/// synced, then renamed over the old one, so readers and a crash see the old or the new file
/// whole. An existing file keeps its mode, and its owner and group where allowed. A symbolic
/// link of the writing user's own is followed to the file it leads to; one of another user is
/// never followed (in a folder where anyone may make files it could lead to any file of the
/// writer's), and the write is then refused. False, with `reason` saying why (the path not
/// included), when the data did not reach the disk; the old file is then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string& reason);

/// The same replacement for data that come in pieces (a stream converted block by block):
/// the pieces go to the temporary file, and Commit() syncs it and renames it over `path`.
/// Until then the file at `path` is untouched, and a writer dropped without a Commit()
/// removes its temporary file, so a failed or broken-off write leaves nothing behind.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Makes the temporary file for `path`, as WriteFileAtomically would. False, with
    /// `reason` (the path not included), when it cannot be made or the file may not be written.
    bool Open(const std::string& path, std::string& reason);
    /// Appends `data`; false, with `reason`, when they could not be written.
    bool Write(std::string_view data, std::string& reason);
    /// Syncs the data and puts the file in place of `path`; false, with `reason`, when that
    /// failed, the old file then unchanged and the temporary file gone.
    bool Commit(std::string& reason);
    /// Removes the temporary file; the file at `path` stays as it was.
    void Discard();
    /// The file that the rename replaces: `path`, or the file that the user's own links lead to.
    const std::string& Target() const { return m_target; }

private:
    int m_fd = -1;
    std::string m_target;
    std::string m_temporary;
};
/// Makes a new file at `path` holding `data`, whole or not at all, and never in place of
/// anything: the data go to a temporary file in the same folder, are synced, and the file is
/// then linked under `path`, which fails when anything is there already. False, with
/// `error` naming the path and the reason, when the file was not made; nothing is then left.
/// The new file is readable and writable by its owner only.
bool CreateFileAtomically(const std::string& path, std::string_view data, std::string& error);
