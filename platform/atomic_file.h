#pragma once
// Whole-file replacement that never leaves a half-written file behind.

#include <string>
#include <string_view>

/// Replaces the file at `path` with `data`: written to a temporary file in the same folder,
/// synced, then renamed over the old one, so readers and a crash see the old or the new file
/// whole. An existing file keeps its mode, and its owner and group where allowed. False when
/// the data did not reach the disk; the old file is then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view data);
