#include "dialogs/table_file_commands.h"

#include "document/pccartela_doc.h"
#include "document/document_exchange.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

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
    }
    return 0;
}

std::vector<exchange::TableFormat> offeredFormats(bool forImport) {
    std::vector<exchange::TableFormat> formats;
    for (exchange::TableFormat format : exchange::AllFormats())
        if (!forImport || exchange::CanRead(format))
            formats.push_back(format);
    return formats;
}

std::optional<TableFileChoice> askWithFileDialog(QWidget* parent, bool forImport) {
    QFileDialog dialog(parent, language::String(forImport ? res::IDS_IMPORT_TITLE : res::IDS_EXPORT_TITLE));
    dialog.setAcceptMode(forImport ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(forImport ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    const std::vector<exchange::TableFormat> formats = offeredFormats(forImport);
    for (exchange::TableFormat format : formats)
        filters << language::String(filterId(format));
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    const exchange::TableFormat filterFormat = formats[chosen < 0 ? 0 : static_cast<std::size_t>(chosen)];
    return ResolveTableFileChoice(dialog.selectedFiles().front(), filterFormat, forImport);
}

TableFileChooser& chooser() {
    static TableFileChooser current = askWithFileDialog;
    return current;
}

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

TableFileChooser SetTableFileChooser(TableFileChooser newChooser) {
    return std::exchange(chooser(), newChooser ? std::move(newChooser) : TableFileChooser(askWithFileDialog));
}

TableFileChoice ResolveTableFileChoice(QString path, exchange::TableFormat filterFormat, bool forImport) {
    if (const auto named = exchange::FormatFromFileName(localPath(path)); named && (!forImport || exchange::CanRead(*named)))
        return {path, *named};
    if (!forImport && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QString::fromStdString(exchange::FormatExtension(filterFormat));
    return {path, filterFormat};
}

bool ImportTables(PCCartelaDoc& document, ui::EditHistory* history, const TableFileChoice& choice) {
    exchange::TablePair pair{};
    std::string error;
    const std::optional<exchange::TablePair> current = exchange::OpenCodePagePair(document);
    if (!current)
        error = localPath(choice.path) + ": not imported: no code page is open";
    if (current && exchange::ReadForOpenCodePage(document, localPath(choice.path), choice.format, pair, error)) {
        const int changed = exchange::CountChangedEntries(*current, pair);
        const QString file = QFileInfo(choice.path).fileName();
        SetMessageDetail((changed == 1 ? language::String(res::IDS_IMPORT_CHANGES_ONE).arg(file)
                                       : language::String(res::IDS_IMPORT_CHANGES).arg(changed).arg(file))
                             .toLocal8Bit()
                             .toStdString());
        if (ShowMessage(res::IDS_IMPORT_CONFIRM, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return false;
        bool imported = false;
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

bool OfferTablesExport(QWidget* parent, const PCCartelaDoc& document) {
    const std::optional<TableFileChoice> choice = chooser()(parent, false);
    return !choice || ExportTables(document, *choice);
}

bool RunTableFileCommand(QWidget* parent, PCCartelaDoc& document, ui::EditHistory* history, int commandId) {
    if (commandId != res::ID_IMPORT_TABLES && commandId != res::ID_EXPORT_TABLES)
        return false;
    const bool forImport = commandId == res::ID_IMPORT_TABLES;
    if (const std::optional<TableFileChoice> choice = chooser()(parent, forImport)) {
        if (forImport)
            ImportTables(document, history, *choice);
        else
            ExportTables(document, *choice);
    }
    return true;
}
