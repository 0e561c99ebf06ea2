#pragma once
// Runs the document's dialogs: each one modal over the main window, for one command.

#include "document/document_links.h"

class PCCartelaDialogLauncher : public PCDialogLauncher {
public:
    void RunNewCodePageDialog(PCCartelaDoc& document) override;
    void RunOpenCodePageDialog(PCCartelaDoc& document) override;
    void RunDeleteCodePageDialog(PCCartelaDoc& document) override;
    void RunRoundTripDialog(PCCartelaDoc& document, PCDocumentView* view,
                            const std::vector<RoundTripEntry>& rows) override;
    bool OfferTablesExport(const PCCartelaDoc& document) override;
    bool ExportOpenTables(const PCCartelaDoc& document) override;
};
