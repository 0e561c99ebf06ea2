/*
 * Makes mapping tables as text, and gzip data, in memory for tests, with the mappings taken from
 * ICU converters. IcuShapedUcm gets its lines from converterLines, which joins the
 * byte-to-character table of standards::SingleByteMappings with the fallbacks it asks of the
 * converter itself. GlibcShapedCharmap reads that table directly and so carries no fallbacks from
 * Unicode. Gzipped packs whatever bytes it is given, and no state is shared between the functions.
 */
#include "tests/common/peer_files.h"

#include "standards/base_char_set.h"

#include <QString>

#include <unicode/ucnv.h>
#include <unicode/uset.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// The mappings of ICU's converter as its .ucm source states them: the character of each
// byte (|0 both ways, |3 to Unicode only) and the fallbacks from Unicode (|1).
struct SourceLine {
    char32_t unicode;
    int byte;
    int precision;
    // Orders by character, then byte; the precision plays no part in it.
    bool operator<(const SourceLine& o) const { return std::tie(unicode, byte) < std::tie(o.unicode, o.byte); }
};

std::vector<SourceLine> converterLines(const std::string& name) {
    std::vector<SourceLine> lines;
    const auto mappings = standards::SingleByteMappings(name);
    if (!mappings)
        return lines;
    // Bytes without a character get no line at all.
    for (int b = 0; b < 256; ++b)
        if (mappings->characters[b] != standards::kNoCharacter)
            lines.push_back({mappings->characters[b], b, mappings->roundTrip[b] ? 0 : 3});
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status), &ucnv_close);
    std::unique_ptr<USet, decltype(&uset_close)> set(uset_openEmpty(), &uset_close);
    ucnv_getUnicodeSet(converter.get(), set.get(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    // Without this ucnv_fromUChars would treat fallback characters as unmappable, although the set
    // above contains them.
    ucnv_setFallback(converter.get(), true);
    for (int32_t i = 0; i < uset_getItemCount(set.get()); ++i) {
        UChar32 start = 0, end = 0;
        uset_getItem(set.get(), i, &start, &end, nullptr, 0, &status);
        for (UChar32 c = start; c <= end; ++c) {
            // Only a round-trip line settles a character. One that has just a |3 line is still
            // asked for, since that line says nothing about the way back.
            if (std::any_of(lines.begin(), lines.end(), [&](const SourceLine& l) { return l.unicode == char32_t(c) && l.precision == 0; }))
                continue;
            // Room for two units, because a character above U+FFFF takes a surrogate pair.
            UChar text[2];
            int32_t length = 0;
            U16_APPEND_UNSAFE(text, length, c);
            char byte = 0;
            // ICU functions return at once when the status already holds a failure, so one failed
            // character would silence all later ones.
            status = U_ZERO_ERROR;
            if (ucnv_fromUChars(converter.get(), &byte, 1, text, length, &status) == 1)
                lines.push_back({char32_t(c), static_cast<unsigned char>(byte), 1});
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// A .ucm in the layout of ICU's own files, every header line they use.
QByteArray IcuShapedUcm(const std::string& name, const std::string& codeSetName) {
    QByteArray text = "# Copyright notice and the history of the table\n#\n";
    text += "<code_set_name>               \"" + QByteArray::fromStdString(codeSetName) + "\"\n";
    text += "<char_name_mask>              \"AXXXX\"\n<mb_cur_max>                  1\n<mb_cur_min>                  1\n";
    text += "<uconv_class>                 \"SBCS\"\n<subchar>                     \\x3F\n<subchar1>                    \\x3F\n";
    text += "<icu:charsetFamily>           \"EBCDIC\"\n<icu:alias>                   \"" + QByteArray::fromStdString(name) + "\"\n";
    text += "<icu:state>                   0-ff\n\nCHARMAP\n#\n#ISO 10646     IBM-xxx\n#_______       _________\n";
    // Upper case is wanted for the hex digits but also turns \x into \X, which is then put back:
    // U+0041 at byte 0xC1 becomes <U0041>  \xC1 |0.
    for (const SourceLine& line : converterLines(name))
        text += QStringLiteral("<U%1>  \\x%2 |%3\n").arg(uint(line.unicode), 4, 16, QLatin1Char('0')).arg(line.byte, 2, 16, QLatin1Char('0'))
                    .arg(line.precision).toUpper().replace("\\X", "\\x").toLatin1();
    return text + "\nEND CHARMAP\n";
}

// A character map in glibc's layout: header, % comments, one line a byte with the name.
QByteArray GlibcShapedCharmap(const std::string& name, char comment, char escape) {
    QByteArray text = "<code_set_name> IBMxxx\n<comment_char> " + QByteArray(1, comment) + "\n<escape_char> " +
                      QByteArray(1, escape) + "\n" + comment + " version: 1.0\n" + comment + " alias CPxxx\nCHARMAP\n";
    const auto mappings = standards::SingleByteMappings(name);
    // For an unknown converter the loop never starts, and the result is a header and trailer
    // without mappings. The byte's digits stay in lower case: U+0041 at 0xC1 is written as <U0041>
    // and, with the default escape, /xc1.
    for (int b = 0; mappings && b < 256; ++b)
        if (mappings->characters[b] != standards::kNoCharacter)
            text += "<U" + QByteArray::number(uint(mappings->characters[b]), 16).toUpper().rightJustified(4, '0') + ">     " +
                    escape + "x" + QByteArray::number(b, 16).rightJustified(2, '0') + "         SOME NAME\n";
    return text + "END CHARMAP\n\nWIDTH\n<U0000>...<U001F> 0\nEND WIDTH\n";
}

QByteArray Gzipped(const QByteArray& data) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. With room for the worst case a single call with
    // Z_FINISH completes the data, so there is no output loop.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from its worst-case size to the bytes written.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

