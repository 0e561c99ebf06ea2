/*
 * Switches the mouse between grid and view: a grid move over a label starts the hold, and a view
 * move elsewhere, Release or the destructor ends it. m_holdsMouse keeps each grab paired with one
 * release.
 */
#include "mainwindow/label_guard.h"

#include "ui/grid_ctrl.h"
#include "mainwindow/pccartela_view.h"

LabelGuard::~LabelGuard() {
    if (m_holdsMouse)
        m_view.releaseMouse();
}

void LabelGuard::OnGridMouseMove(int x, int y) {
    if (x < m_view.CellWidth() + 1 || y < m_view.CellHeight() + 1) {
        if (!m_holdsMouse) {
            m_view.grabMouse(Qt::ArrowCursor);
            m_holdsMouse = true;
            // A press while the view holds the mouse must not give the grid the focus either.
            m_gridFocusPolicy = m_grid.focusPolicy();
            m_grid.setFocusPolicy(Qt::NoFocus);
        }
    }
}

void LabelGuard::OnViewMouseMove(const QPoint& at) {
    if (m_holdsMouse && !overLabelCells(at))
        Release();
}

void LabelGuard::Release() {
    if (!m_holdsMouse)
        return;
    m_view.releaseMouse();
    m_holdsMouse = false;
    m_grid.setFocusPolicy(m_gridFocusPolicy);
}

// With cells 20 pixels wide and high, 20 is still a label position and 21 a data position on
// either axis, the same edge OnGridMouseMove tests.
bool LabelGuard::overLabelCells(const QPoint& at) const {
    const QRect g = m_grid.geometry();
    const int gx = at.x() - g.left();
    const int gy = at.y() - g.top();
    const bool inGrid = 0 < at.x() && 0 < at.y() && 0 <= gx && gx < g.width() && 0 <= gy && gy < g.height();
    const bool overData = m_view.CellWidth() < gx && m_view.CellHeight() < gy;
    return inGrid && !overData;
}
