#include "ui/edit_history.h"

#include "resources/resource_ids.h"

#include <QUndoCommand>

namespace ui {

namespace {

// Typing into one cell: commands of this id merge while the cell's entry is open.
constexpr int kEntryCommandId = 1;

// One edit: the whole pair before and after it. 1 KiB a command keeps every kind of edit
// on one path. The document already holds the edit when it is pushed.
class PairEditCommand : public QUndoCommand {
public:
    PairEditCommand(EditHistory& history, const QString& name, const standards::TablePair& before,
                    const standards::TablePair& after, int entryOffset = -1)
        : QUndoCommand(name), m_history(history), m_before(before), m_after(after), m_entryOffset(entryOffset) {}

    int id() const override { return m_entryOffset >= 0 ? kEntryCommandId : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const PairEditCommand*>(other);
        if (next->m_entryOffset != m_entryOffset || !m_history.EntryOpen(m_entryOffset))
            return false;
        m_after = next->m_after;
        // The cell is back at its value: the stack drops the command.
        setObsolete(m_after == m_before);
        return true;
    }

    void undo() override { m_history.Apply(m_before, m_after); }
    void redo() override {
        if (m_pushed)
            m_history.Apply(m_after, m_before);
        m_pushed = true;
    }

private:
    EditHistory& m_history;
    standards::TablePair m_before;
    standards::TablePair m_after;
    int m_entryOffset;
    bool m_pushed = false;
};

// A change of the open code page's properties: the ones before and after it.
class PropertiesCommand : public QUndoCommand {
public:
    PropertiesCommand(PCCartelaDoc& document, const QString& name, installation::CodePageProperties before,
                      installation::CodePageProperties after)
        : QUndoCommand(name), m_document(document), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_document.SetOpenProperties(m_before); }
    void redo() override { m_document.SetOpenProperties(m_after); }

private:
    PCCartelaDoc& m_document;
    installation::CodePageProperties m_before;
    installation::CodePageProperties m_after;
};

} // namespace

EditHistory::EditHistory(PCCartelaDoc& document) : m_document(document) {
    m_document.SetEditLink(this);
    connect(&m_stack, &QUndoStack::indexChanged, this, [this] { followStack(); });
}

EditHistory::~EditHistory() {
    // The stack empties itself as it goes; no one is to hear of it.
    m_stack.blockSignals(true);
    m_document.SetEditLink(nullptr);
}

bool EditHistory::Perform(const QString& name, const std::function<void()>& change) {
    EndEntry();
    const std::optional<standards::TablePair> before = m_document.TablePair();
    change();
    const std::optional<standards::TablePair> after = m_document.TablePair();
    if (!before || !after || *before == *after)
        return false;
    m_stack.push(new PairEditCommand(*this, name, *before, *after));
    return true;
}

void EditHistory::ChangeProperties(const QString& name, const installation::CodePageProperties& properties) {
    const std::optional<installation::CodePageProperties>& before = m_document.OpenProperties();
    if (!before || *before == properties)
        return;
    EndEntry();
    m_stack.push(new PropertiesCommand(m_document, name, *before, properties));
}

void EditHistory::EnterEntry(int code, unsigned value, const QString& name) {
    const std::optional<standards::TablePair> before = m_document.TablePair();
    if (!before || code < 0 || code >= kTableBytes || m_document.ShownEntry(code) == (value & 0xFF))
        return;
    const int offset = (m_document.ShowsEbcdicToAnsi() ? 0 : kTableBytes) + code;
    if (!EntryOpen(offset))
        EndEntry();
    m_document.SetShownEntry(code, value);
    m_stack.push(new PairEditCommand(*this, name, *before, *m_document.TablePair(), offset));
    m_openEntry = offset;
}

void EditHistory::Reset() {
    EndEntry();
    m_stack.clear();
}

void EditHistory::Apply(const standards::TablePair& pair, const standards::TablePair& other) {
    EndEntry();
    m_document.ReplaceTables(pair);
    const auto firstChange = [&](int offset) {
        for (int code = 0; code < kTableBytes; ++code)
            if (pair[offset + code] != other[offset + code])
                return code;
        return -1;
    };
    const bool forward = m_document.ShowsEbcdicToAnsi();
    m_pendingCode = firstChange(forward ? 0 : kTableBytes);
    if (m_pendingCode >= 0)
        return;
    // A change that is not to be seen in the shown table shows the table it is in.
    m_pendingCode = firstChange(forward ? kTableBytes : 0);
    if (m_pendingCode >= 0)
        m_document.OnCommand(forward ? res::ID_SHOW_ANSI_TO_EBCDIC : res::ID_SHOW_EBCDIC_TO_ANSI);
}

void EditHistory::followStack() {
    const int code = m_pendingCode;
    m_pendingCode = -2;
    if (code != -2)
        Q_EMIT Changed(code);
}

void PerformEdit(EditHistory* history, const QString& name, const std::function<void()>& change) {
    if (history)
        history->Perform(name, change);
    else
        change();
}

} // namespace ui
