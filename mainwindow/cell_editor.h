#pragma once
// The in-place editor over the selected cell and the view's keys: selecting a cell,
// typing its entry, keeping it as one undoable edit or taking it back with Escape, the
// moves between cells (arrows, Tab, Home, End, Page Up, Page Down) and the Edit commands
// that act on the cell's text.

#include <QColor>
#include <QObject>
#include <QString>

#include <optional>

class CGridCtrl;
struct CommandState;
class PCCartelaDoc;
class PCCartelaFrame;
class PCCartelaView;
class QKeyEvent;
class QKeySequence;
class QLineEdit;
class QMenu;
class QPoint;
class TableGridModel;
namespace ui {
class EditHistory;
}

class CellEditor : public QObject {
    Q_OBJECT
public:
    CellEditor(PCCartelaView& view, PCCartelaFrame& frame, PCCartelaDoc& document, ui::EditHistory& history,
               CGridCtrl& grid, TableGridModel& model, QLineEdit& editor);
    /// The editor outlives this object by a little: its events and signals go to no one.
    ~CellEditor() override;

    /// Before the first layout: the editor shows the text of the cell selected last.
    void ShowEditText();
    /// After the first layout: the editor over the first data cell, or hidden without a table.
    void Start();

    /// Selects data cell (row, column); the caller has set the edit cell to it.
    void SelectCell(int row, int column);
    /// The cells changed size: the editor moves onto its cell again, its text as it is.
    void FollowGrid();
    /// The grid's current cell was clicked: keeps the entry of the cell left and selects the
    /// clicked one, or hides the editor for a label cell.
    void CellClicked();
    /// Escape in the editor: the entry and the editor go back to the value at selection.
    void CancelCellEdit();
    /// Ends the entry of the selected cell: what was typed into it is one undoable edit, and
    /// typing there again starts another.
    void CommitEntry();
    /// True while Undo acts on the text typed in the cell rather than on the edits.
    bool UndoActsOnCellText() const;
    /// Home, End, Page Up, Page Down (with Control: codes 00 and FF) and Escape.
    bool HandleTableKey(const QKeyEvent& key);

    /// The moves, Undo, Redo, Cut, Copy and Paste; false for other commands.
    bool OnCommand(int id);
    std::optional<CommandState> UpdateCommand(int id) const;

    /// The code of the selected data cell, -1 for none.
    int SelectedCode() const;
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    int SavedValue() const { return m_savedValue; }
    /// The editor's menu while it is open, else null.
    QMenu* EditorMenu() const { return m_editorMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditorChanged(const QString& text);
    /// Writes `value` at the selected cell as part of its entry's edit.
    void enterValue(int code, unsigned value);
    void onEditorFocusLost();
    void moveCell(int id);
    /// Selects data cell (row, column) after refreshing the cell left.
    void goToCell(int row, int column);
    void hideEditor();
    void showEditorMenu(const QPoint& at);
    void placeEditor(int x, int y);
    int cellInset() const;
    bool isMoveAccelerator(const QKeySequence& key) const;

    PCCartelaView& m_view;
    PCCartelaFrame& m_frame;
    PCCartelaDoc& m_document;
    ui::EditHistory& m_history;
    CGridCtrl& m_grid;
    TableGridModel& m_model;
    QLineEdit& m_editor;

    int m_savedValue = 0;
    short m_editColumn = 1;
    short m_editRow = 1;
    QColor m_editBrush{255, 255, 255};
    QString m_editText;
    QMenu* m_editorMenu = nullptr;  // while the editor's menu is open
};
