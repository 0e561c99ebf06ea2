#pragma once
// The one direct text edit of the relations file: a new section placed right behind the
// section of the last code page, where the profile functions would only append.

#include <string>

enum class SectionInsertion { Inserted, HeaderNotFound, OpenFailed, WriteFailed };

/// Finds the first line that begins with `previousHeader` and inserts an empty line, `header`
/// and `keyLines` behind the last key line of that section (behind the header when it has
/// none), each line ended with the file's own line end; comment and blank lines among its
/// keys stay with it. The text is the file's as the profile functions hold it, their changes
/// not yet flushed included, so these reach the disk with it, atomically.
SectionInsertion InsertSectionBehind(const char* path, const std::string& previousHeader,
                                     const std::string& header, const std::string& keyLines);
