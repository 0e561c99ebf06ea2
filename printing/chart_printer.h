#pragma once
// Printing a code chart: a module of its own that the program loads on the first Print, so
// that a start that never prints does not load Qt's print support.

#include "chart/code_chart.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace chart {

/// Lets the user set up the printer; false when cancelled. Empty: Qt's print dialog.
using PrinterSetup = std::function<bool(QWidget* parent, QPrinter& printer)>;

enum class PrintOutcome { Printed = 0, Cancelled = 1, NotStarted = 2 };

/// The module's one entry point, found by this name: sets up the printer (through `setup`
/// when not empty) and prints `chart` on one page. `where` receives the printer's name, or
/// the file a printer to file wrote.
using PrintChartFunction = PrintOutcome (*)(QWidget* parent, const CodeChart& chart, const QString& documentName,
                                            const PrinterSetup& setup, QString& where);
inline constexpr const char* kPrintChartSymbol = "CartelaPrintChart";
/// The module's file name without its suffix, as QLibrary takes it.
inline constexpr const char* kPrintingModule = "cartela-printing";

} // namespace chart
