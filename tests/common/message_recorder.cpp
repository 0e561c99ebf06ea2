/*
 * Replaces the two message handlers for the lifetime of the object and puts the previous ones back
 * at its end. Both handlers append to one list, so numbered and text messages keep their common
 * order, and both draw on one queue of answers.
 */
#include "tests/common/message_recorder.h"

#include <algorithm>

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageHandler([this](int id, MessageIcon icon, MessageButtons buttons) {
        m_messages.push_back({id, {}, TakeMessageDetail(), icon, buttons});
        return answer(buttons);
    });
    m_previousText =
        SetTextMessageHandler([this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
            m_messages.push_back({0, text, TakeMessageDetail(), icon, buttons});
            return answer(buttons);
        });
}

MessageRecorder::~MessageRecorder() {
    SetMessageHandler(std::move(m_previous));
    SetTextMessageHandler(std::move(m_previousText));
}

// A box with just an OK button takes nothing from the queue, so a queued Yes waits for the next
// real question.
MessageAnswer MessageRecorder::answer(MessageButtons buttons) {
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_answers.empty())
        return MessageAnswer::No;
    MessageAnswer next = m_answers.front();
    m_answers.pop_front();
    return next;
}

std::vector<int> MessageRecorder::Ids() const {
    std::vector<int> ids;
    for (const auto& message : m_messages)
        if (message.id != 0)
            ids.push_back(message.id);
    return ids;
}

int MessageRecorder::Count(int id) const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [id](const RecordedMessage& m) { return m.id == id; }));
}
