/*
 * Sends each message to the handler installed for its kind, or, with none, to standard error with
 * a fixed answer. The two handlers and the pending detail are function-local statics, made at
 * first use, so even another file's static initialiser can call in here.
 */
#include "platform/message_box.h"

#include "platform/string_table.h"

#include <cstdio>
#include <utility>

namespace {

MessageHandler& numberedHandler() {
    static MessageHandler handler;
    return handler;
}

TextMessageHandler& textHandler() {
    static TextMessageHandler handler;
    return handler;
}

// Without a user interface a question cannot be answered: No never writes anything.
MessageAnswer fallbackAnswer(const std::string& text, MessageButtons buttons) {
    std::fprintf(stderr, "cartela: %s\n", text.c_str());
    // YesNoCancel is answered No as well, not Cancel.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    // The old handler goes back to the caller, who can reinstall it later; an empty one restores
    // the fallback.
    return std::exchange(numberedHandler(), std::move(handler));
}

MessageAnswer ShowMessage(int stringId, MessageIcon icon, MessageButtons buttons) {
    // Called in place, not copied: a handler must stay installed until it returns.
    if (const auto& handler = numberedHandler())
        return handler(stringId, icon, buttons);
    std::string text = LoadString(stringId);
    // A number without text still leaves a trace: 7 prints "message 7".
    if (text.empty())
        text = "message " + std::to_string(stringId);
    return fallbackAnswer(text, buttons);
}

TextMessageHandler SetTextMessageHandler(TextMessageHandler handler) {
    return std::exchange(textHandler(), std::move(handler));
}

MessageAnswer ShowTextMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    if (const auto& handler = textHandler())
        return handler(text, icon, buttons);
    return fallbackAnswer(text, buttons);
}

namespace {
std::string& pendingDetail() {
    static std::string detail;
    return detail;
}
} // namespace

// One slot, not a queue: a second detail set before the first is taken replaces it.
void SetMessageDetail(std::string detail) { pendingDetail() = std::move(detail); }

std::string TakeMessageDetail() { return std::exchange(pendingDetail(), std::string()); }
