/*
 * Turns the table the document shows into a code chart and sends it to a file or to the printer.
 * RunCodeChartCommand is the entry: it picks the print or the export path, and both build their
 * chart through ChartOfShownTable with today's date. Export asks the current file chooser for a
 * name, derives the format from its ending and writes; print first fetches its function from a
 * library loaded at run time. The chooser, the printer setup and the loaded function are static
 * state kept between commands, and the two setters swap the first two. Success goes to the status
 * bar, failure to ShowProblems.
 */
#include "dialogs/code_chart_commands.h"

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/language_library.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QCoreApplication>
#include <QLibrary>
#include <QStandardPaths>
#include <QStatusBar>

#include <utility>

namespace {

constexpr int kStatusMessageMs = 5000;

// The default chooser: a save dialog opened on the folder and name of `suggested`. Cancelling, or
// ending without a selected file, gives nullopt, which exportChart takes as nothing to do.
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
    // The default suffix is added to a name typed without one, so it has to follow the filter:
    // "chart" becomes chart.svg under the SVG filter and chart.pdf under the other.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(filter == filters[1] ? QStringLiteral("svg") : QStringLiteral("pdf"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

chart::PrinterSetup& printerSetup() {
    static chart::PrinterSetup current;
    return current;
}

// The printing module: beside the program (a build folder), else where it is installed.
// Loaded once, on the first Print; null, with the reason in `error`, when it cannot be.
chart::PrintChartFunction printingModule(QString& error) {
    // Both statics outlive the call, so the function pointer stays usable for later prints. After
    // a failure `print` is still null and the next Print searches again.
    static QLibrary library;
    static chart::PrintChartFunction print = nullptr;
    if (print)
        return print;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& folder : {programFolder.path(), programFolder.filePath(QStringLiteral(CARTELA_MODULES_FROM_PROGRAM))}) {
        library.setFileName(QDir(folder).filePath(QLatin1String(chart::kPrintingModule)));
        if (library.load())
            break;
    }
    // resolve() gives null both when neither folder held a loadable library and when the symbol is
    // missing, so the one test below covers both cases.
    print = reinterpret_cast<chart::PrintChartFunction>(library.resolve(chart::kPrintChartSymbol));
    if (!print)
        error = library.errorString();
    return print;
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
    // A slash would be read as a folder separator by filePath(): a code page named "A/B" is
    // suggested as A-B.pdf.
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return (documents.exists() ? documents : QDir::home()).filePath(file + QStringLiteral(".pdf"));
}

void exportChart(QWidget* parent, PCCartelaDoc& document) {
    const std::optional<QString> chosen = fileChooser()(parent, suggestedFileName(document));
    if (!chosen)
        return;
    const std::string path = QFile::encodeName(*chosen).toStdString();
    // The ending of the name alone decides the format, whatever filter was picked; without a known
    // ending no chart is made and nothing is written.
    const std::optional<chart::ChartFileFormat> format = chart::ChartFormatFromFileName(path);
    const installation::Result written =
        format ? chart::WriteCodeChart(ChartOfShownTable(document, QDate::currentDate()), path, *format)
               : installation::Result::Failed(res::IDS_CHART_EXPORT_FAILED,
                                              path + ": the file name must end in .pdf or .svg");
    if (!written) {
        ShowProblems(written);
        return;
    }
    showStatus(parent, language::String(res::IDS_CHART_EXPORTED).arg(QDir::toNativeSeparators(*chosen)));
}

void printChart(QWidget* parent, PCCartelaDoc& document) {
    QString error;
    const chart::PrintChartFunction print = printingModule(error);
    if (!print) {
        ShowProblems(installation::Result::Failed(res::IDS_PRINTING_MISSING, error.toLocal8Bit().toStdString()));
        return;
    }
    const std::string name = document.CurrentName();
    QString where;
    // `where` is filled in by the print function; it ends up in the success text as well as in the
    // failure text.
    switch (print(parent, ChartOfShownTable(document, QDate::currentDate()),
                  QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())), printerSetup(), where)) {
    case chart::PrintOutcome::Printed:
        showStatus(parent, language::String(res::IDS_CHART_PRINTED).arg(QDir::toNativeSeparators(where)));
        break;
    case chart::PrintOutcome::Cancelled:
        break;
    case chart::PrintOutcome::NotStarted:
        ShowProblems(installation::Result::Failed(
            res::IDS_PRINT_FAILED, QDir::toNativeSeparators(where).toLocal8Bit().toStdString() + ": the printer could not be started"));
        break;
    }
}

} // namespace

// Hands back the setup that was in force, so the caller can restore it later.
chart::PrinterSetup SetChartPrinterSetup(chart::PrinterSetup setup) {
    return std::exchange(printerSetup(), std::move(setup));
}

// An empty chooser is replaced by the file dialog, because exportChart calls the stored one
// without testing it.
ChartFileChooser SetChartFileChooser(ChartFileChooser chooser) {
    return std::exchange(fileChooser(), chooser ? std::move(chooser) : ChartFileChooser(askWithFileDialog));
}

chart::CodeChart ChartOfShownTable(PCCartelaDoc& document, QDate date) {
    chart::ChartSource source;
    // Without a shown table the chart is made from a default source, and none of the document's
    // entries are read.
    if (document.ShownTableSize() == 0)
        return chart::MakeCodeChart(source, date);
    source.installation = &document.GetInstallation();
    source.position = document.CurrentIndex();
    source.ebcdicToAnsi = document.ShowsEbcdicToAnsi();
    for (int code = 0; code < kTableBytes; ++code)
        source.table[static_cast<std::size_t>(code)] = static_cast<unsigned char>(document.ShownEntry(code));
    source.displayName = document.CurrentName();
    source.directionLabel = document.DirectionLabel();
    return chart::MakeCodeChart(source, date);
}

bool RunCodeChartCommand(QWidget* parent, PCCartelaDoc& document, int commandId) {
    if (commandId != res::ID_PRINT_CHART && commandId != res::ID_EXPORT_CHART)
        return false;
    // Still true: the command belongs here even when there is no table to draw, and false would
    // mean that it is some other command.
    if (document.ShownTableSize() == 0)
        return true;
    if (commandId == res::ID_PRINT_CHART)
        printChart(parent, document);
    else
        exportChart(parent, document);
    return true;
}
