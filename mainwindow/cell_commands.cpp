/*
 * Carries out the grid menu's commands for the selected cell: going to the matching cell of the
 * other table, describing the character, and putting in the standard's entry. The view says which
 * code is selected, the document gives its entry and the model's look the standard's. A pending
 * entry is committed before the selection, the table or an entry changes. OnCommand and
 * UpdateCommand turn down ids that are not theirs, with false and nullopt.
 */
#include "mainwindow/cell_commands.h"

#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/table_grid_model.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/grid_ctrl.h"
#include "ui/language_library.h"

#include <QMenu>

CellCommands::CellCommands(PCCartelaView& view, PCCartelaFrame& frame, PCCartelaDoc& document,
                           ui::EditHistory& history, TableGridModel& model, CGridCtrl& grid)
    : m_view(view), m_frame(frame), m_document(document), m_history(history), m_model(model), m_grid(grid) {}

const std::vector<int>& CellCommands::MenuCommands() {
    static const std::vector<int> commands = {res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE, 0,
                                              res::ID_GO_TO_OTHER_TABLE, res::ID_DESCRIBE_CHARACTER,
                                              res::ID_APPLY_STANDARD_HERE};
    return commands;
}

// The actions are the frame's own, so their states and shortcuts are shared with it; an id without
// an action is left out.
void CellCommands::AddTo(QMenu& menu) const {
    for (int id : MenuCommands()) {
        if (id == 0)
            menu.addSeparator();
        else if (QAction* action = m_frame.Action(id))
            menu.addAction(action);
    }
}

void CellCommands::ShowGridMenu(const QPoint& at) {
    const QModelIndex cell = m_grid.indexAt(m_grid.viewport()->mapFrom(&m_grid, at));
    // A label cell has no code: the click leaves the selection alone, and the menu opens for the
    // cell selected before.
    if (cell.isValid() && m_model.CodeAt(cell.row(), cell.column()) >= 0) {
        m_view.CommitEntry();
        m_view.SelectCell(cell.row(), cell.column());
    }
    if (m_view.SelectedCode() < 0)
        return;
    // Comes after the selection, so that the menu shows what is possible for the new cell.
    m_frame.UpdateCommandStates();
    QMenu menu(&m_grid);
    AddTo(menu);
    // The menu lives on the stack and exec() returns when it closes, so the pointer is valid only
    // in between.
    m_openMenu = &menu;
    menu.exec(m_grid.mapToGlobal(at));
    m_openMenu = nullptr;
}

// Also -1 without a selected cell or without a standard's entry for its code.
int CellCommands::standardEntryHere() const {
    const int code = m_view.SelectedCode();
    if (code < 0)
        return -1;
    const int standard = m_model.Look().ReferenceEntry(m_document.ShowsEbcdicToAnsi(), code);
    return standard >= 0 && static_cast<unsigned>(standard) != m_document.ShownEntry(code) ? standard : -1;
}

bool CellCommands::OnCommand(int id) {
    const int code = m_view.SelectedCode();
    switch (id) {
    case res::ID_GO_TO_OTHER_TABLE:
        if (code >= 0) {
            // The entry is the code of the other table's cell that should lead back here.
            const int entry = static_cast<int>(m_document.ShownEntry(code));
            // The entry was read before the switch, since ShownEntry answers for the table being
            // shown. From EBCDIC C1 with entry 41, the other table opens at code 41, whose entry
            // should be C1.
            m_view.CommitEntry();
            m_frame.OnCommand(m_document.ShowsEbcdicToAnsi() ? res::ID_SHOW_ANSI_TO_EBCDIC : res::ID_SHOW_EBCDIC_TO_ANSI);
            m_view.GoToCode(entry);
        }
        // True even when no cell is selected: the command is handled here, it just has nothing to
        // do.
        return true;
    case res::ID_DESCRIBE_CHARACTER:
        if (code >= 0)
            ShowTextMessage(m_model.Look()
                                .Describe(m_document.ShowsEbcdicToAnsi(), code, m_document.ShownEntry(code))
                                .toLocal8Bit()
                                .toStdString(),
                            MessageIcon::None, MessageButtons::Ok);
        return true;
    case res::ID_APPLY_STANDARD_HERE:
        // The same test enables the command in UpdateCommand, so an entry equal to the standard's
        // adds no step to the history.
        if (const int standard = standardEntryHere(); standard >= 0) {
            m_view.CommitEntry();
            m_history.Perform(language::String(res::IDS_EDIT_APPLY_REFERENCE),
                              [&] { m_document.SetShownEntry(code, static_cast<unsigned>(standard)); });
            m_document.UpdateAllViews();
            m_view.GoToCode(code);
        }
        return true;
    default:
        return false;
    }
}

std::optional<CommandState> CellCommands::UpdateCommand(int id) const {
    switch (id) {
    case res::ID_GO_TO_OTHER_TABLE:
    case res::ID_DESCRIBE_CHARACTER:
        return CommandState{m_view.SelectedCode() >= 0, false};
    case res::ID_APPLY_STANDARD_HERE:
        return CommandState{standardEntryHere() >= 0, false};
    default:
        return std::nullopt;
    }
}
