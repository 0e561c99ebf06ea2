/*
 * Fills a text field with marked pieces and turns positions in it back into item numbers. Show
 * writes the text and, alongside, records a span of document positions for each piece that belongs
 * to an item. Clicks, tool tips and Enter arrive through eventFilter, are mapped to a position and
 * looked up in those spans by ItemAt. Text and spans must therefore be replaced together, as Show
 * and ShowNote do.
 */
#include "dialogs/trial_row_view.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>

// The field becomes the QObject parent and so deletes this object along with itself.
TrialRowView::TrialRowView(QTextEdit* field) : QObject(field), m_field(field), m_viewport(field->viewport()) {
    // Has to come before the interaction flags are set, because setReadOnly resets them and would
    // take the keyboard selection away again.
    m_field->setReadOnly(true);
    m_field->setUndoRedoEnabled(false);
    // A caret to walk the items with the keyboard; Enter goes to the item's cell.
    m_field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_field->setTabChangesFocus(true);
    // Both are watched because key presses go to the field while mouse and tool tip events go to
    // its viewport.
    m_field->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

QTextCharFormat TrialRowView::MarkFormat(TrialMark mark) {
    QTextCharFormat format;
    switch (mark) {
    case TrialMark::None:
        break;
    case TrialMark::NotBack:
        format.setBackground(QColor(0xFF, 0xB0, 0xB0));
        format.setFontWeight(QFont::Bold);
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(0xA0, 0x10, 0x10));
        break;
    case TrialMark::Outside:
        format.setBackground(QColor(0xD0, 0xD0, 0xD0));
        format.setFontItalic(true);
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case TrialMark::Differs:
        // The amber of the grid's difference marks.
        format.setBackground(QColor(0xFF, 0xD5, 0x80));
        format.setFontWeight(QFont::Bold);
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    }
    return format;
}

void TrialRowView::Show(const std::vector<TrialPiece>& pieces, std::function<QString(int)> tipOf) {
    // Read before clear(), which moves the caret to the start.
    const int caret = m_field->textCursor().position();
    m_field->clear();
    m_spans.clear();
    m_tipOf = std::move(tipOf);
    QTextCursor cursor(m_field->document());
    cursor.beginEditBlock();
    // Pieces of one mark go in as one run, whatever items they belong to: a row of many
    // thousand items stays quick to build. Positions are counted alongside.
    QString run;
    TrialMark runMark = TrialMark::None;
    // Counts UTF-16 units, as QTextCursor does, so a character beyond U+FFFF takes two positions.
    int position = 0;
    for (const TrialPiece& piece : pieces) {
        const QString text = QString::fromUtf8(piece.text.data(), static_cast<qsizetype>(piece.text.size()));
        // A change of mark writes out the run so far. Unmarked "41" and " " followed by a marked
        // "42" go in as "41 " and "42", with the spans 0 to 2 and 3 to 5 when the blank has no
        // item.
        if (piece.mark != runMark && !run.isEmpty()) {
            cursor.insertText(run, MarkFormat(runMark));
            run.clear();
        }
        runMark = piece.mark;
        if (piece.item >= 0)
            m_spans.push_back({position, position + static_cast<int>(text.size()), piece.item});
        run += text;
        position += static_cast<int>(text.size());
    }
    // The last run has no following piece to write it out.
    if (!run.isEmpty())
        cursor.insertText(run, MarkFormat(runMark));
    cursor.endEditBlock();
    // The caret stays where it was, so Enter after an edit goes to the same item.
    QTextCursor kept(m_field->document());
    // A shorter text pulls the caret back to its end. characterCount includes the closing
    // paragraph separator, so an empty document gives 1 - 1 = 0.
    kept.setPosition(std::min(caret, m_field->document()->characterCount() - 1));
    m_field->setTextCursor(kept);
}

void TrialRowView::ShowNote(const QString& text) {
    // Without spans ItemAt finds nothing, so clicks and Enter on the note activate no item.
    m_spans.clear();
    m_tipOf = nullptr;
    m_field->setPlainText(text);
}

int TrialRowView::ItemAt(int position) const {
    // Finds the first span that ends after the position, which needs the spans in ascending order.
    // With spans 0 to 2 and 3 to 5, position 2 finds the second, but that starts at 3, so the
    // result is -1.
    const auto found = std::upper_bound(m_spans.begin(), m_spans.end(), position,
                                        [](int at, const Span& span) { return at < span.end; });
    return found != m_spans.end() && found->start <= position ? found->item : -1;
}

int TrialRowView::PositionOf(int item) const {
    // Searched one by one, as the spans are ordered by position and not by item number.
    for (const Span& span : m_spans)
        if (span.item == item)
            return span.start;
    return -1;
}

int TrialRowView::itemAtPoint(const QPoint& point) const {
    const QTextCursor cursor = m_field->cursorForPosition(point);
    int position = cursor.position();
    // The cursor falls between two characters: the one under the point is before it when
    // the point is left of the cursor.
    if (position > 0 && point.x() < m_field->cursorRect(cursor).left())
        --position;
    return ItemAt(position);
}

bool TrialRowView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::ToolTip &&
        type != QEvent::KeyPress)
        return false;
    // Compared with the stored pointer, so that the field is not asked for its viewport while it
    // is being destroyed.
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            // A click, not the end of a selection drag.
            if (mouse->button() == Qt::LeftButton &&
                (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
                if (const int item = itemAtPoint(at); item >= 0)
                    Q_EMIT Activated(item);
            }
        } else if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int item = itemAtPoint(help->pos());
            // Calling an empty std::function would throw, and m_tipOf is empty after ShowNote.
            const QString tip = item >= 0 && m_tipOf ? m_tipOf(item) : QString();
            if (!tip.isEmpty())
                QToolTip::showText(help->globalPos(), tip, m_field);
            else
                QToolTip::hideText();
            return true;
        }
        // Presses and releases go on to the field, which still needs them for selecting text.
        return false;
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int position = m_field->textCursor().position();
            // A caret right behind an item counts as on it: after a last span of 0 to 2, position
            // 2 finds nothing and position 1 finds the item.
            int item = ItemAt(position);
            if (item < 0 && position > 0)
                item = ItemAt(position - 1);
            if (item >= 0)
                Q_EMIT Activated(item);
            // Enter is used up even without an item, so it does not travel on to the dialog and
            // press its default button.
            return true;
        }
    }
    return false;
}
