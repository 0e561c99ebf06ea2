/*
 * Connects table files on disk with the parsers and formatters of the single formats. Reading
 * loads the file under a size limit, uncompresses gzip data and passes the bytes to the parser of
 * the format, with the path as the name for messages. Writing first builds the whole content in
 * memory and then replaces the file atomically. The format is the caller's choice; the functions
 * that derive it from a short name or a file name go through the list in AllFormats.
 */
#include "exchange/table_file.h"

#include "exchange/binary_table.h"
#include "exchange/c_source.h"
#include "exchange/charmap_file.h"
#include "exchange/hex_table_text.h"
#include "exchange/ucm_file.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace exchange {

namespace {

// Far above any table file; a bigger one is not read into memory.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Paths are held as byte strings in the file system's encoding, and Qt needs them decoded. Going
// through decodeName rather than a fixed encoding keeps names that are not plain ASCII pointing to
// the same file.
QString localName(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// The part after the last dot, in lower case: TABLES.UCM gives ucm and IBM037.charmap.gz gives gz.
std::string lowerExtension(const std::string& path) {
    std::string extension = QFileInfo(localName(path)).suffix().toLower().toStdString();
    return extension;
}

bool readWholeFile(const std::string& path, std::string& data, std::string& error) {
    QFile file(localName(path));
    std::string reason;
    // Opens the file as part of the check, so the size and the bytes below come from the file that
    // was checked.
    if (const FileCheck check = OpenRegularFile(file, reason); check != FileCheck::Regular) {
        if (check == FileCheck::Missing)
            error = path + ": no such file";
        else if (QFileInfo(file).isDir())
            error = path + ": is a folder; expected a table file";
        else
            error = path + ": cannot be read: " + reason;
        return false;
    }
    if (file.size() > kMaxFileSize) {
        error = path + ": " + std::to_string(file.size()) + " bytes is far too large for a table file";
        return false;
    }
    // Asks for one byte more than allowed. The size seen above may no longer hold when the file is
    // read, and the extra byte shows that it has grown past the limit.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        error = path + ": cannot be read: " + file.errorString().toStdString();
        return false;
    }
    if (bytes.size() > kMaxFileSize) {
        error = path + ": far too large for a table file";
        return false;
    }
    data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// gzip data (glibc ships its character maps so) as the bytes it holds, at most kMaxFileSize.
bool uncompressed(const std::string& path, std::string& data, std::string& error) {
    // Decided by the two bytes that begin gzip data, not by the file name. Other data passes
    // through unchanged, and that counts as success.
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1F || static_cast<unsigned char>(data[1]) != 0x8B)
        return true;
    // Zeroed, because inflateInit2 reads the allocator fields, where null selects zlib's own.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // zlib wrapper.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = path + ": cannot be uncompressed: " + (stream.msg ? stream.msg : "zlib did not start");
        return false;
    }
    // The extra byte tells too much from too little. When inflate stops before the end of the
    // stream, a full buffer means the content is too large, while a buffer with room left and
    // Z_BUF_ERROR means the input ran out.
    std::string out(static_cast<std::size_t>(kMaxFileSize) + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t written = out.size() - stream.avail_out;
    const std::string reason = stream.msg ? stream.msg : "";
    // Ended before the status is looked at, so that success and failure both free what
    // inflateInit2 allocated.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = path + ": " +
                (written > static_cast<std::size_t>(kMaxFileSize) ? std::string("uncompressed, far too large for a table file")
                 : status == Z_BUF_ERROR ? std::string("the compressed data ends early")
                                         : "the compressed data is damaged" + (reason.empty() ? "" : ": " + reason));
        return false;
    }
    out.resize(written);
    data = std::move(out);
    return true;
}

} // namespace

const std::vector<TableFormat>& AllFormats() {
    // The lookups by name and by file name go through this list, so a format left out of it would
    // not be found by its short name.
    static const std::vector<TableFormat> formats{TableFormat::HexText, TableFormat::Ucm, TableFormat::Binary,
                                                  TableFormat::CSource, TableFormat::Charmap};
    return formats;
}

std::string FormatName(TableFormat format) {
    switch (format) {
    case TableFormat::HexText:
        return "ttbl";
    case TableFormat::Ucm:
        return "ucm";
    case TableFormat::Binary:
        return "bin";
    case TableFormat::CSource:
        return "c";
    case TableFormat::Charmap:
        return "charmap";
    }
    return {};
}

// Compares exactly: "ttbl" is found, "TTBL" is not.
std::optional<TableFormat> FormatFromName(const std::string& name) {
    for (TableFormat format : AllFormats())
        if (FormatName(format) == name)
            return format;
    return std::nullopt;
}

std::string FormatExtension(TableFormat format) {
    // C source is the one format whose extension differs from its short name: it is named c but
    // saved as .h by default.
    return format == TableFormat::CSource ? "h" : FormatName(format);
}

std::optional<TableFormat> FormatFromFileName(const std::string& path) {
    std::string extension = lowerExtension(path);
    if (extension == "gz") {
        // Takes off the three characters of ".gz". IBM037.gz leaves IBM037, which has no extension
        // and so is a charmap; tables.ucm.gz leaves tables.ucm and goes on as ucm.
        const std::string inner = path.substr(0, path.size() - 3);
        if (QFileInfo(localName(inner)).suffix().isEmpty())
            return TableFormat::Charmap;
        extension = lowerExtension(inner);
    }
    // The loop below knows C source by h alone, so c needs its own test.
    if (extension == "c")
        return TableFormat::CSource;
    for (TableFormat format : AllFormats())
        if (FormatExtension(format) == extension)
            return format;
    return std::nullopt;
}

std::string FormatDescription(TableFormat format) {
    switch (format) {
    case TableFormat::HexText:
        return "Hex table text";
    case TableFormat::Ucm:
        return "ICU code page source";
    case TableFormat::Binary:
        return "Binary table pair";
    case TableFormat::CSource:
        return "C source";
    case TableFormat::Charmap:
        return "glibc character map";
    }
    return {};
}

bool CanRead(TableFormat) { return true; }

// Must agree with WriteTableFile, which refuses the same format.
bool CanWrite(TableFormat format) { return format != TableFormat::Charmap; }

bool ReadTableFile(const std::string& path, TableFormat format, const TableSource& target, TablePair& pair,
                   std::string& error, const CSourceChoice& arrays) {
    std::string data;
    // The order matters: uncompressed works in place on the data that readWholeFile has filled and
    // limited in size.
    if (!readWholeFile(path, data, error) || !uncompressed(path, data, error))
        return false;
    switch (format) {
    case TableFormat::HexText:
        return ParseHexTableText(data, path, pair, error);
    case TableFormat::Ucm:
        return ParseUcm(data, path, target.baseCharSet, pair, error);
    case TableFormat::Binary:
        return ParseBinaryTable(data, path, pair, error);
    case TableFormat::CSource:
        return ParseCSource(data, path, arrays, pair, error);
    case TableFormat::Charmap:
        return ParseCharmap(data, path, target.baseCharSet, pair, error);
    }
    return false;
}

bool WriteTableFile(const std::string& path, TableFormat format, const TablePair& pair, const TableSource& source,
                    std::string& error, const WriteChoices& choices) {
    std::string data;
    switch (format) {
    case TableFormat::Charmap:
        error = path + ": not written: Cartela reads " + FormatDescription(format) + "s but does not write them";
        return false;
    case TableFormat::HexText:
        data = FormatHexTableText(pair, source);
        break;
    case TableFormat::Ucm:
        // Without a chosen converter name, the file name less its last extension is used:
        // maps/ibm-37.v2.ucm gives ibm-37.v2.
        if (!FormatUcm(pair, source, data, error,
                       choices.converterName.empty() ? QFileInfo(localName(path)).completeBaseName().toStdString()
                                                     : choices.converterName)) {
            error = path + ": not written: " + error;
            return false;
        }
        break;
    case TableFormat::Binary:
        data = FormatBinaryTable(pair);
        break;
    case TableFormat::CSource:
        // A .c file gets a header unless static arrays are asked for. Any other name, such as
        // tables.h, gets the static arrays in one file.
        if (lowerExtension(path) == "c" && !choices.staticArrays) {
            // The header beside it, so that other sources of the program can declare the arrays.
            const std::string header = path.substr(0, path.size() - 1) + "h";
            const std::string headerName = QFileInfo(localName(header)).fileName().toStdString();
            std::string reason;
            if (QFileInfo(localName(header)).isDir()) {
                error = header + ": is a folder; the header of " + path + " is written there";
                return false;
            }
            // Written before the source that includes it: if this fails, the .c file has not been
            // touched.
            if (!WriteFileAtomically(header, FormatCSource(pair, source, CSourceForm::Declarations), reason)) {
                error = header + ": could not be written: " + reason;
                return false;
            }
            data = FormatCSource(pair, source, CSourceForm::Definitions, headerName);
        } else {
            data = FormatCSource(pair, source);
        }
        break;
    }
    if (QFileInfo(localName(path)).isDir()) {
        error = path + ": is a folder; expected the name of a file to write";
        return false;
    }
    std::string reason;
    if (!WriteFileAtomically(path, data, reason)) {
        error = path + ": could not be written: " + reason;
        return false;
    }
    return true;
}

} // namespace exchange
