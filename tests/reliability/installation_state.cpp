/*
 * Takes a snapshot of an installation and turns its page list into text or JSON and back. The
 * relations file is read first, giving the numbered pages; the repository name of each page is
 * then the key under which its pair is looked up and hashed. Stored names left unmatched are
 * collected last. The JSON form keeps every field that page equality compares, so a list can be
 * passed on and still compare equal.
 */
#include "tests/reliability/installation_state.h"

#include "ibind/ibind.h"
#include "ibind/tables_store.h"
#include "platform/profile.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace {

std::string profileValue(const std::string& section, const std::string& key, const char* fallback,
                         const std::string& path) {
    std::vector<char> buffer(4096, '\0');
    // The returned count excludes the terminating null, so a value is cut at 4095 bytes.
    const unsigned n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer.data(),
                                                static_cast<unsigned>(buffer.size()), path.c_str());
    return std::string(buffer.data(), n);
}

// Names are bytes: Latin-1 carries every byte through JSON unchanged.
QString bytesToJson(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// Reverses bytesToJson only: characters above U+00FF have no Latin-1 byte and would not survive.
std::string bytesFromJson(const QJsonValue& value) { return value.toString().toLatin1().toStdString(); }

} // namespace

std::string PairDigest(const QByteArray& pair) {
    return QCryptographicHash::hash(pair, QCryptographicHash::Sha1).toHex().toStdString();
}

InstallationState ReadInstallationState(const std::string& relationsPath, const std::string& tablesPath) {
    InstallationState state;
    // With all names null this writes no entry; it flushes the cached file, so the reads below see
    // what other processes wrote.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, relationsPath.c_str());
    for (int n = 1;; ++n) {
        const std::string section = "CodePage." + std::to_string(n);
        std::string repository = profileValue(section, "Repository", "NoMore", relationsPath);
        // Numbering must be unbroken: with sections 1, 2 and 4, the loop stops at 3 and page 4 is
        // not reported.
        if (repository == "NoMore")
            break;
        PageState page;
        page.number = n;
        page.repository = std::move(repository);
        page.displayName = profileValue("CodePage", std::to_string(n), "Error", relationsPath);
        state.pages.push_back(std::move(page));
    }

    std::string error;
    auto store = TablesStore::Open(tablesPath, TablesStore::Access::ReadOnly, error);
    if (!store) {
        state.error = "the tables store does not open for reading: " + error;
        // The pages listed so far are returned without digests, so check the error before taking a
        // missing digest as a missing pair.
        return state;
    }
    for (PageState& page : state.pages) {
        QByteArray data(4096, '\0');
        const int size = store->QueryValue(kCodePageStoreKey, page.repository.c_str(),
                                           reinterpret_cast<unsigned char*>(data.data()),
                                           static_cast<unsigned>(data.size()));
        // A negative size means no value or a failed read, and only the error text tells them
        // apart. The buffer is larger than the value, so just the bytes read are hashed.
        if (size >= 0)
            page.pairDigest = PairDigest(data.left(size));
        else if (!store->LastError().empty())
            state.error = "reading the pair of " + page.repository + ": " + store->LastError();
    }
    std::vector<std::string> stored;
    if (!store->ValueNames(kCodePageStoreKey, stored))
        state.error = "listing the stored pairs: " + store->LastError();
    for (const std::string& name : stored)
        if (std::none_of(state.pages.begin(), state.pages.end(), [&](const PageState& page) { return page.repository == name; }))
            state.unnamedPairs.push_back(name);
    return state;
}

std::string DescribePages(const std::vector<PageState>& pages) {
    std::string text;
    for (const PageState& page : pages)
        text += "  " + std::to_string(page.number) + " \"" + page.displayName + "\" " + page.repository + " " +
                (page.pairDigest ? page.pairDigest->substr(0, 12) : std::string("(no pair)")) + "\n";
    return text.empty() ? std::string("  (no code pages)\n") : text;
}

QJsonArray PagesToJson(const std::vector<PageState>& pages) {
    QJsonArray array;
    for (const PageState& page : pages) {
        QJsonObject object;
        object["number"] = page.number;
        object["name"] = bytesToJson(page.displayName);
        object["repository"] = bytesToJson(page.repository);
        // An absent pair is written as null, which PagesFromJson turns back into no digest rather
        // than an empty one.
        object["pair"] = page.pairDigest ? QJsonValue(QString::fromStdString(*page.pairDigest)) : QJsonValue();
        array.append(object);
    }
    return array;
}

std::vector<PageState> PagesFromJson(const QJsonArray& array) {
    std::vector<PageState> pages;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        PageState page;
        page.number = object["number"].toInt();
        page.displayName = bytesFromJson(object["name"]);
        page.repository = bytesFromJson(object["repository"]);
        if (object["pair"].isString())
            page.pairDigest = object["pair"].toString().toStdString();
        pages.push_back(std::move(page));
    }
    return pages;
}
