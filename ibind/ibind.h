#pragma once
// The interface-link library: hands out the program's outside components by name.
// Each interface is an object whose virtual functions, in declaration order, are its
// table of operations; the object itself is the first argument of each.

#include <functional>
#include <string>
#include <vector>

/// Common base of every interface handed out by Bind_QueryInterface.
class IBindInterface {
public:
    virtual ~IBindInterface() = default;
    /// The token that must accompany the interface when it is released.
    virtual unsigned ReleaseToken() const = 0;
};

/// Enumeration of the installation's code pages and their table pairs.
class CXltCodePage : public IBindInterface {
public:
    virtual int BeginNames(std::string& holder) = 0;
    virtual int Rewind() = 0;
    virtual int NextEntry() = 0;
    /// The current entry's display name; after the last entry a text that is no display name.
    virtual int EntryName(std::string& holder) = 0;
    /// The current entry's 512-byte table pair.
    virtual int EntryTables(unsigned char* pair512) = 0;
    /// Why the last Rewind or EntryTables fell short (the pair missing, of the wrong length or
    /// type), for the user.
    virtual std::string LastError() const = 0;
};

/// One value of a SetValues batch.
struct PCStoreValue {
    std::string name;
    std::vector<unsigned char> data;
};

/// A store object of the configuration layer, valid from GetStore to DetachStore.
class PCTableStore {
public:
    virtual ~PCTableStore() = default;
    /// Creates or replaces a value in one durable transaction; 0 on success.
    virtual int SetValue(const char* key, const char* valueName, unsigned reserved, unsigned type,
                         const unsigned char* data, unsigned size) = 0;
    /// Creates or replaces every value under `key`, all of type `type`, in one durable
    /// transaction: all of them are stored or none is; 0 on success.
    virtual int SetValues(const char* key, unsigned type, const std::vector<PCStoreValue>& values) = 0;
    /// Removes the value at path "key\valueName"; 0 on success, nonzero on failure.
    virtual int DeleteValue(const char* path, unsigned reserved) = 0;
    /// Copies up to `capacity` bytes of a value; the value's size, or -1 when it does not exist.
    virtual int QueryValue(const char* key, const char* valueName, unsigned char* data,
                           unsigned capacity) = 0;
    /// What the last failing operation of this store met, for the user.
    virtual std::string LastError() const = 0;
    /// The names of all values under `key`, in the order of their bytes; false on a read error.
    virtual bool ValueNames(const std::string& key, std::vector<std::string>& names) = 0;
};

/// Access to the stores of the configuration layer.
class PCConfigLayer : public IBindInterface {
public:
    /// Opens store `storeNumber` at `path`; 0 on success.
    virtual int AttachStore(int storeNumber, const char* path, int mode) = 0;
    /// The attached store, or null when attaching failed.
    virtual int GetStore(int storeNumber, PCTableStore** store) = 0;
    virtual int DetachStore(int storeNumber) = 0;
    /// Why the last AttachStore failed, for the user.
    virtual std::string LastError() const = 0;
};

/// The About box; a GUI component that the application registers.
class PCAboutBoxDialog : public IBindInterface {
public:
    /// -1 on failure.
    virtual int ShowAbout(const char* firstText, const char* secondText, int reserved) = 0;
};

inline constexpr int TableStoreId = 8;
inline constexpr int TableStoreMode = 2;
/// The mode of AttachStore for reading only.
inline constexpr int TableStoreReadOnlyMode = 1;
inline constexpr unsigned TablePairValueType = 4;
inline constexpr const char* kCodePageStoreKey = "\\\\CodePage";
inline constexpr const char* kCodePageRemovalPrefix = "\\\\Codepage\\";

void IBind_SetApplicationName(const char* name);
void IBind_SetLanguageSuffix(const char* suffix);
/// Reads the interface configuration file; 0 on failure, nonzero when the library is ready.
int IBind_LoadInterface(const char* configPath);
/// Why the last IBind_LoadInterface failed: the file and the reason.
std::string IBind_LoadProblem();
/// The named interface, or null when it is not configured or not available.
IBindInterface* Bind_QueryInterface(const char* name);
void Bind_ReleaseInterface(IBindInterface* interface, unsigned releaseToken);

/// Lets a component that lives outside the core (the About box) be handed out by name.
using IBindFactory = std::function<IBindInterface*()>;
void IBind_RegisterComponent(const std::string& name, IBindFactory factory);
/// Forgets the loaded configuration, as at process start.
void IBind_Unload();
