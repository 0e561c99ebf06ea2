#pragma once
// File > Print and File > Export Code Chart: the shown table as a code chart, on the
// printer the user picks or in a PDF or SVG file.

#include "chart/code_chart_files.h"

#include <QString>

#include <functional>
#include <optional>

class PCCartelaDoc;
class QPrinter;
class QWidget;

/// Lets the user set up `printer`; false when cancelled. Tests put their own in place of the
/// print dialog.
using ChartPrinterSetup = std::function<bool(QWidget* parent, QPrinter& printer)>;
ChartPrinterSetup SetChartPrinterSetup(ChartPrinterSetup setup);

/// Asks for the file to export the chart to, `suggested` first; nullopt when cancelled.
using ChartFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;
ChartFileChooser SetChartFileChooser(ChartFileChooser chooser);

/// Paints `chart` on one page of `printer` and returns the layout in its device pixels;
/// nullopt when the printer could not be started.
std::optional<chart::ChartLayout> PrintCodeChart(QPrinter& printer, const chart::CodeChart& chart);

/// Runs Print or Export Code Chart; false for any other command. What was done shows in the
/// status bar of `parent` when it is a main window, what failed in a message.
bool RunCodeChartCommand(QWidget* parent, PCCartelaDoc& document, int commandId);
