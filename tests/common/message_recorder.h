#pragma once
// Answers the core's message boxes during a test and records which ones were shown.

#include "platform/message_box.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
    int id = 0;
    std::string text;  // for the texts the program carries itself
    std::string detail;  // what was attached to the message, such as the name asked about
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    /// Queues the answer to the next Yes/No question; unqueued questions are answered No.
    void AnswerNext(MessageAnswer answer) { m_answers.push_back(answer); }

    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    /// The numbers of the numbered messages shown, in order.
    std::vector<int> Ids() const;
    int Count(int id) const;
    void Clear() { m_messages.clear(); }

private:
    MessageAnswer answer(MessageButtons buttons);

    std::vector<RecordedMessage> m_messages;
    std::deque<MessageAnswer> m_answers;
    MessageHandler m_previous;
    TextMessageHandler m_previousText;
};
