#pragma once
// A label that shows its text cut at the end with "…" where it is too narrow, and the whole
// text in its tool tip then: the status bar's description of the selected cell.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    /// The text as shown, cut to the label's width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip();
};
