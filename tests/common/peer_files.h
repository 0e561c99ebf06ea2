#pragma once
// Files in the shapes other tools write them, made from ICU's converters, for the readers'
// tests: what a table would look like had ICU, glibc or a packer written it.

#include <QByteArray>

#include <string>

/// A .ucm laid out as ICU's own sources: every header line they use, |0 for the bytes that
/// go both ways, |3 for those to Unicode only and |1 for ICU's fallbacks from Unicode.
QByteArray IcuShapedUcm(const std::string& converter, const std::string& codeSetName);

/// A character map laid out as glibc's, with the comment and escape characters given.
QByteArray GlibcShapedCharmap(const std::string& converter, char comment = '%', char escape = '/');

/// `data` as gzip compresses it.
QByteArray Gzipped(const QByteArray& data);
