/*
 * Carries out the import and export of the open code page's tables through files, from picking the
 * file to telling the result. RunTableFileCommand asks the current chooser for a path and a format
 * and hands them to ImportTables or ExportTables, which leave the file work to the exchange
 * functions and show a message on failure. The chooser, the last folder and the document that
 * names a new file live in function-local statics, shared between calls. The filter list and the
 * choice read back from it both rest on the order of offeredFormats, so they must change together.
 */
#include "dialogs/table_file_commands.h"

#include "document/pccartela_doc.h"
#include "document/document_exchange.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

#include <utility>

namespace {

// In milliseconds: the note leaves the status bar after 5 seconds.
constexpr int kDoneMessageMs = 5000;

int filterId(exchange::TableFormat format) {
    switch (format) {
    case exchange::TableFormat::HexText:
        return res::IDS_FILTER_HEX_TEXT;
    case exchange::TableFormat::Ucm:
        return res::IDS_FILTER_UCM;
    case exchange::TableFormat::Binary:
        return res::IDS_FILTER_BINARY;
    case exchange::TableFormat::CSource:
        return res::IDS_FILTER_C_SOURCE;
    case exchange::TableFormat::Charmap:
        return res::IDS_FILTER_CHARMAP;
    }
    // With no default case above, compilers can warn of an enumerator without a filter; a value
    // outside the cases gives 0.
    return 0;
}

// Keeps the order of AllFormats, which ties a filter's place in the dialog to its format.
std::vector<exchange::TableFormat> offeredFormats(bool forImport) {
    std::vector<exchange::TableFormat> formats;
    for (exchange::TableFormat format : exchange::AllFormats())
        if (forImport ? exchange::CanRead(format) : exchange::CanWrite(format))
            formats.push_back(format);
    return formats;
}

/// Where the last import or export was, for the next file dialog; empty before the first.
QString& lastFolder() {
    static QString folder;
    return folder;
}

/// The name the open code page's tables get by default: its display name, without what a
/// file name cannot hold.
QString defaultFileName(const PCCartelaDoc* document) {
    QString name = document ? QString::fromLocal8Bit(document->CurrentName().c_str()) : QString();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // An empty name stays empty instead of becoming a bare extension.
    return name.isEmpty() ? name
                          : name + QLatin1Char('.') +
                                QString::fromStdString(exchange::FormatExtension(exchange::TableFormat::HexText));
}

// Hands the document to askWithFileDialog, as a TableFileChooser is given only the parent and the
// direction. RunTableFileCommand sets it just for the chooser's call.
const PCCartelaDoc*& dialogDocument() {
    static const PCCartelaDoc* document = nullptr;
    return document;
}

std::optional<TableFileChoice> askWithFileDialog(QWidget* parent, bool forImport) {
    QFileDialog dialog(parent, language::String(forImport ? res::IDS_IMPORT_TITLE : res::IDS_EXPORT_TITLE));
    dialog.setAcceptMode(forImport ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(forImport ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = TableFileFilters(forImport);
    dialog.setNameFilters(filters);
    if (!lastFolder().isEmpty())
        dialog.setDirectory(lastFolder());
    if (!forImport)
        dialog.selectFile(defaultFileName(dialogDocument()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::vector<exchange::TableFormat> formats = offeredFormats(forImport);
    // "All table files" first, then one a format, then "All files"; either of the two
    // leaves the format to the file's extension, or hex text.
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter()) - 1;
    // The subtraction above undoes the place taken by the first filter. With five formats, filter
    // 1 gives formats[0], while "All files" at index 6 gives 5, one past the end, and so hex text.
    // A filter that is not found gives -2 and ends there too.
    const exchange::TableFormat filterFormat =
        chosen >= 0 && chosen < static_cast<qsizetype>(formats.size()) ? formats[static_cast<std::size_t>(chosen)]
                                                                        : exchange::TableFormat::HexText;
    // The filter's format is only a fallback here: an extension that names a usable format wins
    // over it.
    return ResolveTableFileChoice(dialog.selectedFiles().front(), filterFormat, forImport);
}

TableFileChooser& chooser() {
    // Built on first use and kept for the whole run, so a chooser that was put in stays until it
    // is replaced.
    static TableFileChooser current = askWithFileDialog;
    return current;
}

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

QStringList TableFileFilters(bool forImport) {
    QStringList filters;
    QStringList patterns;
    for (exchange::TableFormat format : offeredFormats(forImport)) {
        const QString filter = language::String(filterId(format));
        // Added even when no brackets are found below, so that the filters stay in step with
        // offeredFormats.
        filters << filter;
        // The patterns are what the format's filter holds in brackets.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        // The last pair of brackets counts, so brackets earlier in a name do no harm. In "Text
        // (*.a)" they stand at 5 and 9, and mid(6, 3) gives "*.a".
        if (open >= 0 && close > open)
            patterns << filter.mid(open + 1, close - open - 1);
    }
    // Put in front only now because it needs the patterns of all the formats; this moves each
    // format's filter up by one.
    filters.prepend(language::String(res::IDS_FILTER_ALL_TABLE_FILES).arg(patterns.join(QLatin1Char(' '))));
    filters << language::String(res::IDS_FILTER_ALL_FILES);
    return filters;
}

QString DefaultTableFileName(const PCCartelaDoc& document) { return defaultFileName(&document); }

TableFileChooser SetTableFileChooser(TableFileChooser newChooser) {
    // Returns the chooser that was in place, so that a caller can put it back. An empty function
    // brings the file dialog back, so chooser() can be called without a check.
    return std::exchange(chooser(), newChooser ? std::move(newChooser) : TableFileChooser(askWithFileDialog));
}

TableFileChoice ResolveTableFileChoice(QString path, exchange::TableFormat filterFormat, bool forImport) {
    // An extension counts only when its format can be used in this direction; a format that can be
    // read but not written does not decide an export.
    if (const auto named = exchange::FormatFromFileName(localPath(path)); named && (forImport ? exchange::CanRead(*named) : exchange::CanWrite(*named)))
        return {path, *named};
    // A name that has some other suffix is kept as typed, and an import path is never altered,
    // since it must name the existing file.
    if (!forImport && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QString::fromStdString(exchange::FormatExtension(filterFormat));
    return {path, filterFormat};
}

bool ImportTables(PCCartelaDoc& document, ui::EditHistory* history, const TableFileChoice& choice) {
    exchange::TablePair pair{};
    std::string error;
    // Taken before the file is read, as the side the new pair is compared with for the count of
    // changes.
    const std::optional<exchange::TablePair> current = exchange::OpenCodePagePair(document);
    if (!current)
        error = localPath(choice.path) + ": not imported: no code page is open";
    // With no code page open the read is skipped, and the error set above goes to the failure
    // message at the end.
    if (current && exchange::ReadForOpenCodePage(document, localPath(choice.path), choice.format, pair, error)) {
        const int changed = exchange::CountChangedEntries(*current, pair);
        const QString file = QFileInfo(choice.path).fileName();
        QString detail = changed == 1 ? language::String(res::IDS_IMPORT_CHANGES_ONE).arg(file)
                                      : language::String(res::IDS_IMPORT_CHANGES).arg(changed).arg(file);
        // Joined on as a sentence filled in separately, so a percent sign in the file name is not
        // taken for one of its placeholders.
        if (const int oneWay = exchange::CountOneWayEntries(pair); oneWay > 0)
            detail += QLatin1Char(' ') + language::String(res::IDS_IMPORT_ONE_WAY).arg(oneWay);
        // Must come before ShowMessage, which is passed only the message's number.
        SetMessageDetail(detail.toLocal8Bit().toStdString());
        if (ShowMessage(res::IDS_IMPORT_CONFIRM, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return false;
        bool imported = false;
        // The result comes back through the captured flag, which stays false unless the edit runs
        // and succeeds before PerformEdit returns.
        ui::PerformEdit(history, language::String(res::IDS_EDIT_IMPORT),
                        [&] { imported = exchange::ImportIntoOpenCodePage(document, pair); });
        return imported;
    }
    SetMessageDetail(error);
    ShowMessage(res::IDS_IMPORT_FAILED, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool ExportTables(const PCCartelaDoc& document, const TableFileChoice& choice) {
    std::string error;
    if (exchange::ExportOpenCodePage(document, localPath(choice.path), choice.format, error))
        return true;
    SetMessageDetail(error);
    ShowMessage(res::IDS_EXPORT_FAILED, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

// Cancelling counts as true here but as false in ExportTablesToChosenFile: the first offers an
// export that may be declined, the second reports whether a file was written.
bool OfferTablesExport(QWidget* parent, const PCCartelaDoc& document) {
    const std::optional<TableFileChoice> choice = chooser()(parent, false);
    return !choice || ExportTables(document, *choice);
}

bool ExportTablesToChosenFile(QWidget* parent, const PCCartelaDoc& document) {
    const std::optional<TableFileChoice> choice = chooser()(parent, false);
    return choice && ExportTables(document, *choice);
}

bool RunTableFileCommand(QWidget* parent, PCCartelaDoc& document, ui::EditHistory* history, int commandId) {
    if (commandId != res::ID_IMPORT_TABLES && commandId != res::ID_EXPORT_TABLES)
        return false;
    const bool forImport = commandId == res::ID_IMPORT_TABLES;
    dialogDocument() = &document;
    const std::optional<TableFileChoice> choice = chooser()(parent, forImport);
    // Cleared at once, so that the static does not keep pointing to a document that may be gone
    // later.
    dialogDocument() = nullptr;
    if (!choice)
        return true;
    // Remembered before the work starts, so the next dialog opens in this folder even when the
    // import or export fails.
    lastFolder() = QFileInfo(choice->path).absolutePath();
    const QString file = QFileInfo(choice->path).fileName();
    const QString name = QString::fromLocal8Bit(document.CurrentName().c_str());
    const bool done = forImport ? ImportTables(document, history, *choice) : ExportTables(document, *choice);
    // What was done shows in the status bar; a failure has shown its message.
    if (auto* window = qobject_cast<QMainWindow*>(parent); window && done)
        window->statusBar()->showMessage(forImport ? language::String(res::IDS_TABLES_IMPORTED).arg(file, name)
                                                   : language::String(res::IDS_TABLES_EXPORTED).arg(name, file),
                                         kDoneMessageMs);
    // True says that the command was one of these two, not that it succeeded: a cancelled,
    // declined or failed one ends the same way.
    return true;
}
