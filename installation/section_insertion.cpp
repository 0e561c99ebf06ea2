#include "installation/section_insertion.h"

#include "platform/profile.h"

#include <string_view>

namespace {

/// Where the line that starts at `pos` ends and the next one starts; CR LF, LF and CR end a
/// line.
size_t nextLine(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    if (pos == text.size())
        return pos;
    return text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? pos + 2 : pos + 1;
}

std::string lineEndOf(std::string_view text) {
    if (text.find("\r\n") != std::string_view::npos)
        return "\r\n";
    if (text.find('\n') != std::string_view::npos)
        return "\n";
    return "\r\n";
}

/// Where the first line that begins with `prefix` starts (a byte-order mark before the first
/// line passed over), or npos.
size_t firstLineBeginningWith(std::string_view text, std::string_view prefix) {
    const std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom && text.substr(bom.size(), prefix.size()) == prefix)
        return 0;
    for (size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1))
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r')
            return at;
    return std::string_view::npos;
}

enum class LineKind { Other, Header, Key };

/// What the line from `from` to `to` is to the profile functions: blanks and tabs around it
/// dropped, read up to a NUL byte; a "[" without its closing bracket is neither header nor key.
LineKind kindOf(std::string_view text, size_t from, size_t to) {
    std::string_view line = text.substr(from, to - from);
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty() || line.front() == ';')
        return LineKind::Other;
    if (line.front() == '[')
        return line.find(']') != std::string_view::npos ? LineKind::Header : LineKind::Other;
    return LineKind::Key;
}

} // namespace

SectionInsertion InsertSectionBehind(const char* path, const std::string& previousHeader,
                                     const std::string& header, const std::string& keyLines) {
    const ProfileTextEdit result = EditPrivateProfileText(path, [&](std::string& content) {
        const std::string_view text(content);
        const size_t lineStart = firstLineBeginningWith(text, previousHeader);
        if (lineStart == std::string_view::npos)
            return false;

        // Behind the section's last key line: comments and blank lines among its keys stay
        // with it, and those before the next header stay before that header.
        size_t pos = nextLine(text, lineStart);
        for (size_t at = pos; at < text.size();) {
            const size_t next = nextLine(text, at);
            const LineKind kind = kindOf(text, at, next);
            if (kind == LineKind::Header)
                break;
            if (kind == LineKind::Key)
                pos = next;
            at = next;
        }
        const std::string end = lineEndOf(text);

        // A last line without its line end gets one first.
        const bool ended = pos > 0 && (text[pos - 1] == '\n' || text[pos - 1] == '\r');
        std::string inserted = (ended ? end : end + end) + header + end;
        size_t from = 0;
        while (from < keyLines.size()) {
            size_t to = keyLines.find('\n', from);
            if (to == std::string::npos)
                to = keyLines.size();
            inserted.append(keyLines, from, to - from).append(end);
            from = to + 1;
        }
        content.insert(pos, inserted);
        return true;
    });
    switch (result) {
    case ProfileTextEdit::Written:
        return SectionInsertion::Inserted;
    case ProfileTextEdit::Declined:
        return SectionInsertion::HeaderNotFound;
    case ProfileTextEdit::Unreadable:
        return SectionInsertion::OpenFailed;
    case ProfileTextEdit::WriteFailed:
        break;
    }
    return SectionInsertion::WriteFailed;
}
