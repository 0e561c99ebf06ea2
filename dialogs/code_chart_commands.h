#pragma once
// File > Print and File > Export Code Chart: the shown table as a code chart, on the
// printer the user picks or in a PDF or SVG file.

#include "chart/code_chart_files.h"
#include "printing/chart_printer.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class PCCartelaDoc;
class QWidget;

/// Lets the user set up the printer; false when cancelled. Tests put their own in place of
/// the print dialog; empty restores it.
chart::PrinterSetup SetChartPrinterSetup(chart::PrinterSetup setup);

/// Asks for the file to export the chart to, `suggested` first; nullopt when cancelled.
using ChartFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;
ChartFileChooser SetChartFileChooser(ChartFileChooser chooser);

/// The chart of the table the document shows (unsaved edits included), dated `date`.
chart::CodeChart ChartOfShownTable(PCCartelaDoc& document, QDate date);

/// Runs Print or Export Code Chart; false for any other command. What was done shows in the
/// status bar of `parent` when it is a main window, what failed in a message.
bool RunCodeChartCommand(QWidget* parent, PCCartelaDoc& document, int commandId);
