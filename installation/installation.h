#pragma once
// The installation: the relations file, the tables store and the lock beside them, and the
// operations on them. It shows nothing and asks nothing; each operation hands back a Result
// that says what to tell the user.

#include "installation/result.h"
#include "installation/settings.h"
#include "standards/table_pair.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class TablesStore;

namespace installation {

/// Bytes as the store holds them under a repository name: a pair, or whatever another
/// program left there.
using PairBytes = std::vector<unsigned char>;
/// A whole pair.
using Pair = standards::TablePair;

/// One code page as the relations file lists it.
struct CodePageEntry {
    std::string displayName; ///< "Error" where the [CodePage] list has none for it
    std::string repository;  ///< the name its pair is stored under
};

/// A code page's pair as read from the store, and where it was found.
struct StoredPair {
    int position = 0;       ///< the code page's number in the relations file
    std::string repository; ///< the name the pair is stored under
    Pair pair{};
};

/// What a reading of one code page's pair gave.
struct PairReading {
    Result result;
    StoredPair read;
};

/// The keys of a code page's section that decide what it is compared with.
struct ReferenceKeys {
    std::string choice; ///< "Reference"; empty when the number decides
    std::string codePageNumber;
    std::string baseCharSet;
};

/// How a save of a pair ended.
enum class SaveOutcome {
    Stored,
    /// The store holds a pair other than the one the code page was opened with (another
    /// program stored it since): nothing was written, the stored pair is handed back.
    StoredChanged,
    Failed,
};

/// A code page's pair to save over the one it was opened with.
struct SaveRequest {
    /// The code page as it was opened or last found: its number, its display name and the
    /// repository its section named.
    int position = 0;
    std::string displayName;
    std::string repository;
    /// Called under the lock with the code pages as listed there when the file no longer
    /// names the code page at `position` as it was (another program renumbered or removed
    /// code pages): its number now, 0 when it is gone. None: it is gone.
    std::function<int(const std::vector<CodePageEntry>&)> findAgain;
    /// The pair goes under this name instead, and the code page's section is pointed at it.
    std::optional<std::string> asRepository;
    Pair pair{};
    Pair opened{};
    /// What the store held when the user agreed to overwrite it, whatever its length.
    std::optional<PairBytes> overwritable;
};

// Creating a code page.

/// The base of the repository names of code pages made from a standard definition.
inline constexpr const char* kStandardRepositoryStem = "CP";

/// A new code page: its keys, the pair it starts with and where its repository name comes
/// from.
struct CreationRequest {
    std::string name; ///< the name part: the display name is "name (number)"
    int baseCharSet = 0;
    int codePageNumber = 0;
    /// Kept as the section's "Reference" in the same write as the section; empty for none.
    std::string reference;
    /// A copy of this code page (display name): its stored pair is read under the same lock
    /// as the creation's writes, and its repository name is the base of the new one. Empty:
    /// `pair` and `repositoryBase` are taken.
    std::string copyOf;
    Pair pair{};
    /// The new repository name is a free one made from it (its part before the first digit).
    std::string repositoryBase;
    /// Called under the lock with the code pages as listed there, before anything is read or
    /// checked for the new one; false stops the creation with no problem of its own (the
    /// caller has told why). None: the creation goes on.
    std::function<bool(const std::vector<CodePageEntry>&)> beforeCreating;

    std::string DisplayName() const { return name + " (" + std::to_string(codePageNumber) + ")"; }
};

/// The code page a creation listed.
struct CreatedCodePage {
    int position = 0; ///< its number in the relations file; 0 when nothing was listed
    std::string displayName;
    std::string repository;
};

// ---- Deletion of a code page ----

/// How a deletion ended.
enum class CodePageDeletion {
    Deleted,
    /// Message 515: a display name above it is missing; the later code pages moved down only
    /// up to it, as far as the relations file allows.
    CutShort,
    /// Message 511: no code page of that name.
    NotFound,
    /// The open code page is not deleted: its number would then name another one.
    RefusedOpen,
    /// Message 558: the last code page of an installation is not deleted, as the next start
    /// would find none.
    RefusedLast,
    /// Message 592 (or 585, 590 when the lock could not be had): nothing changed.
    NotWritten,
};

struct DeletionRequest {
    std::string displayName;
    /// Called under the lock with the code pages as listed there, before anything changes;
    /// gives the number of the open code page (0 for none), which is not deleted. None: no
    /// code page is open.
    std::function<int(const std::vector<CodePageEntry>&)> openPosition;
};

/// What a deletion did to the listing.
struct Deletion {
    CodePageDeletion outcome = CodePageDeletion::NotWritten;
    int position = 0; ///< the deleted code page's number in the listing the hook was given
    int moved = 0;    ///< later code pages moved down one number
};

// ---- Properties of a code page ----

/// What a code page is besides its pair: the name part of its display name and the keys of
/// its section that say what its characters are.
struct CodePageProperties {
    std::string name;
    int codePageNumber = 0;
    int baseCharSet = 0;
    /// "Reference": a converter such as "ibm-273" or another code page's display name; empty
    /// when the number decides.
    std::string reference;

    std::string DisplayName() const { return name + " (" + std::to_string(codePageNumber) + ")"; }
    bool operator==(const CodePageProperties&) const = default;
};

/// Why `properties` cannot be those of code page `position` (1-based) among `displayNames`,
/// the listing in order: what SetCodePageProperties refuses; none when they may be taken.
std::optional<Problem> PropertiesProblem(const std::vector<std::string>& displayNames, int position,
                                         const CodePageProperties& properties);
/// Why a number of the properties is refused (IDS_NUMBER_OUT_OF_RANGE or
/// IDS_BASE_CHAR_SET_OUT_OF_RANGE with the number as detail); none when both are in range.
std::optional<Problem> PropertyNumbersProblem(const CodePageProperties& properties);

// ---- Repair of shared repository names ----

/// A code page that gets a copy of a shared pair under a name of its own.
struct RepositoryRepair {
    int position = 0;       ///< its number in the relations file
    std::string repository; ///< the new name
    Pair pair{};
};

/// Called under the repair's lock with the code pages as listed there: the repairs to make
/// (none: nothing is written).
using RepairPlan = std::function<std::vector<RepositoryRepair>(const std::vector<CodePageEntry>&)>;

class Installation {
public:
    explicit Installation(Settings settings = {});
    const Settings& GetSettings() const { return m_settings; }

    /// Code pages from [CodePage.1] up to the first section without "Repository", with the
    /// display names of [CodePage]. One warning 513 for each missing display name.
    Result ListCodePages(std::vector<CodePageEntry>& codePages) const;
    /// The display name that [CodePage] gives number `position`, whole, as the file on disk
    /// has it; none when it gives none.
    std::optional<std::string> ListedName(int position) const;
    /// `key` of [CodePage.1], [CodePage.2] ... up to the first section without it.
    std::vector<std::string> ListSectionValues(const std::string& key) const;
    /// The repository names of [CodePage.1], [CodePage.2] ... up to the first section without
    /// one: the names a new repository name must not be.
    std::unordered_set<std::string> UsedRepositoryNames() const;

    /// Runs `read` under the shared lock: the operations it calls see one state of the
    /// installation, which no other program changes in between.
    void ReadAsOne(const std::function<void()>& read) const;
    /// Runs `change` under the exclusive lock, so that no other program changes the
    /// installation between the readings and writes it makes. Fails with 585 or 590, without
    /// running it, when the lock cannot be had.
    Result ChangeAsOne(const std::function<void()>& change) const;

    /// The pair of the first listed code page of that display name whose pair is stored,
    /// with its number and repository, the listing and the pair read as one state of the
    /// installation. Fails with 511 when none is (or the store cannot be read), with 584
    /// ("name": what is wrong) when its pair is damaged; `read` is then left as it was.
    Result ReadPair(const std::string& displayName, StoredPair& read) const;
    /// ReadPair of each display name, all in one reading of the listing and the store: one
    /// reading for each name, in order.
    std::vector<PairReading> ReadPairs(const std::vector<std::string>& displayNames) const;

    /// The repository names whose pairs the store holds, in order. Fails with 582 and
    /// "path: reason" when the store cannot be read, so that nothing reads as not stored.
    Result StoredRepositories(std::vector<std::string>& repositories) const;

    /// Whether the store can be read where the pair of `repository` is (a missing pair
    /// included; an empty name asks only for the store). Fails with 582 and "path: reason".
    Result CheckStore(const std::string& repository) const;

    /// The bytes stored under `repository`, whatever their length; nullopt when there are
    /// none or the store cannot be read.
    std::optional<PairBytes> StoredBytes(const std::string& repository) const;
    /// The pair stored under `repository` where it is whole, checked as ReadPair checks it;
    /// false when it is missing or damaged (ReadPair then says which).
    bool ReadSoundPair(const std::string& repository, Pair& pair) const;

    /// Writes `pair` under `repository` in one replacing transaction: the stored pair is the
    /// old one or the new one, never gone. Fails with 527 and the store's reason.
    Result StorePair(const std::string& repository, const Pair& pair) const;

    /// Saves the code page's pair under the exclusive lock: finds the code page (at its number,
    /// else through `findAgain`) and the repository its section names now, then stores the
    /// pair there (or under `asRepository`, pointing the section at it in one write of the
    /// relations file). Unless the store holds a pair other than `opened` under the named
    /// repository (and other than `overwritable`, which the user agreed to overwrite): then
    /// StoredChanged, that pair in `found`, nothing written. Where none is stored there is
    /// nothing to lose. Fails with 585 or 590 when the lock cannot be had, 586 when the code
    /// page is gone, 527 when its section names no repository (and no new one is given) or
    /// the store does not take the pair, 528 when the section could not be pointed at the new
    /// name (the file stays as it was). `position` is the code page's number afterwards.
    SaveOutcome SavePair(const SaveRequest& request, PairBytes& found, Result& result, int& position) const;

    /// The reference keys of code page `position` (1-based), as the file on disk has them.
    ReferenceKeys ReadReferenceKeys(int position) const;
    /// Keeps `choice` as the "Reference" of code page `position`, or removes the key when it
    /// is empty. Fails with 528 when the relations file could not be written; it then stays
    /// as it was.
    Result WriteReferenceChoice(int position, const std::string& choice) const;

    // Creating a code page.
    /// Under the exclusive lock, on the lists as they stand then: after `beforeCreating`,
    /// refuses an empty name (518), one with a control character (587), one longer than
    /// kMaxNameLength (561), one in use (519), a copy of a code page whose pair cannot be
    /// read (511, or 584 and what is wrong), a numbering gap where the new code page would
    /// take an entry's number (588, "path: what stands in the way"); stores the pair
    /// under a free repository name first (527 and the store's reason: the relations file
    /// stays as it was), then writes the display name and the section in one atomic write.
    /// When that fails (528) the pair is removed again. Fails with 585 or 590 when the lock
    /// cannot be had. `created` names what the relations file lists afterwards: done, or
    /// failed with 512 where the file could not be edited and only the name reached it.
    Result CreateCodePage(const CreationRequest& request, CreatedCodePage& created) const;

    // ---- Deletion of a code page ----
    /// Deletes the first code page of that display name under the exclusive lock: its
    /// [CodePage] key and section, the later ones moved down one number, in one atomic write
    /// of the relations file; then its pair, unless a section still names it (510 with the
    /// store's reason when it cannot be removed); then every stored pair that no section
    /// names. Done for Deleted and CutShort (515 first). Fails with 585 or 590 (lock), 558,
    /// 511, 592 (the file could not be written: it and the store stay as they were), or with
    /// no problem for the open code page.
    Result DeleteCodePage(const DeletionRequest& request, Deletion& deletion) const;

    // ---- Properties of a code page ----
    /// The properties of the first code page listed as `displayName`, as its section has
    /// them (a number that is no number reads as 0). Fails with 511 when none is listed.
    Result ReadCodePageProperties(const std::string& displayName, CodePageProperties& properties) const;
    /// The same for the code page at `position` (1-based) of a listing just read, without
    /// reading the listing again: an opening has it.
    CodePageProperties ReadCodePagePropertiesAt(int position, const std::string& displayName) const;
    /// Gives the first code page listed as `displayName` the new properties, under the
    /// exclusive lock and in one atomic write of the relations file: its display name in
    /// [CodePage], its section's CodePageNumber, BaseCharSet and Reference, and the Reference
    /// of every other code page that named it by its old display name. Refuses what creation
    /// refuses (518 empty name, 587, 561, 519 a name another code page has) and numbers out
    /// of range (670, 671), a Reference naming no listed code page (672, the name) or the code
    /// page itself (673). Fails with 511 when it is no longer listed, 528 when the file could
    /// not be written (it stays as it was), 585 or 590 (lock).
    Result SetCodePageProperties(const std::string& displayName, const CodePageProperties& properties) const;

    // ---- Repair of shared repository names ----
    /// Under the exclusive lock, on the lists as they stand then, makes the repairs that
    /// `plan` gives: stores every repair's pair in one transaction, then points each code page
    /// at its new name with one write of the relations file. Fails with 585 or 590 (lock;
    /// `plan` is not called), 527 and the store's reason (nothing written), or 528 when the
    /// relations file could not be written (the copies stay stored, unused).
    Result StoreRepairs(const RepairPlan& plan) const;

private:
    Settings m_settings;
};

} // namespace installation
