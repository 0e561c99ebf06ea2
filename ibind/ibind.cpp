// The interface-link library: which components are handed out, and to whom they go back.

#include "ibind/ibind.h"

#include "ibind/code_page_enumeration.h"
#include "ibind/config_layer.h"
#include "ibind/ibind_component.h"
#include "platform/installed_data.h"
#include "platform/profile.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kInterfacesSection = "Interfaces";

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct Library {
    std::mutex mutex;
    std::string applicationName;
    std::string languageSuffix;
    bool loaded = false;
    /// Why the last IBind_LoadInterface failed.
    std::string loadProblem;
    /// Names switched on in the configuration file, as spelt there.
    std::vector<std::string> configured;
    /// Components registered from outside the core; they outlive IBind_Unload, as the
    /// application registers them once at start.
    std::map<std::string, IBindFactory> registered;
    /// Every object handed out and not yet released, with the token it was handed out with.
    /// Objects stay valid across IBind_Unload: their holders release them later.
    std::unordered_map<IBindInterface*, unsigned> live;

    bool isConfigured(const std::string& name) const {
        for (const std::string& entry : configured)
            if (sameName(entry, name))
                return true;
        return false;
    }
};

Library& library() {
    static Library instance;
    return instance;
}

/// The zero-separated list that the profile functions give, as separate texts.
std::vector<std::string> splitList(const std::vector<char>& buffer, unsigned length) {
    std::vector<std::string> items;
    size_t begin = 0;
    for (size_t i = 0; i < length && i < buffer.size(); ++i) {
        if (buffer[i] == '\0') {
            if (i > begin)
                items.emplace_back(buffer.data() + begin, i - begin);
            begin = i + 1;
        }
    }
    if (begin < length)
        items.emplace_back(buffer.data() + begin, length - begin);
    return items;
}

/// A list read with `read`, grown until it fits (a full list ends capacity − 2 characters in).
template <typename Read> std::vector<std::string> readList(Read read) {
    for (unsigned capacity = 4096;; capacity *= 4) {
        std::vector<char> buffer(capacity, '\0');
        const unsigned length = read(buffer.data(), capacity);
        if (length + 2 < capacity || capacity >= (1u << 26))
            return splitList(buffer, length);
    }
}

/// ".\cartela.ini" names a file relative to the current directory, the backslash being a
/// path separator. A relative name that the current directory lacks is taken from the
/// installed program's data folder, so the program starts from any folder.
std::string configFilePath(const char* configPath) {
    std::string path(configPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const QString name = QFile::decodeName(path.c_str());
    const QString here = QDir::cleanPath(QDir::current().absoluteFilePath(name));
    // Anything at the path here, a link to nothing included, is this file: it is reported,
    // never passed over for another.
    if (QDir::isRelativePath(name) && !QFileInfo::exists(here) && !QFileInfo(here).isSymLink()) {
        const QString installed = QFile::decodeName(InstalledDataFolder().c_str());
        const QString there = QDir::cleanPath(QDir(installed).absoluteFilePath(name));
        if (!installed.isEmpty() && QFileInfo::exists(there))
            return QFile::encodeName(there).toStdString();
    }
    return QFile::encodeName(here).toStdString();
}

} // namespace

std::string IBind_ApplicationName() {
    std::lock_guard lock(library().mutex);
    return library().applicationName;
}

std::string IBind_LoadProblem() {
    std::lock_guard lock(library().mutex);
    return library().loadProblem;
}

std::string IBind_LanguageSuffix() {
    std::lock_guard lock(library().mutex);
    return library().languageSuffix;
}

std::string IBind_ApplicationKey() {
    const std::string name = IBind_ApplicationName();
    return name.empty() ? std::string() : "Software\\Tavex\\" + name;
}

unsigned IBind_NewReleaseToken() {
    // A random start, so a token kept from an earlier object rarely fits a new one.
    static std::atomic<unsigned> next{QRandomGenerator::global()->generate() | 1u};
    unsigned token;
    do
        token = next.fetch_add(0x9E3779B1u);
    while (token == 0);
    return token;
}

void IBind_SetApplicationName(const char* name) {
    std::lock_guard lock(library().mutex);
    library().applicationName = name ? name : "";
}

void IBind_SetLanguageSuffix(const char* suffix) {
    std::lock_guard lock(library().mutex);
    library().languageSuffix = suffix ? suffix : "";
}

namespace {
int failLoad(std::string problem) {
    std::lock_guard lock(library().mutex);
    library().loadProblem = std::move(problem);
    return 0;
}
} // namespace

int IBind_LoadInterface(const char* configPath) {
    {
        std::lock_guard lock(library().mutex);
        library().loaded = false;
        library().configured.clear();
        library().loadProblem.clear();
    }
    if (!configPath || !*configPath)
        return failLoad("no interface configuration file is named");
    const std::string path = configFilePath(configPath);
    QFile file(QFile::decodeName(path.c_str()));
    if (std::string reason; OpenRegularFile(file, reason) != FileCheck::Regular)
        return failLoad(path + ": " + reason);
    file.close();

    // Drop any cached copy, so an edit of the file since the last load is seen.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    const std::vector<std::string> sections = readList([&](char* buffer, unsigned capacity) {
        return GetPrivateProfileStringA(nullptr, nullptr, "", buffer, capacity, path.c_str());
    });
    bool hasSection = false;
    for (const std::string& section : sections)
        hasSection = hasSection || sameName(section, kInterfacesSection);
    if (!hasSection)
        return failLoad(path + ": no [" + std::string(kInterfacesSection) + "] section");

    std::vector<std::string> configured;
    const std::vector<std::string> keys = readList([&](char* buffer, unsigned capacity) {
        return GetPrivateProfileStringA(kInterfacesSection, nullptr, "", buffer, capacity, path.c_str());
    });
    for (const std::string& key : keys) {
        char value[64] = {};
        GetPrivateProfileStringA(kInterfacesSection, key.c_str(), "0", value, sizeof value, path.c_str());
        if (std::strtol(value, nullptr, 10) != 0)
            configured.push_back(key);
    }

    std::lock_guard lock(library().mutex);
    library().configured = std::move(configured);
    library().loaded = true;
    return 1;
}

IBindInterface* Bind_QueryInterface(const char* name) {
    if (!name)
        return nullptr;
    const std::string wanted(name);
    IBindFactory factory;
    {
        std::lock_guard lock(library().mutex);
        Library& lib = library();
        if (!lib.loaded || !lib.isConfigured(wanted))
            return nullptr;
        auto registered = lib.registered.find(wanted);
        if (registered != lib.registered.end())
            factory = registered->second;
    }
    if (!factory) {
        if (wanted == "CXltCodePage")
            factory = [] { return new CodePageEnumeration(); };
        else if (wanted == "PCConfigLayer")
            factory = [] { return new ConfigLayer(); };
        else
            return nullptr;
    }
    // Made outside the lock: a factory may well ask the library for a token.
    IBindInterface* made = factory();
    if (!made)
        return nullptr;
    std::lock_guard lock(library().mutex);
    library().live[made] = made->ReleaseToken();
    return made;
}

void Bind_ReleaseInterface(IBindInterface* interface, unsigned releaseToken) {
    if (!interface)
        return;
    {
        std::lock_guard lock(library().mutex);
        auto found = library().live.find(interface);
        // Something not handed out here, or the wrong token: leave it alone.
        if (found == library().live.end() || found->second != releaseToken)
            return;
        library().live.erase(found);
    }
    delete interface;
}

void IBind_RegisterComponent(const std::string& name, IBindFactory factory) {
    std::lock_guard lock(library().mutex);
    if (factory)
        library().registered[name] = std::move(factory);
    else
        library().registered.erase(name);
}

void IBind_Unload() {
    std::lock_guard lock(library().mutex);
    Library& lib = library();
    lib.applicationName.clear();
    lib.languageSuffix.clear();
    lib.loaded = false;
    lib.configured.clear();
}
