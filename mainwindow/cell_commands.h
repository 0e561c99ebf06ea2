#pragma once
// What the grid's context menu offers for one cell beside the clipboard: the cell of its
// entry in the other table, the description of its character, and the standard's entry put
// in its place. The menu opens on the cell clicked, which becomes the selected one.

#include "document/pccartela_doc.h"

#include <QPoint>

#include <optional>

class CGridCtrl;
class PCCartelaFrame;
class PCCartelaView;
class QMenu;
class TableGridModel;
namespace ui {
class EditHistory;
}

class CellCommands {
public:
    CellCommands(PCCartelaView& view, PCCartelaFrame& frame, PCCartelaDoc& document, ui::EditHistory& history,
                 TableGridModel& model, CGridCtrl& grid);

    /// Handles the three commands; false for the others.
    bool OnCommand(int id);
    std::optional<CommandState> UpdateCommand(int id) const;

    /// The commands of the menu, in order, 0 for a separator.
    static const std::vector<int>& MenuCommands();
    /// Adds the menu's actions to `menu` from the frame's.
    void AddTo(QMenu& menu) const;
    /// The grid's menu at `at` (grid coordinates): the data cell there is selected first.
    void ShowGridMenu(const QPoint& at);
    /// The menu while it is open, else null.
    QMenu* OpenMenu() const { return m_openMenu; }

private:
    /// The standard's entry for the selected cell where it differs from the entry; -1 else.
    int standardEntryHere() const;

    PCCartelaView& m_view;
    PCCartelaFrame& m_frame;
    PCCartelaDoc& m_document;
    ui::EditHistory& m_history;
    TableGridModel& m_model;
    CGridCtrl& m_grid;
    QMenu* m_openMenu = nullptr;
};
