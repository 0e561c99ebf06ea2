#include "platform/language_file.h"

#include "platform/installed_data.h"
#include "platform/regular_file.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QResource>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char kContentRoot[] = ":/language/";
// Far above what the library holds; a bigger file is not a language library.
constexpr qint64 kMaxLibrarySize = 64 * 1024 * 1024;

struct Library {
    QByteArray data;  // registered with Qt, so it must not move while loaded
    QHash<int, QString> strings;
    QString locale;
    StringLoader previousLoader;
    bool loaded = false;
    std::string problem;  // why the last Load failed
};

Library& library() {
    static Library instance;
    return instance;
}


// The layout of a Qt binary resource file, as rcc writes it: a header with the offsets of
// the payloads, the names and the tree; tree nodes of 14 bytes (version 1) or 22 bytes
// (with a modification time); every number big-endian.
class ResourceFileCheck {
public:
    explicit ResourceFileCheck(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(data.size()) {}

    // Qt trusts every offset of a registered resource, so each one that a lookup can follow
    // is checked against the size here; a cut or overwritten file must never be read past
    // its end.
    bool IsSound() const {
        if (!has(0, 20) || std::memcmp(m_bytes, "qres", 4) != 0)
            return false;
        const quint32 version = u32(4);
        if (version < 1 || version > 3)
            return false;
        const qint64 tree = u32(8);
        const qint64 payloads = u32(12);
        const qint64 names = u32(16);
        qint64 headerSize = 20;
        if (version >= 3) {
            if (!has(20, 4) || (u32(20) & ~kCompressed) != 0)
                return false;
            headerSize = 24;
        }
        if (tree < headerSize || payloads < headerSize || names < headerSize)
            return false;
        const qint64 nodeSize = version >= 2 ? 22 : 14;
        if (!has(tree, nodeSize))
            return false;
        const qint64 nodeCount = (m_size - tree) / nodeSize;

        std::vector<bool> reached(static_cast<size_t>(nodeCount), false);
        std::vector<qint64> pending{0};
        reached[0] = true;
        while (!pending.empty()) {
            const qint64 node = pending.back();
            pending.pop_back();
            const qint64 at = tree + node * nodeSize;
            const quint16 flags = u16(at + 4);
            if ((flags & ~(kCompressed | kDirectory)) != 0)
                return false;
            if (node == 0 && !(flags & kDirectory))
                return false;
            if (node != 0 && !nameIsSound(names + u32(at)))
                return false;
            if (flags & kDirectory) {
                const qint64 count = u32(at + 6);
                const qint64 first = u32(at + 10);
                if (count > nodeCount || first > nodeCount - count || (count > 0 && first < 1))
                    return false;
                // Each node belongs to one directory: no loops, nothing shared.
                for (qint64 child = first; child < first + count; ++child) {
                    if (reached[static_cast<size_t>(child)])
                        return false;
                    reached[static_cast<size_t>(child)] = true;
                    pending.push_back(child);
                }
            } else if (!payloadIsSound(payloads + u32(at + 10), (flags & kCompressed) != 0)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr quint32 kCompressed = 0x01;  // zlib
    static constexpr quint32 kDirectory = 0x02;

    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    quint32 u32(qint64 offset) const { return qFromBigEndian<quint32>(m_bytes + offset); }
    quint16 u16(qint64 offset) const { return qFromBigEndian<quint16>(m_bytes + offset); }

    // A name: its length in UTF-16 units, its hash, the units.
    bool nameIsSound(qint64 at) const { return has(at, 6) && has(at + 6, 2 * qint64(u16(at))); }

    // A payload: its length, the bytes; a compressed one starts with its unpacked length.
    bool payloadIsSound(qint64 at, bool compressed) const {
        if (!has(at, 4))
            return false;
        const qint64 length = u32(at);
        if (!has(at + 4, length))
            return false;
        return !compressed || (length >= 4 && u32(at + 4) <= kMaxLibrarySize);
    }

    const uchar* m_bytes;
    qint64 m_size;
};

bool readId(const QJsonValue& value, int* id) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!(number >= INT_MIN && number <= INT_MAX) || number != std::trunc(number))
            return false;
        *id = static_cast<int>(number);
        return true;
    }
    if (value.isString()) {
        bool ok = false;
        *id = value.toString().toInt(&ok, 0);
        return ok;
    }
    return false;
}

QJsonObject readContent(const QString& relative) {
    QFile file(language::ContentPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

// The entry of `list` (an array of objects with an "id") whose id is `id`.
QJsonObject findById(const QJsonValue& list, int id) {
    for (const QJsonValue& entry : list.toArray()) {
        int entryId = 0;
        if (entry.isObject() && readId(entry.toObject().value(QLatin1String("id")), &entryId) &&
            entryId == id)
            return entry.toObject();
    }
    return {};
}

// The string table must be whole: every entry numbered once, with its text.
bool readStrings(QHash<int, QString>* strings, QString* locale) {
    const QJsonObject content = readContent(QStringLiteral("strings.json"));
    *locale = content.value(QLatin1String("locale")).toString(QStringLiteral("en"));
    const QJsonValue table = content.value(QLatin1String("strings"));
    if (!table.isArray())
        return false;
    for (const QJsonValue& entry : table.toArray()) {
        const QJsonObject object = entry.toObject();
        int id = 0;
        const QJsonValue text = object.value(QLatin1String("text"));
        if (!readId(object.value(QLatin1String("id")), &id) || !text.isString() || strings->contains(id))
            return false;
        strings->insert(id, text.toString());
    }
    return strings->contains(res::IDS_APP_TITLE);
}

} // namespace

namespace language {

QString DefaultLibraryPath(const QString& fileName) {
    if (!QCoreApplication::instance())
        return {};
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString candidates[] = {
        programDir.filePath(fileName),
        QDir(QFile::decodeName(InstalledDataFolder().c_str())).filePath(fileName),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    // Without a library, the first thing in the place of one, so that loading says what it is.
    for (const QString& candidate : candidates) {
        const QFileInfo there(candidate);
        if (there.exists() || there.isSymLink())
            return QDir::cleanPath(candidate);
    }
    return QDir::cleanPath(candidates[0]);
}

bool Load(const QString& path) {
    Unload();
    Library& lib = library();
    if (path.isEmpty()) {
        lib.problem = "no path given for the language library";
        return false;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    QFile file(path);
    std::string reason;
    if (OpenRegularFile(file, reason) != FileCheck::Regular) {
        lib.problem = name + ": " + reason;
        return false;
    }
    if (file.size() > kMaxLibrarySize) {
        lib.problem = name + ": far too large for a language library";
        return false;
    }
    QByteArray data = file.readAll();
    if (data.size() != file.size() || !ResourceFileCheck(data).IsSound()) {
        lib.problem = name + ": not a whole language library";
        return false;
    }

    lib.data = std::move(data);
    const auto* bytes = reinterpret_cast<const uchar*>(lib.data.constData());
    if (!QResource::registerResource(bytes)) {
        lib.data.clear();
        lib.problem = name + ": not a whole language library";
        return false;
    }
    if (!readStrings(&lib.strings, &lib.locale)) {
        QResource::unregisterResource(bytes);
        lib.data.clear();
        lib.strings.clear();
        lib.problem = name + ": its string table is missing or broken";
        return false;
    }
    lib.loaded = true;
    lib.problem.clear();
    lib.previousLoader = SetStringLoader([](int id) { return String(id).toLocal8Bit().toStdString(); });
    return true;
}

void Unload() {
    Library& lib = library();
    if (!lib.loaded)
        return;
    SetStringLoader(std::exchange(lib.previousLoader, StringLoader()));
    QResource::unregisterResource(reinterpret_cast<const uchar*>(lib.data.constData()));
    lib.data.clear();
    lib.strings.clear();
    lib.loaded = false;
}

bool IsLoaded() { return library().loaded; }

std::string LoadProblem() { return library().problem; }

QString Locale() { return library().locale; }

QString String(int id) { return library().strings.value(id); }

QString ContentPath(const QString& relative) { return QLatin1String(kContentRoot) + relative; }

QJsonObject ReadContent(const QString& relative) { return readContent(relative); }

bool ReadId(const QJsonValue& value, int* id) { return readId(value, id); }

QJsonObject FindById(const QJsonValue& list, int id) { return findById(list, id); }

} // namespace language
