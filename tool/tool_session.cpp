#include "tool/tool_session.h"

#include "tool/command_line.h"

#include "platform/language_choice.h"
#include "platform/language_file.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <QDir>

#include <cstdio>

namespace {
constexpr const char* kLanguageMissing = "Unable to load cartela.eng";
constexpr const char* kProgram = "cartela-tool";

// A message of the library may run over several lines; on a terminal it is one.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}
} // namespace

ToolSession::ToolSession() {
    m_previousText = SetTextMessageHandler(
        [this](const std::string& text, MessageIcon icon, MessageButtons buttons) { return show(text, icon, buttons); });
    const language::Choice chosen = language::LoadChosenLibrary();
    m_languageLoaded = chosen.loaded;
    if (chosen.loaded && !chosen.wanted.empty()) {
        // The texts are English then; the command runs all the same.
        SetMessageDetail(chosen.problem);
        ShowTextMessage(language::FallbackMessage(chosen), MessageIcon::None, MessageButtons::Ok);
    }
    m_previous = SetMessageHandler([this](int id, MessageIcon icon, MessageButtons buttons) {
        std::string text = LoadString(id);
        if (text.empty())
            text = "message " + std::to_string(id);
        return show(text, icon, buttons);
    });
}

ToolSession::~ToolSession() {
    m_document.reset();
    SetMessageHandler(std::move(m_previous));
    SetTextMessageHandler(std::move(m_previousText));
    if (m_languageLoaded)
        language::Unload();
}

bool ToolSession::Start() {
    if (!m_languageLoaded) {
        ShowTextMessage(kLanguageMissing, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (!tool::StartFolder().isEmpty() && !QDir::setCurrent(tool::StartFolder())) {
        Report(tool::Bytes(tool::StartFolder()) + ": cannot be entered (-C); expected the installation's folder");
        return false;
    }
    m_document = std::make_unique<PCCartelaDoc>();
    // A command line is no choice of a recently used code page: the editor's recent list
    // stays as the user left it, and a command that changes nothing writes nothing.
    m_document->SetRecordsOpenings(false);
    m_ownNotFound = true;
    const bool started = m_document->OnNewDocument();
    m_ownNotFound = false;
    return started;
}

MessageAnswer ToolSession::show(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    const std::string detail = TakeMessageDetail();
    // The start opens the most recent code page, whose absence is no concern of the command
    // at hand; a code page the command opens is named by the tool's own message.
    const bool ownNotFound = m_ownNotFound && text == LoadString(res::IDS_CODE_PAGE_NOT_FOUND);
    if (!ownNotFound) {
        Report(oneLine(text) + (detail.empty() ? "" : " (" + oneLine(detail) + ")"));
        if (icon == MessageIcon::Error)
            ++m_errors;
    }
    // Nobody can answer a question here; No never writes anything.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

void ToolSession::Report(const std::string& text) const {
    if (m_context.empty())
        std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, m_context.c_str(), text.c_str());
}

std::optional<int> ToolSession::FindCodePage(const std::string& name) const {
    for (int position = 1; position <= m_document->CodePageCount(); ++position)
        if (m_document->CodePageNameAt(position) == name)
            return position;
    Report("\"" + name + "\": no such code page in the relations file (cartela-tool list shows them)");
    return std::nullopt;
}

bool ToolSession::Open(const std::string& name) {
    const std::optional<int> position = FindCodePage(name);
    if (!position)
        return false;
    m_ownNotFound = true;
    m_document->OpenCodePage(name, false);
    m_ownNotFound = false;
    if (m_document->CurrentName() != name || m_document->CurrentIndex() != *position) {
        Report("\"" + name + "\": could not be opened; its tables are not in the tables store " +
               m_document->TablesPath());
        return false;
    }
    return true;
}
