#pragma once
// One run of cartela-tool on the installation: the language library's texts, the
// installation started as the editor finds it, and the core's results on standard error.

#include "exchange/table_file.h"
#include "installation/installation.h"

#include <optional>
#include <string>
#include <vector>

class ToolSession {
public:
    /// Loads the language library; no installation yet.
    ToolSession();
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    /// The start of a run, as the editor's: settings, relations file, interface library, the
    /// tables store's check. False after the reason was written.
    bool Start();
    const installation::Installation& Service() const { return m_installation; }
    /// The code pages as the start listed them.
    const std::vector<installation::CodePageEntry>& CodePages() const { return m_codePages; }

    /// What the messages are about (a code page or a file), named before them.
    void SetContext(std::string context) { m_context = std::move(context); }

    /// Writes "cartela-tool: CONTEXT: TEXT" on standard error.
    void Report(const std::string& text) const;
    /// Reports each problem of `result`: the message's text with its detail in brackets.
    void Report(const installation::Result& result) const;

    /// The position of `name` among the code pages; nullopt, after a message naming it,
    /// when there is none.
    std::optional<int> FindCodePage(const std::string& name) const;
    /// The stored pair of `name` as the editor's code-page list opens it; nullopt after a
    /// message.
    std::optional<installation::StoredPair> Open(const std::string& name) const;
    /// Code page `position` as a file names it: display name, host code page number and
    /// base character set (0 where its section has none).
    exchange::TableSource Source(int position) const;

private:
    installation::Installation m_installation;
    std::vector<installation::CodePageEntry> m_codePages;
    std::string m_context;
    bool m_languageLoaded = false;
};
