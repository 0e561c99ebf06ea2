#include "ui/edit_history.h"

#include <QUndoCommand>

#include <map>

namespace ui {

namespace {

std::map<const PCCartelaDoc*, EditHistory*>& histories() {
    static std::map<const PCCartelaDoc*, EditHistory*> all;
    return all;
}

// One edit: the whole pair before and after it. 1 KiB a command keeps every kind of edit
// on one path.
class PairEditCommand : public QUndoCommand {
public:
    PairEditCommand(EditHistory& history, const QString& name, ByteTable before, ByteTable after)
        : QUndoCommand(name), m_history(history), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_history.Apply(m_before, m_after); }
    void redo() override {
        // The first redo is the push: the document already holds the edit.
        if (m_pushed)
            m_history.Apply(m_after, m_before);
        m_pushed = true;
    }

private:
    EditHistory& m_history;
    ByteTable m_before;
    ByteTable m_after;
    bool m_pushed = false;
};

} // namespace

EditHistory::EditHistory(PCCartelaDoc& document) : m_document(document) {
    histories()[&document] = this;
    m_opening = document.OpeningCount();
    connect(&m_stack, &QUndoStack::indexChanged, this, [this] { followStack(); });
}

EditHistory::~EditHistory() {
    const auto found = histories().find(&m_document);
    if (found != histories().end() && found->second == this)
        histories().erase(found);
}

void EditHistory::Record(const QString& name, const ByteTable& before) {
    ByteTable after = m_document.TablePair();
    if (after.size() != static_cast<std::size_t>(kPairSize) || before.size() != after.size() || after == before)
        return;
    m_stack.push(new PairEditCommand(*this, name, before, std::move(after)));
}

bool EditHistory::Perform(const QString& name, const std::function<void()>& change) {
    Follow();
    const ByteTable before = m_document.TablePair();
    change();
    const bool changed = m_document.TablePair() != before;
    if (changed)
        Record(name, before);
    return changed;
}

void EditHistory::Follow() {
    if (m_document.OpeningCount() != m_opening) {
        m_opening = m_document.OpeningCount();
        m_stack.clear();
        return;
    }
    // A save (or a start-up check that wrote the pair) leaves the document unmodified.
    if (!m_document.IsModified() && !m_stack.isClean())
        m_stack.setClean();
}

void EditHistory::Apply(const ByteTable& pair, const ByteTable& other) {
    m_document.ReplaceTables(pair);
    const int shownOffset = m_document.ShowsEbcdicToAnsi() ? 0 : kTableSize;
    m_pendingCode = -1;
    for (int code = 0; code < kTableSize && m_pendingCode < 0; ++code)
        if (pair[shownOffset + code] != other[shownOffset + code])
            m_pendingCode = code;
}

void EditHistory::followStack() {
    // The modified mark is the stack's: back at the saved state is unmodified.
    m_document.SetModifiedFlag(!m_stack.isClean());
    const int code = m_pendingCode;
    m_pendingCode = -2;
    if (code != -2)
        Q_EMIT Changed(code);
}

EditHistory* HistoryOf(const PCCartelaDoc& document) {
    const auto found = histories().find(&document);
    return found == histories().end() ? nullptr : found->second;
}

bool RecordEdit(PCCartelaDoc& document, const QString& name, const std::function<void()>& change) {
    if (EditHistory* history = HistoryOf(document))
        return history->Perform(name, change);
    const ByteTable before = document.TablePair();
    change();
    return document.TablePair() != before;
}

} // namespace ui
