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
/// Makes a new file at `path` holding `data`, whole or not at all, and never in place of
/// anything: the data go to a temporary file in the same folder, are synced, and the file is
/// then linked under `path`, which fails when anything is there already. False, with
/// `error` naming the path and the reason, when the file was not made; nothing is then left.
/// The new file is readable and writable by its owner only.
bool CreateFileAtomically(const std::string& path, std::string_view data, std::string& error);
