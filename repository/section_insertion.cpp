#include "repository/section_insertion.h"

#include "platform/atomic_file.h"

#include <QFile>

#include <string_view>
#include <vector>

namespace {

// Start of each line and of the text after the last line end; CR LF, LF and CR end a line.
std::vector<size_t> lineStarts(std::string_view text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            starts.push_back(i + 1);
    }
    return starts;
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
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return SectionInsertion::OpenFailed;
    const QByteArray content = file.readAll();
    file.close();
    const std::string_view text(content.constData(), static_cast<size_t>(content.size()));

    const std::vector<size_t> starts = lineStarts(text);
    const std::string_view bom = "\xEF\xBB\xBF";
    size_t match = starts.size();
    for (size_t i = 0; i < starts.size(); ++i) {
        std::string_view line = text.substr(starts[i]);
        if (i == 0 && line.substr(0, bom.size()) == bom)
            line.remove_prefix(bom.size());
        if (line.substr(0, previousHeader.size()) == previousHeader) {
            match = i;
            break;
        }
    }
    if (match == starts.size())
        return SectionInsertion::HeaderNotFound;

    const size_t behind = match + 1 + static_cast<size_t>(linesBelow);
    const size_t pos = behind < starts.size() ? starts[behind] : text.size();
    const std::string end = lineEndOf(text);

    std::string inserted = end + header + end;
    size_t from = 0;
    while (from < keyLines.size()) {
        size_t to = keyLines.find('\n', from);
        if (to == std::string::npos)
            to = keyLines.size();
        inserted.append(keyLines, from, to - from).append(end);
        from = to + 1;
    }

    std::string replaced;
    replaced.reserve(text.size() + inserted.size());
    replaced.append(text.substr(0, pos)).append(inserted).append(text.substr(pos));
    return WriteFileAtomically(path, replaced) ? SectionInsertion::Inserted : SectionInsertion::WriteFailed;
}
