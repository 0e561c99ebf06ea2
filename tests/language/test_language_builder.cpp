// cartela-language on a small library folder: a translation replaces the texts of the string
// table, the menus and the templates; a text it lacks, or whose English changed since, stays
// English with a warning naming it; broken input is refused naming the file and the reason.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The path comes from a compile definition that must expand to a quoted string literal, so the
// test runs the builder as a separate process and sees only its exit status, its standard error
// and the files it writes.
const QString kBuilder = QStringLiteral(CARTELA_LANGUAGE_BUILDER);

// The status stays -1 unless the builder ended normally. The tests expect 0, 1 or 2, so a run that
// failed to start, crashed or timed out cannot match any of them.
struct Run {
    int status = -1;
    QString err;
};

// Runs the builder and waits up to 30 seconds. On a timeout or a failed start, the default Run
// goes back with an empty err, which is why callers check the status before they read the
// messages.
Run runBuilder(const QStringList& arguments) {
    QProcess process;
    process.start(kBuilder, arguments);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    // After a crash, exitCode() means nothing, so it counts only for a normal exit.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Creates missing parent folders first, which templates/200.ui needs, and replaces a file that is
// already there. A short write counts as failure. The file is closed on return, so a builder
// started afterwards reads the full content.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Also takes resource paths such as ":/built/...". A file that cannot be opened gives the same
// empty array as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The library: one string, one submenu with one command, one dialog with a label and a column.
void writeLibrary(const QString& folder, const QString& stringText = QStringLiteral("Save the tables?")) {
    // One id is a number and the other a hexadecimal string, because both spellings must be
    // accepted. A message's comment repeats the id as spelled here: "string 503" and "string
    // 0xE000".
    QJsonObject strings{{"strings", QJsonArray{QJsonObject{{"id", 503}, {"name", "IDS_SAVE"}, {"text", stringText}},
                                               QJsonObject{{"id", "0xE000"}, {"name", "IDS_APP_TITLE"}, {"text", "Cartela"}}}}};
    writeFile(folder + "/strings.json", QJsonDocument(strings).toJson());
    // The command carries two texts, its label and its tip, and each needs its own message:
    // "command 57603" and "command 57603 status bar". With the submenu title, the menu gives three
    // of the fixture's eight texts.
    writeFile(folder + "/menus.json", R"({"menus": [{"id": 128, "items": [
        {"text": "&File", "items": [{"command": 57603, "text": "&Save", "tip": "Save the tables"}]}]}]})");
    // This file holds no text to translate, so it must come out of a build byte for byte the same.
    writeFile(folder + "/accelerators.json", R"({"accelerators": [{"id": 128, "keys": [{"command": 57603, "key": "std:Save"}]}]})");
    // The form gives three texts: the window title, a label and a column heading. The heading has
    // no widget name of its own, so its message is found by the tree's name and the column index,
    // "c1030 column 0 text". The string marked notr must never be offered for translation.
    writeFile(folder + "/templates/200.ui", R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QDialog" name="Probe">
  <property name="windowTitle"><string>Probe</string></property>
  <layout class="QVBoxLayout" name="dialogLayout">
   <item><widget class="QLabel" name="c1006"><property name="text"><string>&amp;Name:</string></property></widget></item>
   <item><widget class="QTreeWidget" name="c1030"><column><property name="text"><string>Code</string></property></column></widget></item>
   <item><widget class="QLabel" name="c1007"><property name="text"><string notr="true">ibm-37</string></property></widget></item>
  </layout>
 </widget>
</ui>
)");
    // The prefix, joined to the root "/built" that readBuilt() registers under, gives the paths it
    // reads, such as ":/built/language/strings.json".
    writeFile(folder + "/cartela.qrc", R"(<RCC><qresource prefix="/language">
<file>strings.json</file><file>menus.json</file><file>accelerators.json</file><file>templates/200.ui</file>
</qresource></RCC>)");
}

QByteArray message(const QString& context, const QString& source, const QString& comment, const QString& translation,
                   const QString& type = QString()) {
    // No type attribute marks a finished translation; an empty type therefore leaves the attribute
    // out altogether.
    const QString typeAttribute = type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type);
    // Each message gets a context element of its own, so one context name can occur several times
    // in a file. Everything stands on a single line, which keeps the line numbers in the builder's
    // errors predictable. All five values go into one arg() call, so a percent sign inside a text
    // is not taken for a placeholder.
    return QStringLiteral("<context><name>%1</name><message><source>%2</source><comment>%3</comment>"
                          "<translation%5>%4</translation></message></context>\n")
        .arg(context.toHtmlEscaped(), source.toHtmlEscaped(), comment.toHtmlEscaped(), translation.toHtmlEscaped(), typeAttribute)
        .toUtf8();
}

QByteArray translationFile(const QByteArray& messages) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n" + messages +
           "</TS>\n";
}

// Every text of the fixture with its German, as a finished translation.
QByteArray fullTranslation() {
    // Eight messages, one for each text of writeLibrary(). "Cartela", "Probe" and "&Name:" read
    // the same in both languages and must still count as translated. A text added to the fixture
    // needs a message here and new totals in the tests.
    return message("strings", "Save the tables?", "string 503", "Die Tabellen speichern?") +
           message("strings", "Cartela", "string 0xE000", "Cartela") +
           message("menu 128", "&File", "submenu", "&Datei") + message("menu 128", "&Save", "command 57603", "&Speichern") +
           message("menu 128", "Save the tables", "command 57603 status bar", "Die Tabellen sichern") +
           message("template 200", "Probe", "Probe windowTitle", "Probe") +
           message("template 200", "&Name:", "c1006 text", "&Name:") + message("template 200", "Code", "c1030 column 0 text", "Kode");
}

// The JSON files are parsed so that single texts can be looked up; the form and the accelerators
// stay raw bytes for searching and exact comparison. All members are empty if the library could
// not be compiled or registered, which makes the callers' comparisons fail.
struct Built {
    QJsonObject strings;
    QJsonObject menus;
    QByteArray form;
    QByteArray accelerators;
};

// Compiles the resource list with rcc and reads the library back as the program would.
Built readBuilt(const QString& out) {
    Built built;
    const QString library = out + "/library.rcc";
    QProcess rcc;
    rcc.start(QStringLiteral(CARTELA_RCC), {"--binary", "-o", library, out + "/cartela.qrc"});
    // The order matters: rcc must have finished and succeeded before its output is registered.
    if (!rcc.waitForFinished() || rcc.exitCode() != 0 || !QResource::registerResource(library, "/built"))
        return built;
    built.strings = QJsonDocument::fromJson(readFile(":/built/language/strings.json")).object();
    built.menus = QJsonDocument::fromJson(readFile(":/built/language/menus.json")).object();
    built.form = readFile(":/built/language/templates/200.ui");
    built.accelerators = readFile(":/built/language/accelerators.json");
    // File and root must match the registration. Without this step the library would stay mounted,
    // and a later call could read its texts under the same ":/built" paths. The members filled
    // above hold their own data and outlive it.
    QResource::unregisterResource(library, "/built");
    return built;
}

// A missing key or an index past the end yields an empty string rather than an error, so a damaged
// table shows up as a failed comparison.
QString stringText(const QJsonObject& strings, int index) {
    return strings.value("strings").toArray().at(index).toObject().value("text").toString();
}

// Follows the fixture's nesting: first menu, its first item (the submenu "&File"), then that
// item's first entry, the command "&Save".
QString menuItemText(const QJsonObject& menus) {
    return menus.value("menus").toArray().at(0).toObject().value("items").toArray().at(0).toObject()
        .value("items").toArray().at(0).toObject().value("text").toString();
}

} // namespace

// Each test writes a translation beside the fixture library, runs the builder on both and checks
// its status and messages. Where a build should succeed, readBuilt() then compiles the output and
// the test checks the texts in it.
class TestLanguageBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Replacing the pointer
    // deletes the previous folder, so a file broken by one row, or output left by one build,
    // cannot affect the next.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        writeLibrary(folder());
    }

    void translationReplacesEveryKindOfText() {
        QVERIFY(writeFile(m_dir->filePath("deu.ts"), translationFile(fullTranslation())));
        const Run run = runBuilder({"build", folder(), m_dir->filePath("deu.ts"), out()});
        QCOMPARE(run.status, 0);
        // With all eight texts translated the builder prints nothing, not even the summary line.
        QCOMPARE(run.err, QString());
        const Built built = readBuilt(out());
        QCOMPARE(stringText(built.strings, 0), QString("Die Tabellen speichern?"));
        // The fixture's string table has no locale; the value comes from the language attribute of
        // the TS element.
        QCOMPARE(built.strings.value("locale").toString(), QString("de_DE"));
        QCOMPARE(menuItemText(built.menus), QString("&Speichern"));
        QVERIFY(built.form.contains("<string>Kode</string>"));
        // Texts marked as not for translation stay, and so do the files without texts.
        QVERIFY(built.form.contains("<string notr=\"true\">ibm-37</string>"));
        QCOMPARE(built.accelerators, readFile(folder() + "/accelerators.json"));
    }

    // Each row changes what the translation holds for the string 503 and the menu item.
    void aTextWithoutTranslationStaysEnglish_data() {
        // The value of "how" selects a branch of the entry lambda, and "translated" says whether
        // the German should be used.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("translated");
        QTest::newRow("finished") << "finished" << true;
        QTest::newRow("written, not yet approved") << "unfinished" << true;
        QTest::newRow("left out") << "missing" << false;
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("English changed since") << "changed" << false;
        QTest::newRow("vanished from the English") << "vanished" << false;
        QTest::newRow("other place of the same text") << "comment" << false;
    }
    void aTextWithoutTranslationStaysEnglish() {
        QFETCH(QString, how);
        QFETCH(bool, translated);
        const auto entry = [&how](const QString& context, const QString& source, const QString& comment, const QString& german) {
            if (how == "missing")
                return QByteArray();
            // Here "how" doubles as the type attribute. Both rows carry the German text, yet it is
            // used when unfinished and ignored when vanished.
            if (how == "unfinished" || how == "vanished")
                return message(context, source, comment, german, how);
            // Same type as the "unfinished" row but without text, so it is the empty text that
            // makes the builder fall back to English.
            if (how == "empty")
                return message(context, source, comment, QString(), "unfinished");
            // The message holds "Save the tables? (old)" while the library has "Save the tables?",
            // so the two no longer match.
            if (how == "changed")
                return message(context, source + " (old)", comment, german);
            // Context and source match and only the comment differs, which shows that the place of
            // a text is part of its identity.
            if (how == "comment")
                return message(context, source, comment + " elsewhere", german);
            return message(context, source, comment, german);
        };
        // Only these two texts vary with the row. The other six are always finished, hence "6 of
        // 8" in the expected summary.
        QByteArray messages = entry("strings", "Save the tables?", "string 503", "Die Tabellen speichern?") +
                              entry("menu 128", "&Save", "command 57603", "&Speichern");
        for (const QByteArray& rest : {message("strings", "Cartela", "string 0xE000", "Cartela"),
                                       message("menu 128", "&File", "submenu", "&Datei"),
                                       message("menu 128", "Save the tables", "command 57603 status bar", "Sichern"),
                                       message("template 200", "Probe", "Probe windowTitle", "Probe"),
                                       message("template 200", "&Name:", "c1006 text", "&Name:"),
                                       message("template 200", "Code", "c1030 column 0 text", "Kode")})
            messages += rest;
        QVERIFY(writeFile(m_dir->filePath("deu.ts"), translationFile(messages)));
        const Run run = runBuilder({"build", folder(), m_dir->filePath("deu.ts"), out()});
        // Missing translations are warnings, so the build still succeeds.
        QCOMPARE(run.status, 0);
        const Built built = readBuilt(out());
        QCOMPARE(stringText(built.strings, 0), translated ? QString("Die Tabellen speichern?") : QString("Save the tables?"));
        QCOMPARE(menuItemText(built.menus), translated ? QString("&Speichern") : QString("&Save"));
        QCOMPARE(stringText(built.strings, 1), QString("Cartela"));
        if (translated) {
            QCOMPARE(run.err, QString());
        } else {
            QVERIFY2(run.err.contains("deu.ts: warning: no translation of \"Save the tables?\" (strings, string 503); "
                                      "the English text is used"), qPrintable(run.err));
            QVERIFY2(run.err.contains("deu.ts: warning: no translation of \"&Save\" (menu 128, command 57603)"), qPrintable(run.err));
            QVERIFY2(run.err.contains("deu.ts: 6 of 8 texts translated"), qPrintable(run.err));
            // One warning for each of the two untranslated texts. A message that matches nothing
            // in the library, as in the "changed" row, adds none of its own.
            QCOMPARE(run.err.count("warning:"), 2);
        }
    }

    // The template lists each text once; a translation made from it, brought up to a changed
    // English text, keeps its work and asks only for the changed text.
    void templateAndUpdateFollowTheEnglish() {
        const QString templatePath = m_dir->filePath("cartela.ts");
        QCOMPARE(runBuilder({"template", folder(), templatePath}).status, 0);
        const QByteArray blank = readFile(templatePath);
        QCOMPARE(blank.count("<message>"), 8);
        QCOMPARE(blank.count("<translation type=\"unfinished\"></translation>"), 8);
        QVERIFY(blank.contains("<comment>c1030 column 0 text</comment>"));
        // The symbolic name of a string goes along as a hint for the translator; it is not part of
        // the comment that identifies the text.
        QVERIFY(blank.contains("<extracomment>IDS_SAVE</extracomment>"));
        QVERIFY(!blank.contains("ibm-37"));

        const QString translation = m_dir->filePath("deu.ts");
        QVERIFY(writeFile(translation, translationFile(fullTranslation())));
        // Rewrites the library with a new English text for string 503 only; the other seven still
        // match the translation.
        writeLibrary(folder(), "Save the changed tables?");
        const Run updated = runBuilder({"update", folder(), translation});
        QCOMPARE(updated.status, 0);
        QVERIFY2(updated.err.contains("8 texts, 1 without translation"), qPrintable(updated.err));
        const QByteArray text = readFile(translation);
        QVERIFY(text.contains("language=\"de_DE\""));
        QVERIFY(text.contains("<translation>&amp;Speichern</translation>"));
        // The old German is kept as vanished instead of being deleted, while the new English text
        // gets the one empty unfinished entry counted below.
        QVERIFY(text.contains("<translation type=\"vanished\">Die Tabellen speichern?</translation>"));
        QCOMPARE(text.count("<translation type=\"unfinished\"></translation>"), 1);
        // Updating again changes nothing.
        QCOMPARE(runBuilder({"update", folder(), translation}).status, 0);
        QCOMPARE(readFile(translation), text);

        const Run built = runBuilder({"build", folder(), translation, out()});
        QCOMPARE(built.status, 0);
        // The vanished entry is not used for the new text, so string 503 is the only one to fall
        // back to English.
        QCOMPARE(built.err.count("warning:"), 1);
        QVERIFY(built.err.contains("\"Save the changed tables?\" (strings, string 503)"));
    }

    void brokenInputIsRefusedByName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Only the file and line are checked here, since the rest of the message is not fixed by
        // this test.
        QTest::newRow("translation not XML") << "deu.ts" << QByteArray("<TS language=\"de_DE\"><context>") << "deu.ts:1: ";
        QTest::newRow("no translation file") << "deu.ts" << QByteArray("<html/>") << "deu.ts:1: not a translation file";
        QTest::newRow("no language") << "deu.ts" << QByteArray("<TS version=\"2.1\"></TS>")
                                     << "deu.ts: the <TS> element has no language attribute";
        QTest::newRow("text translated twice")
            << "deu.ts" << translationFile(message("strings", "Cartela", "string 0xE000", "A") + message("strings", "Cartela", "string 0xE000", "B"))
            << "deu.ts:5: \"Cartela\" (strings, string 0xE000) is translated twice";
        QTest::newRow("string table not JSON") << "strings.json" << QByteArray("{\"strings\": [") << "strings.json: not a JSON object";
        QTest::newRow("template not XML") << "templates/200.ui" << QByteArray("<ui><widget>") << "templates/200.ui:1: not a form";
    }
    void brokenInputIsRefusedByName() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString translation = m_dir->filePath("deu.ts");
        // A complete translation is written first and then one file is overwritten, either the
        // translation itself or a library file, so each row has exactly one thing wrong.
        QVERIFY(writeFile(translation, translationFile(fullTranslation())));
        const QString broken = file == "deu.ts" ? translation : folder() + "/" + file;
        QVERIFY(writeFile(broken, content));
        const Run run = runBuilder({"build", folder(), translation, out()});
        // Refused input ends with 1, while a wrong command line ends with 2, as usageIsExplained()
        // checks.
        QCOMPARE(run.status, 1);
        // The message names the file by its path, then says what is wrong.
        QVERIFY2(run.err.startsWith("cartela-language: " + QDir::cleanPath(broken)), qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        // Nothing half made: no resource list for rcc to build from.
        QVERIFY(!QFile::exists(out() + "/cartela.qrc"));
    }

    void usageIsExplained() {
        // "build" also needs a translation and an output folder; both are left out here.
        const Run run = runBuilder({"build", folder()});
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("usage: cartela-language template FOLDER OUT.ts"));
    }

private:
    QString folder() const { return m_dir->filePath("library"); }
    // The tests never create this folder themselves; it appears only when the builder writes to
    // it. The check that no resource list exists after a refusal depends on that.
    QString out() const { return m_dir->filePath("out"); }

    // Set by init(), so folder() and out() may be called only from there on.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The guiless main creates a QCoreApplication, enough for processes and resources, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestLanguageBuilder)
#include "test_language_builder.moc"
