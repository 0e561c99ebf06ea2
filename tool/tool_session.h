#pragma once
// One run of cartela-tool on the installation: the language library's texts, the messages
// of the core on standard error, and the document started as the editor starts it.

#include "document/pccartela_doc.h"
#include "platform/message_box.h"

#include <memory>
#include <optional>
#include <string>

class ToolSession {
public:
    /// Loads the language library and installs the message handlers; no document yet.
    ToolSession();
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    /// The start of a run, as the editor's: settings, relations file, components, the
    /// start-up check and the recent code page. False after the reason was written.
    bool Start();
    PCCartelaDoc& Document() { return *m_document; }

    /// What the messages of the core are about (a code page or a file), named before them.
    void SetContext(std::string context) { m_context = std::move(context); }
    /// Error messages the core has shown so far.
    int ErrorCount() const { return m_errors; }

    /// Writes "cartela-tool: CONTEXT: TEXT" on standard error.
    void Report(const std::string& text) const;

    /// The position of `name` among the code pages; nullopt, after a message naming it,
    /// when there is none.
    std::optional<int> FindCodePage(const std::string& name) const;
    /// Opens `name` as the editor's code-page list does; false after a message.
    bool Open(const std::string& name);

private:
    MessageAnswer show(const std::string& text, MessageIcon icon, MessageButtons buttons);

    std::unique_ptr<PCCartelaDoc> m_document;
    std::string m_context;
    int m_errors = 0;
    bool m_ownNotFound = false;  // the tool says itself which code page is missing
    bool m_languageLoaded = false;
    MessageHandler m_previous;
    TextMessageHandler m_previousText;
};
