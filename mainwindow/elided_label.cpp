/*
 * Paints the label's text cut to the current width; text() stays whole, so widening brings the
 * rest back.
 */
#include "mainwindow/elided_label.h"

#include <QPainter>
#include <QStyle>

QString ElidedLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // QLabel's own painting is bypassed, so the frame is drawn here.
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateTip();
}

// An empty string removes the tip when nothing was cut.
void ElidedLabel::updateTip() { setToolTip(ShownText() == text() ? QString() : text()); }
