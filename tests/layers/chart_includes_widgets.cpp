// Must not build: the chart is drawn with QtGui alone, so that the tool can draw it.
#include "chart/code_chart_painter.h"
#include <QWidget>
