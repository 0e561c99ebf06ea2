#pragma once
// The one way the core reaches the user: a numbered message in a box.
// The application installs a handler that shows real boxes; tests install one that answers.

#include <functional>
#include <string>

enum class MessageIcon { None, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

using MessageHandler = std::function<MessageAnswer(int stringId, MessageIcon, MessageButtons)>;
using TextMessageHandler =
    std::function<MessageAnswer(const std::string& text, MessageIcon, MessageButtons)>;

/// Installs the handler for numbered messages; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);
/// Shows the numbered message; without a handler it is written to standard error.
MessageAnswer ShowMessage(int stringId, MessageIcon icon, MessageButtons buttons);

/// Twin for the few texts the program carries itself rather than by number.
TextMessageHandler SetTextMessageHandler(TextMessageHandler handler);
MessageAnswer ShowTextMessage(const std::string& text, MessageIcon icon, MessageButtons buttons);

/// Attaches a detail (such as what the store answered) to the next message shown.
void SetMessageDetail(std::string detail);
/// The detail for the message being shown, emptied as it is taken.
std::string TakeMessageDetail();
