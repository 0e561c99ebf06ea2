#include "mainwindow/cell_editor.h"

#include "document/grid_cells.h"
#include "document/pccartela_doc.h"
#include "ui/grid_ctrl.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "mainwindow/table_grid_model.h"
#include "platform/hex_entry.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/hex_entry_field.h"
#include "ui/language_library.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace {
// Two digits always, as the status panes and the clipboard show them.
QString hexText(unsigned value) { return QString::asprintf("%02X", value & 0xFF); }
} // namespace

CellEditor::CellEditor(PCCartelaView& view, PCCartelaFrame& frame, PCCartelaDoc& document, ui::EditHistory& history,
                       CGridCtrl& grid, TableGridModel& model, QLineEdit& editor)
    : m_view(view), m_frame(frame), m_document(document), m_history(history), m_grid(grid), m_model(model),
      m_editor(editor) {
    m_editor.setMaxLength(2);
    ui::MakeHexEntryField(&m_editor, [this] {
        m_frame.statusBar()->showMessage(language::String(res::IDS_HEX_DIGITS_ONLY), 4000);
    });
    m_editor.raise();
    // White behind the editor's text, as the data cells.
    QPalette editorColours = m_editor.palette();
    editorColours.setColor(QPalette::Base, m_editBrush);
    editorColours.setColor(QPalette::Text, Qt::black);
    m_editor.setPalette(editorColours);
    m_editor.installEventFilter(this);
    // The editor's menu offers the program's own Edit commands, in the language library's
    // words and with their true states, instead of the editor's built-in menu.
    m_editor.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_editor, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) { showEditorMenu(at); });
    connect(&m_editor, &QLineEdit::textChanged, this, &CellEditor::onEditorChanged);
    // The clipboard commands follow what the editor can do at each moment.
    connect(&m_editor, &QLineEdit::selectionChanged, &m_frame, &PCCartelaFrame::UpdateCommandStates);
    connect(&m_editor, &QLineEdit::textChanged, &m_frame, &PCCartelaFrame::UpdateCommandStates);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, &m_frame, &PCCartelaFrame::UpdateCommandStates);
}

CellEditor::~CellEditor() {
    m_editor.removeEventFilter(this);
    m_editor.disconnect();
}

void CellEditor::ShowEditText() { m_editor.setText(m_editText); }

void CellEditor::Start() {
    m_grid.SetCurrentRow(1);
    m_grid.SetCurrentColumn(1);
    if (m_model.Dimension() == 0) {
        hideEditor();
        m_frame.ClearCodePair();
        return;
    }
    m_editText = hexText(m_document.ShownEntry(0));
    m_editor.setText(m_editText);
    const QRect g = m_grid.geometry();
    placeEditor(g.left() + m_view.CellWidth() + cellInset(), g.top() + m_view.CellHeight() + cellInset());
    m_editor.selectAll();
}

void CellEditor::SelectCell(int row, int column) {
    m_grid.SetCurrentRow(static_cast<short>(row));
    m_grid.SetCurrentColumn(static_cast<short>(column));
    const int code = m_model.CodeAt(row, column);
    if (code < 0) {
        hideEditor();  // no code page open: nothing to edit
        m_frame.ClearCodePair();
        return;
    }
    m_savedValue = static_cast<int>(m_document.ShownEntry(code));
    m_frame.ShowCodePair(static_cast<unsigned>(code), static_cast<unsigned>(m_savedValue),
                         m_document.ShowsEbcdicToAnsi() ? 1 : 0);
    m_frame.ShowCellDescription(
        m_model.Look().Describe(m_document.ShowsEbcdicToAnsi(), code, static_cast<unsigned>(m_savedValue)));
    m_editText = hexText(static_cast<unsigned>(m_savedValue));
    const QRect g = m_grid.geometry();
    const int x = (m_view.CellWidth() + 1) * column + g.left() - 1 + cellInset();
    const int y = (m_view.CellHeight() + 1) * row + g.top() - 1 + cellInset();
    m_editor.setText(m_editText);
    // The editor covers the cell: it carries the cell's difference mark.
    QPalette editorColours = m_editor.palette();
    editorColours.setColor(QPalette::Base, m_grid.Cell(row, column).data(TableCellLook::kDiffersRole).toBool()
                                               ? DifferenceMarkDelegate::MarkBackground()
                                               : m_editBrush);
    m_editor.setPalette(editorColours);
    placeEditor(x, y);
    m_view.repaint();
    m_editRow = static_cast<short>(row);
    m_editColumn = static_cast<short>(column);
    m_editor.setFocus(Qt::OtherFocusReason);
    m_editor.selectAll();
}

void CellEditor::CellClicked() {
    const int r = m_grid.GetCurrentRow();
    const int c = m_grid.GetCurrentColumn();
    CommitEntry();
    if (m_editRow != 0) {
        m_view.RefreshCell(m_editRow, m_editColumn);
        m_editRow = 0;
    }
    if (r < 1 || c < 1) {
        hideEditor();
        return;
    }
    m_editRow = static_cast<short>(r);
    m_editColumn = static_cast<short>(c);
    SelectCell(r, c);
}

bool CellEditor::OnCommand(int id) {
    switch (id) {
    case res::ID_MOVE_UP:
    case res::ID_MOVE_DOWN:
    case res::ID_MOVE_RIGHT:
    case res::ID_MOVE_LEFT:
    case res::ID_MOVE_NEXT:
    case res::ID_MOVE_PREVIOUS:
        moveCell(id);
        return true;
    case res::ID_EDIT_UNDO:
    case res::ID_EDIT_REDO:
        if (id == res::ID_EDIT_UNDO && UndoActsOnCellText()) {
            m_editor.undo();
        } else if (id == res::ID_EDIT_REDO && m_editor.isVisible() && m_editor.isRedoAvailable()) {
            m_editor.redo();
        } else {
            CommitEntry();
            if (id == res::ID_EDIT_UNDO)
                m_history.Stack().undo();
            else
                m_history.Stack().redo();
        }
        return true;
    case res::ID_EDIT_COPY:
    case res::ID_EDIT_CUT:
    case res::ID_EDIT_PASTE:
        // Only an edit the user can see: a hidden editor still holds the last cell.
        if (UpdateCommand(id).value_or(CommandState{}).enabled) {
            // Copy and cut take the cell's whole value when none of it is selected, as after
            // the menu bar took the keys, in two digits as the cell shows it.
            if ((id == res::ID_EDIT_COPY || id == res::ID_EDIT_CUT) && !m_editor.hasSelectedText()) {
                m_editor.selectAll();
                if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && SelectedCode() >= 0) {
                    clipboard->setText(hexText(m_document.ShownEntry(SelectedCode())));
                    if (id == res::ID_EDIT_CUT)
                        m_editor.del();
                    return true;
                }
            }
            if (id == res::ID_EDIT_COPY)
                m_editor.copy();
            else if (id == res::ID_EDIT_CUT)
                m_editor.cut();
            else
                m_editor.paste();
        }
        return true;
    default:
        return false;
    }
}

std::optional<CommandState> CellEditor::UpdateCommand(int id) const {
    const bool editing = m_editor.isVisible() && m_editRow != 0 && m_editColumn != 0;
    switch (id) {
    case res::ID_EDIT_COPY:
    case res::ID_EDIT_CUT:
        return CommandState{editing && !m_editor.text().isEmpty(), false};
    case res::ID_EDIT_PASTE: {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return CommandState{editing && clipboard && !clipboard->text().isEmpty(), false};
    }
    case res::ID_EDIT_UNDO:
        return CommandState{UndoActsOnCellText() || m_history.Stack().canUndo(), false};
    case res::ID_EDIT_REDO:
        return CommandState{m_history.Stack().canRedo(), false};
    default:
        return std::nullopt;
    }
}

void CellEditor::moveCell(int id) {
    PCCodePageToolBar* toolBar = m_frame.ToolBar();
    if ((id == res::ID_MOVE_UP || id == res::ID_MOVE_DOWN) && toolBar->CodePageListHasFocus()) {
        if (id == res::ID_MOVE_UP)
            toolBar->StepCodePageListUp();
        else
            toolBar->StepCodePageListDown();
        return;
    }
    if (m_model.Dimension() == 0)
        return;
    const int lastRow = m_grid.GetRowCount() - 1;
    const int lastColumn = m_grid.GetColumnCount() - 1;
    int row = m_editRow != 0 ? m_editRow : m_grid.GetCurrentRow();
    int column = m_editColumn != 0 ? m_editColumn : m_grid.GetCurrentColumn();
    // A start on a label cell counts as the first data cell of its row or column.
    row = qBound(1, row, lastRow);
    column = qBound(1, column, lastColumn);

    switch (id) {
    case res::ID_MOVE_UP:
        if (--row < 1)
            row = lastRow;
        break;
    case res::ID_MOVE_DOWN:
        if (++row > lastRow)
            row = 1;
        break;
    case res::ID_MOVE_NEXT:
    case res::ID_MOVE_RIGHT:
        if (++column > lastColumn) {
            ++row;
            column = 1;
        }
        if (row > lastRow)
            row = 1;
        break;
    default:  // previous
        if (--column < 1) {
            --row;
            column = lastColumn;
        }
        if (row < 1)
            row = lastRow;
        break;
    }
    goToCell(row, column);
}

void CellEditor::goToCell(int row, int column) {
    CommitEntry();
    // The cell left shows the table's value, not the last text typed into it.
    if (m_editRow != 0 && m_editColumn != 0)
        m_view.RefreshCell(m_editRow, m_editColumn);
    m_editRow = static_cast<short>(row);
    m_editColumn = static_cast<short>(column);
    m_grid.SetCurrentRow(m_editRow);
    m_grid.SetCurrentColumn(m_editColumn);
    SelectCell(row, column);
}

bool CellEditor::HandleTableKey(const QKeyEvent& key) {
    if (m_model.Dimension() == 0)
        return false;
    const int lastRow = m_grid.GetRowCount() - 1;
    const int lastColumn = m_grid.GetColumnCount() - 1;
    const int row = qBound(1, m_editRow != 0 ? int(m_editRow) : int(m_grid.GetCurrentRow()), lastRow);
    const int column = qBound(1, m_editColumn != 0 ? int(m_editColumn) : int(m_grid.GetCurrentColumn()), lastColumn);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control)
        return false;
    switch (key.key()) {
    case Qt::Key_Home:
        control ? goToCell(1, 1) : goToCell(row, 1);
        return true;
    case Qt::Key_End:
        control ? goToCell(lastRow, lastColumn) : goToCell(row, lastColumn);
        return true;
    case Qt::Key_PageUp:
        if (control)
            return false;
        goToCell(1, column);
        return true;
    case Qt::Key_PageDown:
        if (control)
            return false;
        goToCell(lastRow, column);
        return true;
    case Qt::Key_Escape:
        if (control || !m_editor.isVisible())
            return false;
        CancelCellEdit();
        return true;
    default:
        return false;
    }
}

void CellEditor::CancelCellEdit() {
    if (m_editRow == 0 || m_editColumn == 0)
        return;
    const int code = cellCode(m_editRow, m_editColumn);
    if (code >= m_document.ShownTableSize())
        return;
    enterValue(code, static_cast<unsigned>(m_savedValue));
    m_editText = hexText(static_cast<unsigned>(m_savedValue));
    m_editor.setText(m_editText);
    m_editor.selectAll();
    m_view.RefreshCell(m_editRow, m_editColumn);
    m_frame.ShowCodePair(static_cast<unsigned>(code), static_cast<unsigned>(m_savedValue),
                         m_document.ShowsEbcdicToAnsi() ? 1 : 0);
    m_frame.UpdateCommandStates();
}

void CellEditor::onEditorChanged(const QString& text) {
    m_editText = text;
    if (m_editRow == 0 || m_editColumn == 0)
        return;
    const int code = cellCode(m_editRow, m_editColumn);
    if (code >= m_document.ShownTableSize())
        return;
    const std::string entry = text.toLatin1().toStdString();
    if (text.size() <= 2 && IsValidHexEntry(entry)) {
        const unsigned value = static_cast<unsigned>(ParseHexEntry(entry));
        if (value != m_document.ShownEntry(code)) {
            enterValue(code, value);
            m_view.RefreshCell(m_editRow, m_editColumn);
            // The status bar follows the entry as it is typed.
            m_frame.ShowCodePair(static_cast<unsigned>(code), value, m_document.ShowsEbcdicToAnsi() ? 1 : 0);
        }
    } else if (m_document.ShownEntry(code) != static_cast<unsigned>(m_savedValue)) {
        // Text that is no entry puts back the value from the selection; only a real change
        // of the entry marks the document.
        enterValue(code, static_cast<unsigned>(m_savedValue));
        m_view.RefreshCell(m_editRow, m_editColumn);
    }
}

void CellEditor::enterValue(int code, unsigned value) {
    m_history.EnterEntry(code, value, language::String(res::IDS_EDIT_ENTRY).arg(QString::asprintf("%02X", code)));
}

void CellEditor::onEditorFocusLost() {
    CommitEntry();
    if (m_editRow != 0 && m_editColumn != 0)
        m_view.RefreshCell(m_editRow, m_editColumn);
    hideEditor();
}

// Our grid draws its frame inside its rectangle and each cell's line on the cell's right and
// bottom edge: the editor moves in by the frame and that line to lie over the cell's inside.
int CellEditor::cellInset() const { return m_grid.frameWidth() + 1; }

void CellEditor::hideEditor() {
    // The keys stay with the table rather than passing to the next control in the window.
    if (m_editor.hasFocus())
        m_grid.setFocus(Qt::OtherFocusReason);
    m_editor.move(0, 0);
    m_editor.resize(1, 1);
    m_editor.hide();
    m_frame.UpdateCommandStates();
}

void CellEditor::FollowGrid() {
    if (m_editor.isHidden() || m_editRow < 1 || m_editColumn < 1)
        return;
    const QRect g = m_grid.geometry();
    m_editor.setGeometry((m_view.CellWidth() + 1) * m_editColumn + g.left() - 1 + cellInset(),
                         (m_view.CellHeight() + 1) * m_editRow + g.top() - 1 + cellInset(), m_view.CellWidth() - 1,
                         m_view.CellHeight() - 1);
}

void CellEditor::placeEditor(int x, int y) {
    m_editor.setGeometry(x, y, m_view.CellWidth() - 1, m_view.CellHeight() - 1);
    m_editor.raise();
    m_editor.show();
    m_editor.setCursorPosition(m_editor.text().size());
    m_frame.UpdateCommandStates();
}

bool CellEditor::isMoveAccelerator(const QKeySequence& key) const {
    // The view's display commands too: the editor would take Ctrl+D as a delete of its own,
    // Ctrl+E as a move to its end.
    const int ids[] = {res::ID_MOVE_UP,        res::ID_MOVE_DOWN,         res::ID_MOVE_RIGHT,
                       res::ID_MOVE_LEFT,      res::ID_MOVE_NEXT,         res::ID_MOVE_PREVIOUS,
                       res::ID_GO_TO_CODE,     res::ID_VIEW_CHARACTERS,   res::ID_VIEW_DIFFERENCES,
                       res::ID_DIFFERENCES_LIST, res::ID_TEST_TEXT};
    for (int id : ids)
        if (const QAction* action = m_frame.Action(id))
            for (const QKeySequence& shortcut : action->shortcuts())
                if (shortcut == key)
                    return true;
    return false;
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_editor) {
        if (event->type() == QEvent::FocusOut) {
            // A menu opening, by the mouse or from the keyboard, keeps the cell being edited:
            // its commands are what the Edit menu offers.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason && m_editor.isVisible())
                onEditorFocusLost();
        } else if (event->type() == QEvent::FocusIn) {
            // Back from a menu or another window, typing retypes the cell, as after a click.
            QTimer::singleShot(0, &m_editor, [editor = &m_editor] { editor->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            // Home, End, Page Up and Down move between cells; Escape takes the edit back.
            if (HandleTableKey(*static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // The editor would keep its cursor keys; the move commands come first.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence sequence(key->keyCombination());
            if (isMoveAccelerator(sequence))
                return true;
            // Undo and Redo are the editor's while it has typing to take back or do again,
            // then the commands' for the edits of the tables.
            const auto isKeyOf = [&](int id) {
                const QAction* action = m_frame.Action(id);
                return action && action->shortcuts().contains(sequence);
            };
            if ((isKeyOf(res::ID_EDIT_UNDO) && !m_editor.isUndoAvailable()) ||
                (isKeyOf(res::ID_EDIT_REDO) && !m_editor.isRedoAvailable()))
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A click on the cell being edited retypes it, as a click on any other cell does:
            // with two characters at most, a caret between them would only block typing.
            m_editor.selectAll();
        }
    }
    return QObject::eventFilter(watched, event);
}

void CellEditor::showEditorMenu(const QPoint& at) {
    m_frame.UpdateCommandStates();
    QMenu menu(&m_editor);
    for (int id : {res::ID_EDIT_UNDO, 0, res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE, 0,
                   res::ID_GO_TO_OTHER_TABLE, res::ID_DESCRIBE_CHARACTER, res::ID_APPLY_STANDARD_HERE}) {
        if (id == 0)
            menu.addSeparator();
        else if (QAction* action = m_frame.Action(id))
            menu.addAction(action);
    }
    m_editorMenu = &menu;
    menu.exec(m_editor.mapToGlobal(at));
    m_editorMenu = nullptr;
}

int CellEditor::SelectedCode() const {
    if (m_editRow == 0 || m_editColumn == 0)
        return -1;
    const int code = cellCode(m_editRow, m_editColumn);
    return code < m_document.ShownTableSize() ? code : -1;
}

void CellEditor::CommitEntry() {
    m_history.EndEntry();
    const int code = SelectedCode();
    if (code < 0)
        return;
    const unsigned entry = m_document.ShownEntry(code);
    if (entry == static_cast<unsigned>(m_savedValue))
        return;
    m_savedValue = static_cast<int>(entry);
    // The typed text is an edit now: Undo takes the whole entry back, not a keystroke.
    if (m_editor.isUndoAvailable()) {
        const bool selected = m_editor.hasSelectedText();
        m_editor.setText(m_editor.text());
        if (selected)
            m_editor.selectAll();
    }
}

bool CellEditor::UndoActsOnCellText() const {
    return m_editor.isVisible() && SelectedCode() >= 0 && m_editor.isUndoAvailable();
}
