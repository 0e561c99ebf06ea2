#pragma once
// Reading the .reg text format: the file's encoding (UTF-16LE or 8-bit), its lines with their
// backslash continuations, quoted names and the typed data of a value. The hive's key lookup
// (registry_hive.cpp) applies what these read.

#include "platform/registry_hive.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace registry_text {

QString fileName(const std::string& path);

std::optional<std::string> loadHiveText(const std::string& path);

std::string_view trim(std::string_view text);

char asciiLower(char c);

bool startsWithNoCase(std::string_view text, std::string_view prefix);


class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // CR LF, LF and CR all end a line.
    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_pos;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        line = m_text.substr(m_pos, end - m_pos);
        if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n')
            m_pos = end + 2;
        else
            m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

std::optional<std::string> parseQuoted(std::string_view text, std::string_view& rest);

// Takes the continuation lines of a hex list that is not read.
void skipContinuation(std::string_view first, LineReader& lines);

// The data after "name"=; nothing when it cannot be read (its continuation lines are taken
// all the same).
std::optional<RegistryValue> parseData(std::string_view data, LineReader& lines);

} // namespace registry_text
