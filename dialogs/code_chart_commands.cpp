#include "dialogs/code_chart_commands.h"

#include "chart/code_chart_painter.h"
#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/language_library.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>

#include <utility>

namespace {

constexpr int kStatusMessageMs = 5000;

bool askWithPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> askWithFileDialog(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, language::String(res::IDS_CHART_EXPORT_TITLE));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters{language::String(res::IDS_FILTER_PDF), language::String(res::IDS_FILTER_SVG)};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo suggestedFile(suggested);
    dialog.setDirectory(suggestedFile.absolutePath());
    dialog.selectFile(suggestedFile.fileName());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(filter == filters[1] ? QStringLiteral("svg") : QStringLiteral("pdf"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

ChartPrinterSetup& printerSetup() {
    static ChartPrinterSetup current = askWithPrintDialog;
    return current;
}

ChartFileChooser& fileChooser() {
    static ChartFileChooser current = askWithFileDialog;
    return current;
}

void showStatus(QWidget* parent, const QString& text) {
    if (auto* window = qobject_cast<QMainWindow*>(parent))
        window->statusBar()->showMessage(text, kStatusMessageMs);
}

// The code page's name as a file name in the user's documents (or home) folder.
QString suggestedFileName(const PCCartelaDoc& document) {
    const std::string name = document.CurrentName();
    QString file = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return (documents.exists() ? documents : QDir::home()).filePath(file + QStringLiteral(".pdf"));
}

void exportChart(QWidget* parent, PCCartelaDoc& document) {
    const std::optional<QString> chosen = fileChooser()(parent, suggestedFileName(document));
    if (!chosen)
        return;
    const std::string path = QFile::encodeName(*chosen).toStdString();
    const std::optional<chart::ChartFileFormat> format = chart::ChartFormatFromFileName(path);
    const installation::Result written =
        format ? chart::WriteCodeChart(chart::MakeCodeChart(document, QDate::currentDate()), path, *format)
               : installation::Result::Failed(res::IDS_CHART_EXPORT_FAILED,
                                              path + ": the file name must end in .pdf or .svg");
    if (!written) {
        ShowProblems(written);
        return;
    }
    showStatus(parent, language::String(res::IDS_CHART_EXPORTED).arg(QDir::toNativeSeparators(*chosen)));
}

void printChart(QWidget* parent, PCCartelaDoc& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLocal8Bit(document.CurrentName().c_str()));
    if (!printerSetup()(parent, printer))
        return;
    if (!PrintCodeChart(printer, chart::MakeCodeChart(document, QDate::currentDate()))) {
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        ShowProblems(installation::Result::Failed(res::IDS_PRINT_FAILED,
                                                  where.toLocal8Bit().toStdString() + ": the printer could not be started"));
        return;
    }
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName()
                                                             : QDir::toNativeSeparators(printer.outputFileName());
    showStatus(parent, language::String(res::IDS_CHART_PRINTED).arg(where));
}

} // namespace

ChartPrinterSetup SetChartPrinterSetup(ChartPrinterSetup setup) {
    return std::exchange(printerSetup(), setup ? std::move(setup) : ChartPrinterSetup(askWithPrintDialog));
}

ChartFileChooser SetChartFileChooser(ChartFileChooser chooser) {
    return std::exchange(fileChooser(), chooser ? std::move(chooser) : ChartFileChooser(askWithFileDialog));
}

std::optional<chart::ChartLayout> PrintCodeChart(QPrinter& printer, const chart::CodeChart& chart) {
    QPainter painter;
    if (!painter.begin(&printer))
        return std::nullopt;
    const QRectF page(0, 0, printer.width(), printer.height());
    chart::ChartLayout layout = chart::PaintCodeChart(painter, chart, page);
    if (!painter.end())
        return std::nullopt;
    return layout;
}

bool RunCodeChartCommand(QWidget* parent, PCCartelaDoc& document, int commandId) {
    if (commandId != res::ID_PRINT_CHART && commandId != res::ID_EXPORT_CHART)
        return false;
    if (document.ShownTableSize() == 0)
        return true;
    if (commandId == res::ID_PRINT_CHART)
        printChart(parent, document);
    else
        exportChart(parent, document);
    return true;
}
