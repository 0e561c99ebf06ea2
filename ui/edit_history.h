#pragma once
// Undo and redo of the open code page's edits, and with them its modified mark. Every edit is
// one command holding the pair before and after it, so a cell entry, a pair repair, applied
// reference values, an import and a pasted table all go back the same way. The view makes
// the history of its document and hands it to what edits it; the document asks it whether
// it is modified and tells it of saves and openings.

#include "document/pccartela_doc.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace ui {

class EditHistory : public QObject, public PCEditLink {
    Q_OBJECT
public:
    /// Installs itself as the document's edit link for its lifetime.
    explicit EditHistory(PCCartelaDoc& document);
    ~EditHistory() override;

    QUndoStack& Stack() { return m_stack; }
    const QUndoStack& Stack() const { return m_stack; }

    /// Runs `change` on the document and keeps what it did as one command. True when the
    /// pair changed.
    bool Perform(const QString& name, const std::function<void()>& change);

    /// Gives the open code page `properties` as one command named `name`, written by the
    /// next save like any edit of the tables. Nothing when they are the ones it has.
    void ChangeProperties(const QString& name, const installation::CodePageProperties& properties);

    /// Writes `value` at `code` of the shown table. The entries typed into one cell until
    /// EndEntry are one command, named `name`; typing the old value back leaves none.
    void EnterEntry(int code, unsigned value, const QString& name);
    /// The entry of the cell is complete: the next one, even in the same cell, is a new edit.
    void EndEntry() { m_openEntry = -1; }
    /// True while typing into the cell at pair offset `offset` still adds to its command.
    bool EntryOpen(int offset) const { return m_openEntry == offset; }

    /// Puts a command's pair into the document; for the commands.
    void Apply(const standards::TablePair& pair, const standards::TablePair& other);

    // PCEditLink
    bool IsModified() const override { return !m_stack.isClean(); }
    void MarkUnmodified() override { m_stack.setClean(); }
    void MarkModified() override { m_stack.resetClean(); }
    void Reset() override;

Q_SIGNALS:
    /// A command was undone or redone; `code` is the first code it changed in the shown
    /// table, which is the other one when the command changed only that; -1 for none.
    void Changed(int code);

private:
    void followStack();

    PCCartelaDoc& m_document;
    QUndoStack m_stack;
    int m_openEntry = -1;    // pair offset of the cell whose typing is still one command
    int m_pendingCode = -2;  // set by Apply for the stack's next change
};

/// Runs `change` as one undoable command named `name` when there is a history, and as it is
/// otherwise (a dialog opened without the main window).
void PerformEdit(EditHistory* history, const QString& name, const std::function<void()>& change);

} // namespace ui
