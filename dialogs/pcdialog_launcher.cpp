/*
 * Runs each dialog as a local object owned by the call, modal over the owner window, and returns
 * when it closes. The three code page dialogs get their document through SetDocument before
 * exec(), the round trip dialog through its constructor; the two export methods pass straight on
 * to free functions.
 */
#include "dialogs/pcdialog_launcher.h"

#include "dialogs/pcdeletecodepage_dialog.h"
#include "dialogs/pcnewcodepage_dialog.h"
#include "dialogs/pcopencodepage_dialog.h"
#include "dialogs/pcroundtrip_dialog.h"
#include "dialogs/table_file_commands.h"
#include "ui/owner_window.h"

// A dialog whose template is missing from the language library is not shown at all: an
// empty box would offer buttons that do nothing.

void PCCartelaDialogLauncher::RunNewCodePageDialog(PCCartelaDoc& document) {
    PCNewCodePageDialog dialog(ui::OwnerWindow());
    dialog.SetDocument(&document);
    if (dialog.IsReady())
        dialog.exec();
}

void PCCartelaDialogLauncher::RunOpenCodePageDialog(PCCartelaDoc& document) {
    PCOpenCodePageDialog dialog(ui::OwnerWindow());
    // Set before exec(), since the list is filled from the document when the dialog is first
    // shown.
    dialog.SetDocument(&document);
    if (dialog.IsReady())
        dialog.exec();
}

void PCCartelaDialogLauncher::RunDeleteCodePageDialog(PCCartelaDoc& document) {
    PCDeleteCodePageDialog dialog(ui::OwnerWindow());
    dialog.SetDocument(&document);
    if (dialog.IsReady())
        dialog.exec();
}

void PCCartelaDialogLauncher::RunRoundTripDialog(PCCartelaDoc& document, PCDocumentView* view,
                                                 const std::vector<RoundTripEntry>& rows) {
    PCRoundTripDialog dialog(ui::OwnerWindow(), &document, view, rows);
    if (dialog.IsReady())
        dialog.exec();
}

bool PCCartelaDialogLauncher::OfferTablesExport(const PCCartelaDoc& document) {
    // The leading :: picks the free function; without it the name would find this member instead.
    return ::OfferTablesExport(ui::OwnerWindow(), document);
}

bool PCCartelaDialogLauncher::ExportOpenTables(const PCCartelaDoc& document) {
    return ::ExportTablesToChosenFile(ui::OwnerWindow(), document);
}
