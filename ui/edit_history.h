#pragma once
// Undo and redo of the open code page's edits. Every edit is one command holding the pair
// before and after it, so a cell entry, a pair repair, applied reference values, an import
// and a pasted table all go back the same way. The history of a document is reachable from
// the dialogs that edit it; a newly opened code page starts an empty one.

#include "document/pccartela_doc.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace ui {

class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(PCCartelaDoc& document);
    ~EditHistory() override;

    QUndoStack& Stack() { return m_stack; }
    const QUndoStack& Stack() const { return m_stack; }

    /// Keeps an edit already made to the document as one command; `before` is the pair
    /// before it. Nothing is kept when the pair did not change.
    void Record(const QString& name, const ByteTable& before);
    /// Runs `change` on the document and keeps what it did as one command. True when the
    /// pair changed.
    bool Perform(const QString& name, const std::function<void()>& change);

    /// Catches up with the document: another code page opened empties the history, a saved
    /// document makes the current state the clean one.
    void Follow();

    /// Puts a command's pair into the document; for the commands.
    void Apply(const ByteTable& pair, const ByteTable& other);

Q_SIGNALS:
    /// A command was done, undone or redone; `code` is the first code of the shown table it
    /// changed, -1 when it changed none there.
    void Changed(int code);

private:
    void followStack();

    PCCartelaDoc& m_document;
    QUndoStack m_stack;
    int m_opening = -1;
    int m_pendingCode = -2;  // set by Apply for the stack's next change
};

/// The history of `document` while a main window shows it, else null.
EditHistory* HistoryOf(const PCCartelaDoc& document);

/// Runs `change` as one undoable command named `name` when the document has a history, and
/// as it is otherwise. True when the pair changed.
bool RecordEdit(PCCartelaDoc& document, const QString& name, const std::function<void()>& change);

} // namespace ui
