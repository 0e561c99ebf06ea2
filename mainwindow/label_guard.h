#pragma once
// Keeps the mouse off the grid's label row and column: while the pointer is over them the
// view holds the mouse, so that no click there reaches the grid or gives it the focus. The
// hold is the whole desktop's pointer, so it ends as soon as the pointer is anywhere else,
// the window goes inactive or the view is hidden.

#include <QPoint>
#include <Qt>

class CGridCtrl;
class PCCartelaView;

class LabelGuard {
public:
    LabelGuard(PCCartelaView& view, CGridCtrl& grid) : m_view(view), m_grid(grid) {}
    ~LabelGuard();
    LabelGuard(const LabelGuard&) = delete;
    LabelGuard& operator=(const LabelGuard&) = delete;

    /// True while the view holds the mouse.
    bool HoldsMouse() const { return m_holdsMouse; }

    /// The grid's mouse move, in pixels from the grid's corner: over a label, the view
    /// takes the mouse.
    void OnGridMouseMove(int x, int y);
    /// A move the view received while holding the mouse, in view coordinates.
    void OnViewMouseMove(const QPoint& at);
    /// The window lost the activation or the view was hidden.
    void Release();

private:
    /// True when `at` (view coordinates) lies over the grid's label row or column.
    bool overLabelCells(const QPoint& at) const;

    PCCartelaView& m_view;
    CGridCtrl& m_grid;
    bool m_holdsMouse = false;
    Qt::FocusPolicy m_gridFocusPolicy = Qt::StrongFocus;
};
