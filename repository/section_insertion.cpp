/*
 * Puts a new section into the relations file by rewriting its text as a whole. The bytes are read
 * into one buffer, the previous header is searched for line by line, and a second buffer is put
 * together from the text before the insertion point, the new section and the rest, then handed to
 * WriteFileAtomically. Until that call the file is only read, so OpenFailed and HeaderNotFound
 * leave it unchanged.
 */
#include "repository/section_insertion.h"

#include "platform/atomic_file.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace {

/// Where the line that starts at `pos` ends and the next one starts; CR LF, LF and CR end a
/// line.
size_t nextLine(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    if (pos == text.size())
        return pos;
    // CR LF is passed in one step, or linesBelow would count an empty line between the two.
    return text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? pos + 2 : pos + 1;
}

std::string lineEndOf(std::string_view text) {
    if (text.find("\r\n") != std::string_view::npos)
        return "\r\n";
    if (text.find('\n') != std::string_view::npos)
        return "\n";
    return "\r\n";
}

} // namespace

SectionInsertion InsertSectionBehind(const char* path, const std::string& previousHeader,
                                     int linesBelow, const std::string& header,
                                     const std::string& keyLines) {
    // Storage kept from one creation to the next: fresh memory for a large file costs more
    // than reading it.
    thread_local std::string content;
    thread_local std::string replaced;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return SectionInsertion::OpenFailed;
    content.resize(static_cast<size_t>(std::max<qint64>(file.size(), 0)));
    qint64 used = 0;
    for (qint64 n; used < static_cast<qint64>(content.size()) &&
                   (n = file.read(content.data() + used, static_cast<qint64>(content.size()) - used)) > 0;)
        used += n;
    // A file that grew while it was read is read on to its end.
    const QByteArray rest = file.readAll();
    file.close();
    content.resize(static_cast<size_t>(used));
    content.append(rest.constData(), static_cast<size_t>(rest.size()));
    const std::string_view text(content);

    const std::string_view bom = "\xEF\xBB\xBF";
    size_t lineStart = 0;
    bool found = false;
    for (bool first = true; lineStart < text.size() || first; first = false) {
        std::string_view line = text.substr(lineStart);
        if (first && line.substr(0, bom.size()) == bom)
            line.remove_prefix(bom.size());
        // Compares only the beginning of the line: "[CodePage.1" without its bracket would also
        // match [CodePage.10], so the header has to come with it.
        if (line.substr(0, previousHeader.size()) == previousHeader) {
            found = true;
            break;
        }
        if (lineStart == text.size())
            break;
        lineStart = nextLine(text, lineStart);
    }
    if (!found)
        return SectionInsertion::HeaderNotFound;

    // Passes the header line itself, so linesBelow counts only what stands under it; a text that
    // ends sooner gets the section at its end.
    size_t pos = nextLine(text, lineStart);
    for (int i = 0; i < linesBelow && pos < text.size(); ++i)
        pos = nextLine(text, pos);
    const std::string end = lineEndOf(text);

    std::string inserted = end + header + end;
    size_t from = 0;
    // Takes keyLines apart at LF and gives each piece the file's line end, so two lines come out
    // the same with or without a last LF.
    while (from < keyLines.size()) {
        size_t to = keyLines.find('\n', from);
        if (to == std::string::npos)
            to = keyLines.size();
        inserted.append(keyLines, from, to - from).append(end);
        from = to + 1;
    }

    replaced.clear();
    replaced.reserve(text.size() + inserted.size());
    // text still views content, hence the separate buffer.
    replaced.append(text.substr(0, pos)).append(inserted).append(text.substr(pos));
    return WriteFileAtomically(path, replaced) ? SectionInsertion::Inserted : SectionInsertion::WriteFailed;
}
