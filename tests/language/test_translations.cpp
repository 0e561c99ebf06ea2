// Every built language library against the English one: the same string ids, the same
// templates with the same controls, the same menus, format arguments that agree id by id,
// and accelerator letters that are unique where the user presses them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kFolder = QStringLiteral(CARTELA_LIBRARY_FOLDER);

// Each library under a root of its own, so that two can be read side by side.
QString rootOf(const QString& library) { return QStringLiteral("/") + QFileInfo(library).suffix(); }

QJsonObject readJson(const QString& root, const QString& name) {
    QFile file(QLatin1Char(':') + root + QStringLiteral("/language/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

int idOf(const QJsonValue& value) {
    return value.isString() ? value.toString().toInt(nullptr, 0) : value.toInt();
}

QMap<int, QString> strings(const QString& root) {
    QMap<int, QString> table;
    for (const QJsonValue& entry : readJson(root, QStringLiteral("strings.json")).value(QLatin1String("strings")).toArray())
        table.insert(idOf(entry.toObject().value(QLatin1String("id"))), entry.toObject().value(QLatin1String("text")).toString());
    return table;
}

// The format arguments of a text in the order they are listed: Qt's %1 to %99 and printf's
// conversions (without the blank flag, which a "100 %" of running text would start). A
// translation may reorder them, so they are compared sorted.
QStringList formatArguments(const QString& text) {
    static const QRegularExpression argument(QStringLiteral(R"(%(?:[-+#0]*\d*(?:\.\d+)?(?:l|ll|h|z)?[sdiuxXcfeEgGp]|[1-9]\d?))"));
    QStringList found;
    for (auto match = argument.globalMatch(text); match.hasNext();)
        found.append(match.next().captured());
    found.sort();
    return found;
}

// The accelerator letter of a text ("&Save" -> "s"), empty for none; "&&" is a plain "&".
QString accelerator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

struct Form {
    QStringList names;                    // every named widget, layout and action, in order
    QMap<QString, QString> shownTexts;    // object name -> text of the controls one can press
};

Form readForm(const QString& path) {
    QFile file(path);
    Form form;
    if (!file.open(QIODevice::ReadOnly))
        return form;
    QXmlStreamReader xml(&file);
    QStringList owners;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("widget") || tag == QLatin1String("layout") || tag == QLatin1String("action")) {
                owners.append(xml.attributes().value(QLatin1String("name")).toString());
                form.names.append(owners.last());
            } else if (tag == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (tag == QLatin1String("string") && property == QLatin1String("text") && !owners.isEmpty()) {
                form.shownTexts.insert(owners.last(), xml.readElementText());
            }
        } else if (xml.isEndElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("widget") || tag == QLatin1String("layout") || tag == QLatin1String("action"))
                owners.removeLast();
            else if (tag == QLatin1String("property"))
                property.clear();
        }
    }
    return form;
}

QStringList templateNames(const QString& root) {
    return QDir(QLatin1Char(':') + root + QStringLiteral("/language/templates")).entryList(QDir::Files, QDir::Name);
}

// Reports the first letter that two texts of one group share.
QString sharedAccelerator(const QStringList& texts) {
    QMap<QString, QString> seen;
    for (const QString& text : texts) {
        const QString letter = accelerator(text);
        if (letter.isEmpty())
            continue;
        if (seen.contains(letter))
            return QStringLiteral("\"%1\" and \"%2\" share &%3").arg(seen[letter], text, letter);
        seen.insert(letter, text);
    }
    return {};
}

// The texts of one menu level with their commands; each submenu is checked by itself.
void collectMenuLevels(const QJsonArray& items, const QString& path, QMap<QString, QStringList>* levels,
                       QList<int>* commands) {
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.contains(QLatin1String("command")))
            commands->append(idOf(item.value(QLatin1String("command"))));
        if (item.contains(QLatin1String("text")))
            (*levels)[path].append(item.value(QLatin1String("text")).toString());
        if (item.contains(QLatin1String("items"))) {
            commands->append(-1);  // the start of a submenu, so that the shape is compared too
            collectMenuLevels(item.value(QLatin1String("items")).toArray(),
                              path + QLatin1Char('/') + item.value(QLatin1String("text")).toString(), levels, commands);
        }
    }
}

// Every text of the menus, depth first, in their order.
void collectMenuTexts(const QJsonArray& items, QStringList* texts) {
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.contains(QLatin1String("text")))
            texts->append(item.value(QLatin1String("text")).toString());
        collectMenuTexts(item.value(QLatin1String("items")).toArray(), texts);
    }
}

QStringList menuTexts(const QString& root) {
    QStringList texts;
    for (const QJsonValue& menu : readJson(root, QStringLiteral("menus.json")).value(QLatin1String("menus")).toArray())
        collectMenuTexts(menu.toObject().value(QLatin1String("items")).toArray(), &texts);
    return texts;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        const QStringList libraries = QDir(kFolder).entryList({QStringLiteral("cartela.*")}, QDir::Files);
        for (const QString& name : libraries) {
            const QString path = QDir(kFolder).filePath(name);
            QVERIFY2(QResource::registerResource(path, rootOf(path)), qPrintable(path));
            m_libraries.append(path);
        }
        QVERIFY2(m_libraries.contains(QDir(kFolder).filePath(QStringLiteral("cartela.eng"))), qPrintable(kFolder));
        QVERIFY2(m_libraries.contains(QDir(kFolder).filePath(QStringLiteral("cartela.deu"))), qPrintable(kFolder));
    }

    void translationHasEveryStringWithItsArguments_data() { translations(); }
    void translationHasEveryStringWithItsArguments() {
        QFETCH(QString, library);
        const QMap<int, QString> english = strings(QStringLiteral("/eng"));
        const QMap<int, QString> translated = strings(rootOf(library));
        QVERIFY(english.size() > 50);
        QCOMPARE(QSet<int>(translated.keyBegin(), translated.keyEnd()), QSet<int>(english.keyBegin(), english.keyEnd()));
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            const QString& text = translated[it.key()];
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(it.key())));
            QVERIFY2(formatArguments(text) == formatArguments(it.value()),
                     qPrintable(QStringLiteral("string %1: \"%2\" has %3, English has %4")
                                    .arg(it.key()).arg(text, formatArguments(text).join(QLatin1Char(' ')),
                                         formatArguments(it.value()).join(QLatin1Char(' ')))));
            // A line break ends a message's first sentence on every screen; a translation
            // that drops one runs the summary into the advice.
            QCOMPARE(text.count(QLatin1Char('\n')), it.value().count(QLatin1Char('\n')));
        }
        // The single-instance channel is named from the title: copies in two languages are
        // still one program.
        QCOMPARE(translated.value(0xE000), english.value(0xE000));
        QVERIFY(formatArguments(QStringLiteral("%2 of %1, %s, %02X, %d%%")) ==
                (QStringList{QStringLiteral("%02X"), QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%d"),
                             QStringLiteral("%s")}));
    }

    void translationHasEveryTemplateAndControl_data() { translations(); }
    void translationHasEveryTemplateAndControl() {
        QFETCH(QString, library);
        const QStringList english = templateNames(QStringLiteral("/eng"));
        QVERIFY(english.contains(QStringLiteral("101.ui")));
        QCOMPARE(templateNames(rootOf(library)), english);
        for (const QString& name : english) {
            const Form source = readForm(QStringLiteral(":/eng/language/templates/") + name);
            const Form target = readForm(QLatin1Char(':') + rootOf(library) + QStringLiteral("/language/templates/") + name);
            QVERIFY2(!source.names.isEmpty(), qPrintable(name));
            QVERIFY2(target.names == source.names, qPrintable(name));
        }
    }

    void translationHasTheSameMenus_data() { translations(); }
    void translationHasTheSameMenus() {
        QFETCH(QString, library);
        const QJsonArray english = readJson(QStringLiteral("/eng"), QStringLiteral("menus.json")).value(QLatin1String("menus")).toArray();
        const QJsonArray translated = readJson(rootOf(library), QStringLiteral("menus.json")).value(QLatin1String("menus")).toArray();
        QCOMPARE(translated.size(), english.size());
        for (qsizetype m = 0; m < english.size(); ++m) {
            QMap<QString, QStringList> levels;
            QList<int> englishCommands, translatedCommands;
            collectMenuLevels(english[m].toObject().value(QLatin1String("items")).toArray(), {}, &levels, &englishCommands);
            collectMenuLevels(translated[m].toObject().value(QLatin1String("items")).toArray(), {}, &levels, &translatedCommands);
            QVERIFY(englishCommands.size() > 10);
            QCOMPARE(translatedCommands, englishCommands);
        }
        // The accelerators of the standard files are the same in every language.
        QCOMPARE(readJson(rootOf(library), QStringLiteral("accelerators.json")),
                 readJson(QStringLiteral("/eng"), QStringLiteral("accelerators.json")));
    }

    // One letter, one control: a shared letter in a menu or a dialog only cycles between the two.
    void acceleratorsAreUniqueWherePressed_data() {
        QTest::addColumn<QString>("library");
        for (const QString& library : m_libraries)
            QTest::newRow(qPrintable(QFileInfo(library).fileName())) << library;
    }
    void acceleratorsAreUniqueWherePressed() {
        QFETCH(QString, library);
        const QString root = rootOf(library);
        for (const QJsonValue& menu : readJson(root, QStringLiteral("menus.json")).value(QLatin1String("menus")).toArray()) {
            QMap<QString, QStringList> levels;
            QList<int> commands;
            collectMenuLevels(menu.toObject().value(QLatin1String("items")).toArray(), QStringLiteral("menu"), &levels,
                              &commands);
            QVERIFY(levels.size() > 1);
            for (auto it = levels.constBegin(); it != levels.constEnd(); ++it) {
                const QString shared = sharedAccelerator(it.value());
                QVERIFY2(shared.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + shared));
            }
        }
        for (const QString& name : templateNames(root)) {
            const Form form = readForm(QLatin1Char(':') + root + QStringLiteral("/language/templates/") + name);
            const QString shared = sharedAccelerator(form.shownTexts.values());
            QVERIFY2(shared.isEmpty(), qPrintable(name + QStringLiteral(": ") + shared));
        }
        // The buttons of a message box with Yes, No and Cancel.
        const QMap<int, QString> table = strings(root);
        const QString shared = sharedAccelerator({table.value(564), table.value(565), table.value(566), table.value(567)});
        QVERIFY2(shared.isEmpty(), qPrintable(shared));
    }

    // Where the English gives a key, so does the translation: a menu or label without one
    // cannot be reached from the keyboard.
    void translationKeepsEveryAccelerator_data() { translations(); }
    void translationKeepsEveryAccelerator() {
        QFETCH(QString, library);
        QStringList english = menuTexts(QStringLiteral("/eng"));
        QStringList translated = menuTexts(rootOf(library));
        for (const QString& name : templateNames(QStringLiteral("/eng"))) {
            english += readForm(QStringLiteral(":/eng/language/templates/") + name).shownTexts.values();
            translated += readForm(QLatin1Char(':') + rootOf(library) + QStringLiteral("/language/templates/") + name).shownTexts.values();
        }
        QCOMPARE(translated.size(), english.size());
        for (qsizetype i = 0; i < english.size(); ++i)
            QVERIFY2(accelerator(english[i]).isEmpty() == accelerator(translated[i]).isEmpty(),
                     qPrintable(english[i] + QStringLiteral(" / ") + translated[i]));
    }

private:
    void translations() {
        QTest::addColumn<QString>("library");
        for (const QString& library : m_libraries)
            if (QFileInfo(library).suffix() != QLatin1String("eng"))
                QTest::newRow(qPrintable(QFileInfo(library).fileName())) << library;
    }

    QStringList m_libraries;
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
