#pragma once
// One row of the test text panel: a read-only text field of the template that shows a
// trial's bytes or characters with their marks, and tells which item the user clicked or
// pressed Enter on. Marks are told apart by their underline and weight as well as colour.

#include "document/test_text_logic.h"

#include <QObject>
#include <QString>
#include <QTextCharFormat>

#include <functional>
#include <vector>

class QTextEdit;

class TrialRowView : public QObject {
    Q_OBJECT
public:
    /// Takes over `field`'s mouse clicks, Enter and tool tips; the field stays the template's.
    explicit TrialRowView(QTextEdit* field);

    /// Shows `pieces`; `tipOf` gives an item's tool tip when the pointer rests on it.
    void Show(const std::vector<TrialPiece>& pieces, std::function<QString(int)> tipOf);
    /// Shows plain text without items: why there is nothing to show.
    void ShowNote(const QString& text);

    /// The item of the character at document position `position`, -1 for none.
    int ItemAt(int position) const;
    /// The first document position of `item`, -1 when the row does not show it.
    int PositionOf(int item) const;
    QTextEdit* Field() const { return m_field; }

    /// How a mark looks.
    static QTextCharFormat MarkFormat(TrialMark mark);

Q_SIGNALS:
    /// The user clicked an item, or pressed Enter on it.
    void Activated(int item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The item under a point of the field's viewport, -1 for none.
    int itemAtPoint(const QPoint& point) const;

    struct Span {
        int start;
        int end;
        int item;
    };
    QTextEdit* m_field;
    QWidget* m_viewport;  // kept: the field is no scroll area any more while it goes
    std::vector<Span> m_spans;  // in document order
    std::function<QString(int)> m_tipOf;
    QPoint m_pressedAt;
};
