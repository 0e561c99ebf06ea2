#pragma once
// The language library cartela.eng as QtCore reads it: a Qt binary resource file, checked
// and registered with QResource, whose string table becomes the source of the core's
// numbered strings. The windows' menus, images and templates are read from it in ui/.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>

namespace language {

/// The English library, which every other language falls back to.
inline constexpr const char* kEnglishLibrary = "cartela.eng";

/// The library `fileName` beside the executable, else in ../share/cartela/. Where neither is
/// a file, the first of the two places that holds anything else, or else the first place, so
/// that Load says what is wrong; empty only without an application object.
QString DefaultLibraryPath(const QString& fileName = QString::fromLatin1(kEnglishLibrary));

/// Checks and registers the library at `path`, replacing one loaded before, and makes it
/// the source of the core's numbered strings. A missing, cut or foreign file is refused
/// (false) and leaves no library loaded.
bool Load(const QString& path);
/// Unregisters the library and gives the string loader back to whoever had it before.
void Unload();
bool IsLoaded();
/// Why the last Load failed: the path and the reason.
std::string LoadProblem();

/// The locale of the loaded library's texts, as in "de_DE"; "en" when the library names none.
QString Locale();

/// The numbered string `id`; empty when unknown or nothing is loaded.
QString String(int id);

/// The resource path of a file of the library.
QString ContentPath(const QString& relative);
/// A JSON file of the library as an object; empty when it is missing or no JSON object.
QJsonObject ReadContent(const QString& relative);
/// A number written as a JSON number or as text, so that 0xE000 can stay in hex.
bool ReadId(const QJsonValue& value, int* id);
/// The entry of `list` (an array of objects with an "id") whose id is `id`.
QJsonObject FindById(const QJsonValue& list, int id);

} // namespace language
