#pragma once
// The one document of the program: the open code page's two tables, the lists of all code
// pages, the paths of the two data files and the seams to the outside components.

#include "document/document_links.h"
#include "document/recent_list.h"
#include "standards/table_pair.h"
#include "installation/display_names.h"
#include "installation/installation.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What the new code page dialog hands to CreateCodePage.
struct NewCodePageRequest {
    std::string baseName;
    std::string name;
    int baseCharSet = 0;
    int codePageNumber = 0;
    /// A standard definition's pair, stored instead of a copy of the base's; the base name
    /// is then not looked up (it names the definition) and the repository name is made from
    /// kStandardRepositoryStem.
    std::optional<standards::TablePair> standardPair{};
    /// Kept as the new code page's "Reference" in the same write as its section; empty for
    /// none.
    std::string reference{};
};

using installation::kStandardRepositoryStem;

/// How a deletion ended.
using installation::CodePageDeletion;

/// Enabled and checked state of a menu item.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class PCCartelaDoc {
public:
    PCCartelaDoc();
    ~PCCartelaDoc();
    PCCartelaDoc(const PCCartelaDoc&) = delete;
    PCCartelaDoc& operator=(const PCCartelaDoc&) = delete;

    // Modified flag: the edit link's when one is installed, else the document's own.
    bool IsModified() const { return m_editLink ? m_editLink->IsModified() : m_modified; }
    void SetModifiedFlag(bool modified = true);
    /// Installs (or with null removes) the owner of the edit history. While one is installed
    /// every change of the tables goes through it, as the modified mark is its.
    void SetEditLink(PCEditLink* link) { m_editLink = link; }

    // Queries and small operations; positions are 1-based, codes 0 to 255.
    int CodePageCount() const { return static_cast<int>(m_codePageNames.size()); }
    std::string CodePageNameAt(int position) const;
    std::string RepositoryNameAt(int position) const;
    /// Position of the first equal display name (exact, case-sensitive); 0 when there is
    /// none. It shows nothing: a caller whose user asked for the name tells 511.
    int FindCodePage(const std::string& name) const;
    std::string CurrentName() const { return m_currentName; }
    std::string DirectionLabel() const { return m_directionLabel; }
    unsigned ShownEntry(int code) const;
    unsigned OppositeEntry(int code) const;
    int ShownTableSize() const { return m_tables ? kTableBytes : 0; }
    void SetShownEntry(int code, unsigned value);
    void SetOppositeEntry(int code, unsigned value);
    void ShowEbcdicToAnsi();
    void ShowAnsiToEbcdic();
    /// The open code page's pair (EBCDIC to ANSI first); nullopt while none is open.
    const std::optional<standards::TablePair>& TablePair() const { return m_tables; }
    /// Replaces both tables with `pair` as one edit, marks the document modified and
    /// refreshes all views; false, with nothing changed, when no code page is open.
    bool ReplaceTables(const standards::TablePair& pair);
    int CurrentIndex() const { return m_currentIndex; }
    bool ShowsEbcdicToAnsi() const { return m_showEbcdicToAnsi != 0; }
    /// The installation the document works on, from the start of a run on.
    const installation::Installation& GetInstallation() const { return m_installation; }

    // Opening, saving and switching.
    /// True when the code page's pair was loaded; a damaged pair (message 584, the code page
    /// and what is wrong as detail) leaves the open tables as they were.
    bool OpenCodePage(const std::string& name, bool refresh);
    bool OpenCodePageAt(int position, bool refresh);
    void SwitchToCodePage(const std::string& name);
    /// Writes the open code page's pair; false (after message 527) when it was not stored.
    /// When another program stored another pair since the opening or the last save, message
    /// 589 asks first: Yes overwrites it, No loads it (the open tables offered for export
    /// first), Cancel keeps editing; only Yes stores.
    bool SaveTables();
    /// Asked before the main frame closes.
    bool CanCloseFrame();

    // Properties of the open code page: its name, host number, base character set and
    // standard definition. Changed in the window, they are written by the next save.
    /// The open code page's properties as the window holds them; nullopt while none is open.
    const std::optional<installation::CodePageProperties>& OpenProperties() const { return m_openProperties; }
    /// Holds `properties` for the next save and refreshes the views; nothing while no code
    /// page is open.
    void SetOpenProperties(const installation::CodePageProperties& properties);
    /// Whether the open properties differ from the stored ones: the next save writes them.
    bool PropertiesChanged() const { return m_openProperties != m_storedProperties; }
    /// The open code page's display name as its properties now give it.
    std::string ShownName() const;
    /// Another operation renamed code page `from` to `to`: the lists, the open code page and
    /// the recent list (on disk too) follow.
    void FollowRename(const std::string& from, const std::string& to);

    // Start of a run and its end.
    /// The start of a run; false after a start failure has been reported.
    bool OnNewDocument();

    // Relations file.
    void ReadRelations();
    void RemoveCodePageEntry(std::string name);
    void RemoveRepositoryName(std::string name);
    std::string ReadCodePageNumbers();
    std::string ReadBaseCharSets();

    // Repository names, creating and deleting, the start-up check.
    std::string MakeRepositoryName(std::string baseName);
    /// Stores the open pair under `repositoryName` and points the code page at it, after the
    /// same question as SaveTables.
    bool StoreTablesAs(std::string repositoryName);
    /// True when the code page is listed and stored; otherwise a message has said why.
    bool CreateCodePage(NewCodePageRequest request);
    CodePageDeletion DeleteCodePage(std::string name);
    void CheckRepositoryNames();

    // Following other programs.
    enum class Following {
        Unchanged,  ///< the lists are as they were and the open code page is there
        Changed,    ///< the lists changed; the open code page, if any, is still there
        OpenGone,   ///< the open code page is gone; another one is open now, if any could be
    };
    /// Reads the lists again after another program may have changed the installation; the
    /// recent list and the views follow. When the open code page is no longer listed or
    /// stored it says so once (652), offers unsaved tables for export or for a code page of
    /// its name (653), then opens the most recent code page that is there.
    Following FollowInstallation();

    // Commands.
    bool OnCommand(int id);
    CommandState UpdateCommand(int id) const;
    /// Names of the recent-list menu items, in list order, up to the first empty entry.
    std::vector<std::string> RecentMenuEntries() const;
    std::vector<RoundTripEntry> BuildRoundTripList() const;
    void OnShowViews(bool visible);

    // Links to what shows the document.
    void AddView(PCDocumentView* view);
    void RemoveView(PCDocumentView* view);
    PCDocumentView* FirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void UpdateAllViews();
    void SetMainWindow(PCFrameLink* mainWindow) { m_mainWindow = mainWindow; }
    void SetDialogLauncher(PCDialogLauncher* launcher) { m_dialogLauncher = launcher; }

private:
    /// What an opening of code page `name` does once the listing gave its pair.
    void TakeOpenedPair(const std::string& name, const standards::TablePair& pair);
    /// The same for the code page at `position`, which FindCodePage(name) would give.
    void TakeOpenedPairAt(int position, const std::string& name, const standards::TablePair& pair);
    /// SaveTables (no `asRepository`) and StoreTablesAs with the question of message 589.
    bool SaveOpenPair(const std::optional<std::string>& asRepository);
    /// One try under the installation lock: StoredChanged, with the stored pair in `found`,
    /// when the store holds a pair other than m_openedPair and `overwritable`.
    installation::SaveOutcome StoreUnlessChanged(const std::optional<std::string>& asRepository,
                                                 const std::optional<installation::PairBytes>& overwritable,
                                                 installation::PairBytes& found);
    /// The start-up repair on the lists as they stand: each code page that shares its
    /// repository name with an earlier one opened, as an opening would, and given a copy of
    /// its pair under a free name.
    std::vector<installation::RepositoryRepair> PlanRepairs();
    /// Opens the open code page again from the store, after offering its tables for export.
    void LoadStoredTables();
    /// Reads both lists again (under the installation lock, as another program may have
    /// changed the file) and finds the open code page in them; false when none is open or it
    /// is no longer listed.
    bool RereadRelations();
    /// RereadRelations on lists just read.
    bool AdoptLists(std::vector<std::string> repositories, std::vector<std::string> names);
    bool AdoptListing(const std::vector<installation::CodePageEntry>& codePages);
    /// OpenCodePage of `name`, listed at `position` of the lists just read (0: not known).
    bool OpenCodePageListedAt(int position, const std::string& name, bool refresh);
    void RefreshFrameCodePageList();
    /// The relations file's path, for the messages that name it.
    const char* RelationsPath() const { return m_installation.GetSettings().relationsPath.c_str(); }
    /// FollowInstallation's end for a code page that is gone, and a save's that found it gone
    /// (`told`: message 586 said so already). True when its tables were kept, as a new code
    /// page of its name that is open now.
    bool LeaveGoneCodePage(bool told = false);
    /// Stores the open tables as a new code page of the gone one's name, number and sets.
    bool RecreateGoneCodePage(const std::string& name);
    /// Writes the open properties where they differ from the stored ones; false after a
    /// message when the relations file did not take them.
    bool SaveOpenProperties();
    /// Where the shown table starts in the pair.
    int shownOffset() const { return ShowsEbcdicToAnsi() ? 0 : kTableBytes; }

    std::unique_ptr<PCRecentList> m_recentList;
    std::vector<std::string> m_repositoryNames;
    std::vector<std::string> m_codePageNames;
    std::string m_currentName;
    std::string m_directionLabel;
    installation::Installation m_installation;
    /// The open code page's pair; nullopt while none is open.
    std::optional<standards::TablePair> m_tables;
    /// The pair as the store held it when the open code page was opened or last saved.
    standards::TablePair m_openedPair{};
    /// The open code page's properties: as the window changed them, and as stored.
    std::optional<installation::CodePageProperties> m_openProperties;
    std::optional<installation::CodePageProperties> m_storedProperties;
    /// Set once the start of a run has found the installation usable: only then is there
    /// anything to follow.
    bool m_runStarted = false;
    PCFrameLink* m_mainFrame = nullptr;
    int m_currentIndex = 0;
    int m_showEbcdicToAnsi = 1;

    bool m_modified = false;
    PCEditLink* m_editLink = nullptr;
    std::vector<PCDocumentView*> m_views;
    PCFrameLink* m_mainWindow = nullptr;
    PCDialogLauncher* m_dialogLauncher = nullptr;
};
