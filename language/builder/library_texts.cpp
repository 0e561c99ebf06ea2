/*
 * Takes the English texts a user sees out of two JSON files and a folder of Qt forms, either to
 * collect them as messages or to put translations in their place. TextFiles gives the relative
 * paths, and Walk takes one of them per call and picks the walker for it. The walkers differ in
 * how they find a text and describe its place, but they all pass it to text(), which returns what
 * to show there. The constructor used decides the mode: a collecting run fills the TranslationFile
 * and makes no output, a translating run puts the edited files in m_output under their relative
 * paths.
 */
#include "library_texts.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <utility>

namespace builder {

namespace {

const QString kStrings = QStringLiteral("strings.json");
const QString kMenus = QStringLiteral("menus.json");

// The id 12 and the id "12" both give "12". A missing value gives "0", as toInteger falls back to
// 0, so a caller that must tell the two apart has to ask contains() first, as walkMenus does for
// commands.
QString idText(const QJsonValue& id) {
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

// Valid JSON with an array at the top is refused too, as the walkers look members up by name. On
// failure `object` is left as it was.
bool parseJson(const QByteArray& bytes, const QString& relative, QJsonObject* object, QString* problem) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *problem = relative + QStringLiteral(": not a JSON object (%1 at offset %2)")
                                  .arg(error.errorString()).arg(error.offset);
        return false;
    }
    *object = document.object();
    return true;
}

// The label of a widget's column or item, counted among the widget's own children.
QString childLabel(const QDomElement& element) {
    int index = 0;
    // Only siblings with the same tag count, from 0: the third column is "column 2" whatever other
    // elements stand between. The label becomes part of the message key, so reordering columns or
    // items changes which translation is found.
    for (QDomElement sibling = element.previousSiblingElement(element.tagName()); !sibling.isNull();
         sibling = sibling.previousSiblingElement(element.tagName()))
        ++index;
    return element.tagName() + QLatin1Char(' ') + QString::number(index);
}

} // namespace

QStringList TextFiles(const QString& folder) {
    // The two JSON files are listed without a look at the disk; a missing one comes out as a
    // problem in Walk. The forms are sorted by name, so the order of the list does not depend on
    // the file system.
    QStringList files{kStrings, kMenus};
    const QDir templates(folder + QStringLiteral("/templates"));
    for (const QString& name : templates.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name))
        files.append(QStringLiteral("templates/") + name);
    return files;
}

LibraryTexts::LibraryTexts(TranslationFile* collected) : m_collected(collected) {}

LibraryTexts::LibraryTexts(const TranslationFile* translation, QString translationName)
    : m_translation(translation), m_translationName(std::move(translationName)) {}

// Context, source and comment make the key; the note is only collected, so changing it loses no
// translation. Without m_collected, m_translation is used unchecked and must not be null.
QString LibraryTexts::text(const QString& context, const QString& source, const QString& comment,
                           const QString& note) {
    // Leaving before the count keeps empty texts out of the messages, the totals and the warnings.
    if (source.isEmpty())
        return source;
    ++m_texts;
    if (m_collected) {
        Message message;
        message.context = context;
        message.source = source;
        message.comment = comment;
        message.note = note;
        m_collected->Add(message);
        return source;
    }
    const Message* found = m_translation->Find(MessageKey(context, source, comment));
    // A vanished message or an empty translation is treated like a missing one. Of 10 texts with 8
    // translated, the other 2 stay English and give one warning each.
    if (found && !found->vanished && !found->translation.isEmpty()) {
        ++m_translated;
        return found->translation;
    }
    QString shown = source;
    // A line break inside the text would split the warning over several lines.
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    m_warnings.append(QStringLiteral("%1: warning: no translation of \"%2\" (%3, %4); the English text is used")
                          .arg(m_translationName, shown, context, comment));
    return source;
}

bool LibraryTexts::Walk(const QString& folder, const QString& relative, QString* problem) {
    QFile file(folder + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.fileName() + QStringLiteral(": cannot be read: ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString name = QDir::cleanPath(file.fileName());
    if (relative == kStrings)
        return walkStrings(bytes, name, problem);
    if (relative == kMenus)
        return walkMenus(bytes, name, problem);
    return walkTemplate(bytes, name, problem);
}

bool LibraryTexts::walkStrings(const QByteArray& bytes, const QString& name, QString* problem) {
    QJsonObject root;
    if (!parseJson(bytes, name, &root, problem))
        return false;
    QJsonArray strings = root.value(QLatin1String("strings")).toArray();
    for (qsizetype i = 0; i < strings.size(); ++i) {
        // toObject() gives a copy, so the changed entry must go back into the array and the array
        // back into the root, or the output would keep the English text.
        QJsonObject entry = strings[i].toObject();
        const QString comment = QStringLiteral("string ") + idText(entry.value(QLatin1String("id")));
        entry[QLatin1String("text")] = text(QStringLiteral("strings"), entry.value(QLatin1String("text")).toString(),
                                            comment, entry.value(QLatin1String("name")).toString());
        strings[i] = entry;
    }
    root[QLatin1String("strings")] = strings;
    if (m_translation) {
        // The locale of the texts, for the program's own Qt texts in the same language.
        root[QLatin1String("locale")] = m_translation->language;
        m_output.insert(kStrings, QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    return true;
}

bool LibraryTexts::walkMenus(const QByteArray& bytes, const QString& name, QString* problem) {
    QJsonObject root;
    if (!parseJson(bytes, name, &root, problem))
        return false;
    QJsonArray menus = root.value(QLatin1String("menus")).toArray();
    for (qsizetype m = 0; m < menus.size(); ++m) {
        QJsonObject menu = menus[m].toObject();
        const QString context = QStringLiteral("menu ") + idText(menu.value(QLatin1String("id")));
        // Items and submenus, depth first; a submenu is known by its place among its siblings.
        std::function<QJsonArray(QJsonArray)> walkItems = [&](QJsonArray items) {
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items[i].toObject();
                const QString command = idText(item.value(QLatin1String("command")));
                // Items without a command all get the bare "submenu", so within one menu their
                // English text tells them apart.
                const QString where = item.contains(QLatin1String("command"))
                                          ? QStringLiteral("command ") + command
                                          : QStringLiteral("submenu");
                // Assigning to a missing member would add it, so an item without a text or tip is
                // left without one.
                if (item.contains(QLatin1String("text")))
                    item[QLatin1String("text")] = text(context, item.value(QLatin1String("text")).toString(), where);
                if (item.contains(QLatin1String("tip")))
                    item[QLatin1String("tip")] =
                        text(context, item.value(QLatin1String("tip")).toString(), where + QStringLiteral(" status bar"));
                // Nested items keep the context of the top menu, however deep they are.
                if (item.contains(QLatin1String("items")))
                    item[QLatin1String("items")] = walkItems(item.value(QLatin1String("items")).toArray());
                items[i] = item;
            }
            return items;
        };
        menu[QLatin1String("items")] = walkItems(menu.value(QLatin1String("items")).toArray());
        menus[m] = menu;
    }
    root[QLatin1String("menus")] = menus;
    if (m_translation)
        m_output.insert(kMenus, QJsonDocument(root).toJson(QJsonDocument::Indented));
    return true;
}

bool LibraryTexts::walkTemplate(const QByteArray& bytes, const QString& name, QString* problem) {
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(bytes, &error, &line)) {
        *problem = QStringLiteral("%1:%2: not a form (%3)").arg(name).arg(line).arg(error);
        return false;
    }
    // The form about.ui gives "template about"; renaming a form therefore changes the keys of its
    // texts.
    const QString context = QStringLiteral("template ") + QFileInfo(name).completeBaseName();
    // Each <string> of a property or attribute is known by its owner (the named widget,
    // action or layout), the column or item it sits in, and the property's name.
    std::function<void(QDomElement, QString)> walk = [&](QDomElement element, QString owner) {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            // A named element replaces the owner, so a nested widget goes by its own name, not its
            // path. The second item of a widget "list" has the owner "list item 1", and its "text"
            // property the comment "list item 1 text". Directly under a layout an item adds
            // nothing to the owner.
            QString childOwner = owner;
            if (tag == QLatin1String("widget") || tag == QLatin1String("action") || tag == QLatin1String("layout"))
                childOwner = child.attribute(QStringLiteral("name"));
            else if ((tag == QLatin1String("column") || tag == QLatin1String("item") || tag == QLatin1String("row")) &&
                     element.tagName() != QLatin1String("layout"))
                childOwner = owner + QLatin1Char(' ') + childLabel(child);
            if (tag == QLatin1String("property") || tag == QLatin1String("attribute")) {
                QDomElement string = child.firstChildElement(QStringLiteral("string"));
                // Strings marked notr="true" are not for translation and stay as they are.
                if (!string.isNull() && string.attribute(QStringLiteral("notr")) != QLatin1String("true")) {
                    const QString english = string.text();
                    const QString shown =
                        text(context, english, owner + QLatin1Char(' ') + child.attribute(QStringLiteral("name")));
                    if (shown != english) {
                        // string.text() joins the text of all child nodes, so all of them must go
                        // before the single new node is added, or old text would remain beside it.
                        while (string.hasChildNodes())
                            string.removeChild(string.firstChild());
                        string.appendChild(document.createTextNode(shown));
                    }
                }
                // Nothing below a property is walked, so one without a direct <string>, such as a
                // string list, is left alone.
                continue;
            }
            walk(child, childOwner);
        }
    };
    walk(document.documentElement(), QString());
    if (m_translation) {
        // `name` includes the folder, so the key is rebuilt to match the entry TextFiles gives,
        // such as templates/about.ui.
        const QString relative = QStringLiteral("templates/") + QFileInfo(name).fileName();
        m_output.insert(relative, document.toByteArray(1));
    }
    return true;
}

} // namespace builder
