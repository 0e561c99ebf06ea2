#pragma once
// File > Import Tables and Export Tables: the desktop's file dialog with a filter per
// format, then the document's import or export.

#include "exchange/table_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PCCartelaDoc;
class QWidget;
namespace ui {
class EditHistory;
}

/// A file chosen in the dialog and the format it is read or written in.
struct TableFileChoice {
    QString path;
    exchange::TableFormat format = exchange::TableFormat::HexText;
};

/// Asks for a file to import (`forImport`) or to export to; nullopt when cancelled. Tests
/// put their own in place of the file dialog.
using TableFileChooser = std::function<std::optional<TableFileChoice>(QWidget* parent, bool forImport)>;
TableFileChooser SetTableFileChooser(TableFileChooser chooser);

/// The file dialog's filters: "All table files" with the patterns of every format offered,
/// one a format, then "All files".
QStringList TableFileFilters(bool forImport);
/// The file name an export starts with: the open code page's display name and the hex
/// text extension.
QString DefaultTableFileName(const PCCartelaDoc& document);

/// The format of a chosen file: the one its extension names, else the chosen filter's. On
/// export a name without an extension gets the filter's.
TableFileChoice ResolveTableFileChoice(QString path, exchange::TableFormat filterFormat, bool forImport);

/// Runs Import Tables or Export Tables; false for any other command.
/// An import goes into `history` as one edit when there is one.
bool RunTableFileCommand(QWidget* parent, PCCartelaDoc& document, ui::EditHistory* history, int commandId);

/// Reads the file, shows how many entries change and, when the user agrees, replaces both
/// tables as one edit. True when the tables were replaced.
bool ImportTables(PCCartelaDoc& document, ui::EditHistory* history, const TableFileChoice& choice);
/// Writes the open code page's tables, saved or not. True when the file was written.
bool ExportTables(const PCCartelaDoc& document, const TableFileChoice& choice);
/// The export's file dialog for the open tables before the stored ones replace them. True
/// when they were written or no file was chosen; false after the message of a failed export.
bool OfferTablesExport(QWidget* parent, const PCCartelaDoc& document);
/// The export's file dialog for the open tables; true only when a file was chosen and written.
bool ExportTablesToChosenFile(QWidget* parent, const PCCartelaDoc& document);
