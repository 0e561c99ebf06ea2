#pragma once
// How the document reaches what shows it, without depending on any widget.

#include "standards/round_trip.h"

#include <string>
#include <vector>

class PCCartelaDoc;
/// One row of the round-trip check: a code whose translation does not come back to it.
using RoundTripEntry = standards::RoundTripFault;

/// A view of the document; told of every change by the update of all views.
class PCDocumentView {
public:
    virtual ~PCDocumentView() = default;
    virtual void OnUpdate() = 0;
};

/// The main frame as the document sees it.
class PCFrameLink {
public:
    virtual ~PCFrameLink() = default;
    virtual void SetDocument(PCCartelaDoc* document) = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual void RefreshCodePageList() = 0;
};

/// The owner of the open code page's edit history; its state is the document's modified
/// mark. Without one (the command-line tool, the core's tests) the document keeps a flag.
class PCEditLink {
public:
    virtual ~PCEditLink() = default;
    virtual bool IsModified() const = 0;
    /// The open tables count as the stored ones: after a save, or edits given up.
    virtual void MarkUnmodified() = 0;
    /// The open tables count as changed until the next save.
    virtual void MarkModified() = 0;
    /// Another code page (or the stored pair again) is open: nothing to undo, unmodified.
    virtual void Reset() = 0;
};

/// Runs the document's modal dialogs; the GUI installs the real ones.
class PCDialogLauncher {
public:
    virtual ~PCDialogLauncher() = default;
    virtual void RunNewCodePageDialog(PCCartelaDoc& document) = 0;
    virtual void RunOpenCodePageDialog(PCCartelaDoc& document) = 0;
    virtual void RunDeleteCodePageDialog(PCCartelaDoc& document) = 0;
    virtual void RunRoundTripDialog(PCCartelaDoc& document, PCDocumentView* view,
                                    const std::vector<RoundTripEntry>& rows) = 0;
    /// Offers the open tables for export before the stored ones replace them; false when an
    /// export was chosen and failed, so that they must stay.
    virtual bool OfferTablesExport(const PCCartelaDoc& document) = 0;
    /// Asks for a file and exports the open tables to it; true only when they were written.
    virtual bool ExportOpenTables(const PCCartelaDoc& document) = 0;
};
