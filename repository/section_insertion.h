#pragma once
// The one direct text edit of the relations file: a new section placed right behind the
// section of the last code page, where the profile functions would only append.

#include <string>

enum class SectionInsertion { Inserted, HeaderNotFound, OpenFailed, WriteFailed };

/// Finds the first line that begins with `previousHeader`, passes over the `linesBelow` lines
/// under it and inserts an empty line, `header` and `keyLines` there (each line ended with the
/// file's own line end). The text is the file's as the profile functions hold it, their
/// changes not yet flushed included, so these reach the disk with it, atomically.
SectionInsertion InsertSectionBehind(const char* path, const std::string& previousHeader,
                                     int linesBelow, const std::string& header,
                                     const std::string& keyLines);
