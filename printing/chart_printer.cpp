/*
 * Prepares a high-resolution printer, lets the caller's setup or Qt's dialog adjust it, then
 * paints the chart on the resulting page.
 */
#include "printing/chart_printer.h"

#include "chart/code_chart_painter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool askWithPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// C linkage keeps the name unmangled, so it must stay equal to kPrintChartSymbol for the lookup to
// succeed.
extern "C" __attribute__((visibility("default"))) chart::PrintOutcome
CartelaPrintChart(QWidget* parent, const chart::CodeChart& chart, const QString& documentName,
                  const chart::PrinterSetup& setup, QString& where) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // The margins of the chart files, unless the user picks others.
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // Cancelling leaves `where` untouched; a later NotStarted returns with it already filled.
    if (!(setup ? setup(parent, printer) : askWithPrintDialog(parent, printer)))
        return chart::PrintOutcome::Cancelled;
    where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer))
        return chart::PrintOutcome::NotStarted;
    // The size is read after the setup, so it follows the paper and margins the user picked.
    chart::PaintCodeChart(painter, chart, QRectF(0, 0, printer.width(), printer.height()));
    // Ending explicitly yields a result to check, which the painter's destructor would drop.
    return painter.end() ? chart::PrintOutcome::Printed : chart::PrintOutcome::NotStarted;
}
