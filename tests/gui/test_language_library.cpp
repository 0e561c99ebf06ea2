// The language library as built: its strings, menu, accelerators, templates and images,
// and the refusal of files that are not a whole library.

#include "ui/language_library.h"

#include "ui/grid_ctrl.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPluginLoader>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QMap>
#include <functional>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <memory>

namespace {

// The path is fixed when the tests are compiled. The macro must expand to a string literal,
// because QStringLiteral accepts nothing else.
const QString kLibrary = QStringLiteral(CARTELA_LANGUAGE_LIBRARY);

// The command numbers of the program, read from the shared header so that a command added
// there must reach the menu too.
QSet<int> CommandsOfTheProgram() {
    QFile header(QStringLiteral(CARTELA_RESOURCE_IDS));
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QSet<int> commands;
    bool inCommands = false;
    // Takes decimal constants only: "= 57603;" yields 57603, while "= 0xE103;" does not match,
    // since the "x" stands where the semicolon is expected.
    static const QRegularExpression constant(QStringLiteral(R"(=\s*(\d+)\s*;)"));
    while (!header.atEnd()) {
        const QString line = QString::fromUtf8(header.readLine()).trimmed();
        if (line.startsWith(QLatin1String("//"))) {
            inCommands = line.startsWith(QLatin1String("// Commands of the program")) ||
                         line.startsWith(QLatin1String("// Standard commands"));
            continue;
        }
        const QRegularExpressionMatch match = constant.match(line);
        if (inCommands && match.hasMatch())
            commands.insert(match.captured(1).toInt());
    }
    // Commands of embedded objects, which this platform leaves out.
    for (int leftOut : {res::ID_CANCEL_EDIT_CNTR, res::ID_OLE_INSERT_NEW, res::ID_OLE_VERB_FIRST})
        commands.remove(leftOut);
    return commands;
}

// Walks the menu depth first. An item with children contributes only what lies below it, and an
// item with neither children nor a number is skipped. The collected pointers point into the
// caller's vectors, so the menu must outlive the list and stay unchanged.
void CollectCommands(const std::vector<MenuItemDefinition>& items, QList<const MenuItemDefinition*>* out) {
    for (const MenuItemDefinition& item : items) {
        if (!item.children.empty())
            CollectCommands(item.children, out);
        else if (item.commandId != 0)
            out->append(&item);
    }
}

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// content before relying on it.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncation keeps the tail of a longer earlier file from surviving, which matters because the
// tests reuse their file names. The file is closed on return, so its buffer is written out before
// rcc or Load opens the path.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Node `index` of the resource tree of `library`, as rcc version 3 writes it.
qsizetype NodeOffset(const QByteArray& library, int index) {
    // Byte 8 of the header holds the big-endian offset of the tree, and a node takes 22 bytes.
    // With the tree at 1000, node 2 starts at 1000 + 22 * 2 = 1044.
    return qsizetype(qFromBigEndian<quint32>(library.constData() + 8)) + 22 * index;
}
quint16 NodeFlags(const QByteArray& library, int index) {
    // The flags are two bytes that follow the four-byte name offset at the start of the node.
    return qFromBigEndian<quint16>(library.constData() + NodeOffset(library, index) + 4);
}
// `field` is a byte offset inside the node, and four bytes are always written there: 0 is the name
// offset, 10 is the payload offset of a file or the index of the first child of a directory.
// Writing through data() detaches the array, so a copy can be damaged while the library it was
// copied from keeps its bytes.
void SetNodeField(QByteArray* library, int index, int field, quint32 value) {
    qToBigEndian<quint32>(value, library->data() + NodeOffset(*library, index) + field);
}

// Builds a resource file from `files` (resource path -> content) with rcc.
QByteArray BuildResourceFile(const QString& folder, const QMap<QString, QByteArray>& files,
                             const QStringList& rccOptions) {
    // The paths go into the XML unescaped, so a resource path must not contain characters such as
    // "&" or "<".
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">");
    int n = 0;
    for (auto it = files.begin(); it != files.end(); ++it, ++n) {
        // The contents get numbered names, so a resource path with slashes needs no folders on
        // disk; the alias restores the real path inside the resource file. A later call in the
        // same folder overwrites content0, content1 and so on.
        const QString source = folder + QStringLiteral("/content%1").arg(n);
        if (!WriteFile(source, it.value()))
            return {};
        qrc += QStringLiteral("<file alias=\"%1\">%2</file>").arg(it.key(), source);
    }
    qrc += QStringLiteral("</qresource></RCC>");
    const QString qrcPath = folder + QStringLiteral("/fixture.qrc");
    const QString output = folder + QStringLiteral("/fixture.rcc");
    if (!WriteFile(qrcPath, qrc.toUtf8()))
        return {};
    QProcess rcc;
    // With --binary rcc writes a loadable resource file instead of C++ source.
    rcc.start(QStringLiteral(CARTELA_RCC),
              QStringList{QStringLiteral("--binary")} + rccOptions + QStringList{QStringLiteral("-o"), output, qrcPath});
    // False also when rcc could not be started or ran into the default time limit. The output of
    // an earlier call may still lie in the folder, so a failed run has to return here, before that
    // old file is read as the new result.
    if (!rcc.waitForFinished() || rcc.exitCode() != 0)
        return {};
    return ReadFile(output);
}

} // namespace

// Checks the language library through the functions of the `language` namespace, which share one
// loaded library for the whole process. initTestCase loads the built library, the tests query it
// or replace it with damaged, foreign, compressed or German ones, and cleanup loads the built one
// again when nothing usable is left. Qt Test runs the slots in the order they are declared, and a
// slot ending in _data supplies the rows for the test of the same name. A test that loads another
// complete library must unload or replace it itself, because cleanup would accept it.
class TestLanguageLibrary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void libraryLiesBesideTheProgram();
    void everyStringIsThere_data();
    void everyStringIsThere();
    void stringsFitTheirRoles();
    void coreReadsStringsThroughItsSeam();
    void menuHoldsEveryCommand();
    void menuLettersAreOneAnItem();
    void acceleratorsGiveTheKeys_data();
    void acceleratorsGiveTheKeys();
    void acceleratorsAreUnambiguous();
    void templatesHaveTheirControls_data();
    void templatesHaveTheirControls();
    void templatesLookFinished_data();
    void templatesLookFinished();
    void tableFormPlacesEditorOverGrid();
    void templateBuildsIntoAHost();
    void templatesLoadNoPlugins();
    void toolbarImagesExist_data();
    void toolbarImagesExist();
    void unknownNumbersGiveNothing();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void foreignResourceFilesAreRefused_data();
    void foreignResourceFilesAreRefused();
    void compressedLibraryLoads();
    void qtTextsFollowTheLibrary();
    void damagedStructureNeverCrashes();

private:
    // Holds the files that tests write under fixed names, each overwriting the one before, and is
    // removed with the test object.
    QTemporaryDir m_folder;
};

// Qt Test skips the remaining tests when this fails. The file is looked for before it is loaded,
// so a missing library is reported with its path and not as a bare failed load.
void TestLanguageLibrary::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY2(QFileInfo::exists(kLibrary), qPrintable(kLibrary));
    QVERIFY(language::Load(kLibrary));
    QVERIFY(language::IsLoaded());
}

void TestLanguageLibrary::cleanup() {
    // Every test starts from the built library, whatever the last one loaded.
    if (!language::IsLoaded() || language::String(res::IDS_COLUMN_CODE).isEmpty())
        QVERIFY(language::Load(kLibrary));
}

void TestLanguageLibrary::libraryLiesBesideTheProgram() {
    // The tests are built beside the library, as the program is.
    QCOMPARE(language::DefaultLibraryPath(), QFileInfo(kLibrary).absoluteFilePath());
}

void TestLanguageLibrary::everyStringIsThere_data() {
    QTest::addColumn<int>("id");
    // These numbers lie outside the ranges below and are listed singly.
    const int ids[] = {res::IDS_APP_TITLE, 0xE001 /* idle status text */, res::IDS_STATUS_CODE_PAIR,
                       res::IDS_OLE_SUPPORT_FAILED, res::IDS_INSERT_OBJECT_FAILED,
                       res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL,
                       res::IDS_LANGUAGE_LIBRARY_MISSING};
    for (int id : ids)
        QTest::addRow("%d", id) << id;
    // The ranges run from the first to the last constant of a group, so a string added between
    // them is covered at once, while one added after the last needs the bound moved. A gap in the
    // numbering must be excluded by name, as the two unused numbers are here.
    for (int id = res::IDS_OLE_INIT_FAILED; id <= res::IDS_DELETE_NOT_WRITTEN; ++id) {
        if (id != res::IDS_UNUSED_514 && id != res::IDS_UNUSED_523)
            QTest::addRow("%d", id) << id;
    }
    for (int id = res::IDS_IMPORT_ONE_WAY; id <= res::IDS_FILTER_CHARMAP; ++id)
        QTest::addRow("%d", id) << id;
    for (int id = res::IDS_CODE_PAGE_NUMBER_RANGE; id <= res::IDS_FIND_EITHER; ++id)
        QTest::addRow("%d", id) << id;
    for (int id = res::IDS_TRIAL_TEXT_BACK; id <= res::IDS_TRIAL_HALF_BYTE; ++id)
        QTest::addRow("%d", id) << id;
    // The code chart, the About box and the manual.
    for (int id = res::IDS_CHART_HEADING; id <= res::IDS_PRINTING_MISSING; ++id)
        QTest::addRow("%d", id) << id;
    for (int id = res::IDS_NUMBER_OUT_OF_RANGE; id <= res::IDS_BASE_SET_LOSES_TRY; ++id)
        QTest::addRow("%d", id) << id;
}

void TestLanguageLibrary::everyStringIsThere() {
    QFETCH(int, id);
    // Trimmed first, so a text made only of blanks counts as missing.
    QVERIFY(!language::String(id).trimmed().isEmpty());
}

void TestLanguageLibrary::stringsFitTheirRoles() {
    // The single-instance rule looks for this exact title.
    QCOMPARE(language::String(res::IDS_APP_TITLE), QStringLiteral("Cartela"));
    // The code-pair pane starts with a text of the widest form it shows.
    QVERIFY(QRegularExpression(QStringLiteral("^EBCDIC FF, ANSI FF$"))
                .match(language::String(res::IDS_STATUS_CODE_PAIR))
                .hasMatch());
    QCOMPARE(language::String(res::IDS_DIRECTION_EBCDIC_TO_ANSI), QStringLiteral("EBCDIC to ANSI"));
    QCOMPARE(language::String(res::IDS_DIRECTION_ANSI_TO_EBCDIC), QStringLiteral("ANSI to EBCDIC"));
    // The version comes from the build, so raising it without changing the About text in the
    // library fails here.
    QVERIFY(language::String(res::IDS_ABOUT_FIRST).contains(QStringLiteral(CARTELA_VERSION)));
    QVERIFY(language::String(res::IDS_ABOUT_SECOND).contains(QStringLiteral("Tavex")));
    // The two questions ask; the failures say what to do.
    QVERIFY(language::String(res::IDS_SAVE_CHANGES).contains(u'?'));
    QVERIFY(language::String(res::IDS_CONFIRM_DELETE).contains(u'?'));
}

void TestLanguageLibrary::coreReadsStringsThroughItsSeam() {
    // The outer loader has to be set while no library is loaded: Load then covers it with the
    // library's own strings, and Unload must bring it back.
    language::Unload();
    StringLoader outer = [](int) { return std::string("outer"); };
    SetStringLoader(outer);
    QVERIFY(language::Load(kLibrary));
    QCOMPARE(LoadString(res::IDS_DIRECTION_ANSI_TO_EBCDIC), std::string("ANSI to EBCDIC"));
    QCOMPARE(LoadString(res::IDS_ABOUT_SECOND), language::String(res::IDS_ABOUT_SECOND).toStdString());
    // While a library is loaded, an unknown number gives an empty string and does not fall through
    // to the loader beneath, which would have answered "outer".
    QCOMPARE(LoadString(4242), std::string());
    language::Unload();
    QCOMPARE(LoadString(res::IDS_APP_TITLE), std::string("outer"));
    // Without this the outer loader would answer in later tests, and brokenFilesAreRefused expects
    // LoadString to give nothing when no library is loaded.
    SetStringLoader({});
}

// Within one menu (the bar's titles among themselves too) no two items share the letter
// that Alt or the open menu's key chooses them by: the second could never be reached.
void TestLanguageLibrary::menuLettersAreOneAnItem() {
    // A std::function, because the lambda has to call itself for submenus and can do so only
    // through a variable it captures by reference.
    std::function<void(const std::vector<MenuItemDefinition>&, const QString&)> check =
        [&](const std::vector<MenuItemDefinition>& items, const QString& where) {
            // A fresh map for each call, so the same letter may be used again in another menu or
            // submenu.
            QMap<QChar, QString> taken;
            for (const MenuItemDefinition& item : items) {
                // "&&" shows a plain ampersand and marks no letter. It is replaced by two other
                // characters so that positions still fit the original text: in "Cut && &Paste" the
                // marker is found at 7 and the letter P is read at 8.
                const qsizetype at = QString(item.text).replace(QLatin1String("&&"), QLatin1String("__")).indexOf('&');
                // Items without a marker give -1 and are passed over, as is an ampersand at the
                // very end, which has no letter after it.
                if (at >= 0 && at + 1 < item.text.size()) {
                    // Compared in lower case, since "&Save" and "&select" answer to the same key.
                    const QChar letter = item.text.at(at + 1).toLower();
                    QVERIFY2(!taken.contains(letter), qPrintable(where + ": " + taken.value(letter) + " and " + item.text));
                    taken.insert(letter, item.text);
                }
                if (!item.children.empty())
                    check(item.children, item.text);
            }
        };
    check(language::Menu(res::IDR_MAINFRAME), QStringLiteral("menu bar"));
}

void TestLanguageLibrary::menuHoldsEveryCommand() {
    // Kept in a local variable for the whole test, because CollectCommands stores pointers into
    // it.
    const std::vector<MenuItemDefinition> menu = language::Menu(res::IDR_MAINFRAME);
    QVERIFY(!menu.empty());
    for (const MenuItemDefinition& top : menu) {
        QVERIFY2(!top.children.empty(), qPrintable(top.text));
        QVERIFY(!top.text.isEmpty());
    }
    QList<const MenuItemDefinition*> items;
    CollectCommands(menu, &items);
    QSet<int> inMenu;
    for (const MenuItemDefinition* item : items) {
        inMenu.insert(item->commandId);
        QVERIFY2(!item->text.isEmpty(), qPrintable(QString::number(item->commandId)));
        QVERIFY2(!item->statusTip.isEmpty(), qPrintable(QString::number(item->commandId)));
        // Exactly these four commands switch something on and off. The comparison works both ways:
        // one of them that is not checkable fails, and so does any other item that is.
        const bool onOff = item->commandId == res::ID_SHOW_EBCDIC_TO_ANSI || item->commandId == res::ID_SHOW_ANSI_TO_EBCDIC ||
                           item->commandId == res::ID_VIEW_CHARACTERS || item->commandId == res::ID_VIEW_DIFFERENCES;
        QCOMPARE(item->checkable, onOff);
    }
    const QSet<int> commands = CommandsOfTheProgram();
    // Shows that the header was found and understood. With an empty set the loop below would pass
    // without checking anything.
    QVERIFY(commands.contains(res::ID_FILE_SAVE) && commands.contains(res::ID_MOVE_PREVIOUS));
    // Checked in this direction only: a command of the header must be in the menu, while a menu
    // item unknown to the header does not fail.
    for (int command : commands)
        QVERIFY2(inMenu.contains(command), qPrintable(QString::number(command)));
}

void TestLanguageLibrary::acceleratorsGiveTheKeys_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::newRow("up") << res::ID_MOVE_UP << QList<QKeySequence>{QKeySequence(Qt::Key_Up)};
    QTest::newRow("down") << res::ID_MOVE_DOWN << QList<QKeySequence>{QKeySequence(Qt::Key_Down)};
    QTest::newRow("right") << res::ID_MOVE_RIGHT << QList<QKeySequence>{QKeySequence(Qt::Key_Right)};
    QTest::newRow("left") << res::ID_MOVE_LEFT << QList<QKeySequence>{QKeySequence(Qt::Key_Left)};
    QTest::newRow("next") << res::ID_MOVE_NEXT << QList<QKeySequence>{QKeySequence(Qt::Key_Tab)};
    QTest::newRow("previous") << res::ID_MOVE_PREVIOUS
                              << QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_Tab)};
    QTest::newRow("go to code") << res::ID_GO_TO_CODE << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_G)};
    // The standard keys are asked of Qt at run time, since they depend on the platform and may be
    // more than one sequence for a command.
    QTest::newRow("save") << res::ID_FILE_SAVE << QKeySequence::keyBindings(QKeySequence::Save);
    QTest::newRow("new") << res::ID_FILE_NEW << QKeySequence::keyBindings(QKeySequence::New);
    QTest::newRow("open") << res::ID_FILE_OPEN << QKeySequence::keyBindings(QKeySequence::Open);
    QTest::newRow("exit") << res::ID_APP_EXIT << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)};
    QTest::newRow("copy") << res::ID_EDIT_COPY << QKeySequence::keyBindings(QKeySequence::Copy);
    QTest::newRow("cut") << res::ID_EDIT_CUT << QKeySequence::keyBindings(QKeySequence::Cut);
    QTest::newRow("paste") << res::ID_EDIT_PASTE << QKeySequence::keyBindings(QKeySequence::Paste);
    QTest::newRow("undo") << res::ID_EDIT_UNDO << QKeySequence::keyBindings(QKeySequence::Undo);
}

void TestLanguageLibrary::acceleratorsGiveTheKeys() {
    QFETCH(int, command);
    QFETCH(QList<QKeySequence>, keys);
    // Qt may know no binding for a standard key on some platform. Without this check an empty list
    // would equal a missing accelerator and the row would pass.
    QVERIFY(!keys.isEmpty());
    QList<QKeySequence> found;
    for (const AcceleratorDefinition& accelerator : language::Accelerators(res::IDR_MAINFRAME))
        if (accelerator.commandId == command)
            found.append(accelerator.key);
    // Lists are compared whole, so a missing key, an extra key or a different order fails.
    QCOMPARE(found, keys);
}

void TestLanguageLibrary::acceleratorsAreUnambiguous() {
    QList<const MenuItemDefinition*> items;
    const std::vector<MenuItemDefinition> menu = language::Menu(res::IDR_MAINFRAME);
    CollectCommands(menu, &items);
    QSet<int> inMenu;
    for (const MenuItemDefinition* item : items)
        inMenu.insert(item->commandId);
    // Maps a key to the command that claimed it first. Qt runs neither of two active shortcuts
    // that share a key, so a clash would silence both commands.
    QMap<QKeySequence, int> owner;
    for (const AcceleratorDefinition& accelerator : language::Accelerators(res::IDR_MAINFRAME)) {
        QVERIFY(!accelerator.key.isEmpty());
        // An accelerator must belong to a command that the menu offers too.
        QVERIFY2(inMenu.contains(accelerator.commandId), qPrintable(QString::number(accelerator.commandId)));
        // The same key listed twice for one command is accepted; only two different commands on
        // one key fail.
        QVERIFY2(!owner.contains(accelerator.key) || owner.value(accelerator.key) == accelerator.commandId,
                 qPrintable(accelerator.key.toString()));
        owner.insert(accelerator.key, accelerator.commandId);
    }
}

void TestLanguageLibrary::templatesHaveTheirControls_data() {
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("controlId");
    QTest::addColumn<QString>("className");
    // One row for each control the program looks up. The class is given by name because the check
    // goes through Qt's meta-object system and not through a C++ type.
    const struct {
        int templateId, controlId;
        const char* className;
    } controls[] = {
        {res::IDD_TABLE_FORM, res::IDC_CAPTION, "QLabel"},
        {res::IDD_TABLE_FORM, res::IDC_GRID, "CGridCtrl"},
        {res::IDD_TABLE_FORM, res::IDC_EDITOR, "QLineEdit"},
        {res::IDD_CODE_PAIR, res::IDC_CAPTION, "QLabel"},
        {res::IDD_CODE_PAIR, res::IDC_OPPOSITE_LABEL, "QLabel"},
        {res::IDD_CODE_PAIR, res::IDC_EDITOR, "QLineEdit"},
        {res::IDD_CODE_PAIR, res::IDC_MAPPED_BACK, "QLineEdit"},
        {res::IDD_CODE_PAIR, res::IDOK, "QPushButton"},
        {res::IDD_CODE_PAIR, res::IDCANCEL, "QPushButton"},
        {res::IDD_ROUND_TRIP, res::IDC_ROUND_TRIP_LIST, "QTreeWidget"},
        {res::IDD_ROUND_TRIP, res::IDOK, "QPushButton"},
        {res::IDD_ROUND_TRIP, res::IDCANCEL, "QPushButton"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_BASE_CODE_PAGE, "QComboBox"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_NEW_NAME, "QLineEdit"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_CODE_PAGE_NUMBER, "QComboBox"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_BASE_CHAR_SET, "QComboBox"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_CREATE, "QPushButton"},
        {res::IDD_NEW_CODE_PAGE, res::IDC_CANCEL_CREATE, "QPushButton"},
        {res::IDD_DIFFERENCES, res::IDC_REFERENCE_CHOICE, "QComboBox"},
        {res::IDD_DIFFERENCES, res::IDC_DIFFERENCES_SUMMARY, "QLabel"},
        {res::IDD_DIFFERENCES, res::IDC_DIFFERENCES_LIST, "QTreeWidget"},
        {res::IDD_DIFFERENCES, res::IDC_APPLY_SELECTED, "QPushButton"},
        {res::IDD_DIFFERENCES, res::IDC_APPLY_ALL, "QPushButton"},
        {res::IDD_DIFFERENCES, res::IDOK, "QPushButton"},
        {res::IDD_DIFFERENCES, res::IDCANCEL, "QPushButton"},
        {res::IDD_OPEN_CODE_PAGE, res::IDC_CODE_PAGE_LIST, "QListWidget"},
        {res::IDD_OPEN_CODE_PAGE, res::IDOK, "QPushButton"},
        {res::IDD_OPEN_CODE_PAGE, res::IDCANCEL, "QPushButton"},
        {res::IDD_GO_TO_CODE, res::IDC_GO_TO_CODE_TEXT, "QLineEdit"},
        {res::IDD_GO_TO_CODE, res::IDOK, "QPushButton"},
        {res::IDD_GO_TO_CODE, res::IDCANCEL, "QPushButton"},
        {res::IDD_DELETE_CODE_PAGE, res::IDC_CODE_PAGE_LIST, "QListWidget"},
        {res::IDD_DELETE_CODE_PAGE, res::IDOK, "QPushButton"},
        {res::IDD_DELETE_CODE_PAGE, res::IDCANCEL, "QPushButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_FROM_TEXT, "QRadioButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_FROM_BYTES, "QRadioButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_INPUT, "QPlainTextEdit"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_OPEN, "QPushButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_SUMMARY, "QLabel"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_MESSAGE, "QLabel"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_ROW1_LABEL, "QLabel"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_ROW1, "QTextEdit"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_ROW2_LABEL, "QLabel"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_ROW2, "QTextEdit"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_STANDARD_HEADING, "QLabel"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_STANDARD_ROW1, "QTextEdit"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_STANDARD_ROW2, "QTextEdit"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_COPY_TEXT, "QPushButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_COPY_HEX, "QPushButton"},
        {res::IDD_TEST_TEXT, res::IDC_TRIAL_SAVE, "QPushButton"},
        {res::IDD_TEST_TEXT, res::IDCANCEL, "QPushButton"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDC_PROPERTIES_NAME, "QLineEdit"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDC_PROPERTIES_NUMBER, "QComboBox"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDC_PROPERTIES_CHAR_SET, "QComboBox"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDC_PROPERTIES_STANDARD, "QComboBox"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDC_PROPERTIES_EFFECT, "QLabel"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDOK, "QPushButton"},
        {res::IDD_CODE_PAGE_PROPERTIES, res::IDCANCEL, "QPushButton"},
    };
    for (const auto& control : controls)
        QTest::addRow("%d/%d", control.templateId, control.controlId)
            << control.templateId << control.controlId << QString::fromLatin1(control.className);
}

void TestLanguageLibrary::templatesHaveTheirControls() {
    QFETCH(int, templateId);
    QFETCH(int, controlId);
    QFETCH(QString, className);
    // LoadTemplate hands the widget to the caller, so the unique_ptr frees it together with its
    // controls, even when a check below returns early.
    const std::unique_ptr<QWidget> root(language::LoadTemplate(templateId));
    QVERIFY(root);
    // Counted before the lookup, since FindControl returns a single widget and would not reveal a
    // second one with the same name.
    QCOMPARE(root->findChildren<QWidget*>(language::ControlName(controlId)).size(), 1);
    QWidget* control = language::FindControl<QWidget>(root.get(), controlId);
    QVERIFY(control);
    // inherits() also accepts a subclass of the named class. On failure the message gives the
    // class actually found.
    QVERIFY2(control->inherits(className.toLatin1().constData()), control->metaObject()->className());

    // The two name fields take free text and are exempt. Elsewhere two characters are the limit,
    // which is just enough for "00" to "FF".
    if (auto* edit = qobject_cast<QLineEdit*>(control);
        edit && controlId != res::IDC_NEW_NAME && controlId != res::IDC_PROPERTIES_NAME)
        QCOMPARE(edit->maxLength(), 2);  // every hex field holds one byte
    if (auto* combo = qobject_cast<QComboBox*>(control))
        QVERIFY(!combo->isEditable());
    if (auto* list = qobject_cast<QTreeWidget*>(control)) {
        // The differences list has five columns. The only other tree in the rows, that of the
        // round trip, has three.
        QCOMPARE(list->columnCount(), templateId == res::IDD_DIFFERENCES ? 5 : 3);
        QVERIFY(!list->rootIsDecorated());
    }
    if (auto* grid = qobject_cast<CGridCtrl*>(control)) {
        QCOMPARE(grid->GetRowCount(), short(17));
        QCOMPARE(grid->GetColumnCount(), short(17));
    }
    if (auto* button = qobject_cast<QPushButton*>(control))
        QVERIFY(!button->text().isEmpty());
}

void TestLanguageLibrary::templatesLookFinished_data() {
    QTest::addColumn<int>("templateId");
    // The number of the button that Enter presses, or 0 for a dialog that must not have one.
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("code pair") << res::IDD_CODE_PAIR << res::IDOK;
    QTest::newRow("round trip") << res::IDD_ROUND_TRIP << res::IDOK;
    QTest::newRow("new code page") << res::IDD_NEW_CODE_PAGE << res::IDC_CREATE;
    QTest::newRow("open code page") << res::IDD_OPEN_CODE_PAGE << res::IDOK;
    QTest::newRow("go to code") << res::IDD_GO_TO_CODE << res::IDOK;
    // Enter alone never deletes: no button is the default.
    QTest::newRow("delete code page") << res::IDD_DELETE_CODE_PAGE << 0;
    QTest::newRow("differences") << res::IDD_DIFFERENCES << res::IDOK;
    // A panel beside the window: Enter belongs to its input and its rows.
    QTest::newRow("test text") << res::IDD_TEST_TEXT << 0;
    QTest::newRow("code page properties") << res::IDD_CODE_PAGE_PROPERTIES << res::IDOK;
}

void TestLanguageLibrary::templatesLookFinished() {
    QFETCH(int, templateId);
    QFETCH(int, defaultButton);
    const std::unique_ptr<QWidget> root(language::LoadTemplate(templateId));
    QVERIFY(root);
    // The table form is missing from the rows because it is a plain widget and would fail here.
    auto* dialog = qobject_cast<QDialog*>(root.get());
    QVERIFY(dialog);
    QVERIFY(!dialog->windowTitle().isEmpty());
    // Laid out, and large enough for what its layout needs.
    QVERIFY(dialog->layout());
    // The dialog is never shown, so its width and height are still those stored in the template. A
    // template that is too small is therefore caught before Qt could enlarge it on showing.
    const QSize needed = dialog->layout()->minimumSize();
    QVERIFY2(needed.width() <= dialog->width() && needed.height() <= dialog->height(),
             qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    // Enter presses the button that does the dialog's work.
    if (defaultButton != 0) {
        auto* button = language::FindControl<QPushButton>(root.get(), defaultButton);
        QVERIFY(button);
        QVERIFY(button->isDefault());
    }
    // Two counts are needed. A push button in a QDialog has autoDefault on unless it is switched
    // off, and such a button can become the default by taking the focus. A dialog that must ignore
    // Enter therefore needs both counts at zero.
    int defaults = 0;
    int autoDefaults = 0;
    for (QPushButton* any : root->findChildren<QPushButton*>()) {
        defaults += any->isDefault() ? 1 : 0;
        autoDefaults += any->autoDefault() ? 1 : 0;
    }
    // Also catches a second button marked as default beside the expected one.
    QCOMPARE(defaults, defaultButton != 0 ? 1 : 0);
    if (defaultButton == 0)
        QCOMPARE(autoDefaults, 0);
    // Labels of the template's own say what they are; a control label (named for its
    // number) gets its text from the program.
    for (QLabel* label : root->findChildren<QLabel*>())
        QVERIFY2(!label->text().isEmpty() || label->objectName().startsWith(QLatin1Char('c')),
                 qPrintable(label->objectName()));
}

void TestLanguageLibrary::tableFormPlacesEditorOverGrid() {
    const std::unique_ptr<QWidget> form(language::LoadTemplate(res::IDD_TABLE_FORM));
    QVERIFY(form);
    // The form has to be a plain widget, since it is placed inside a view and is no window of its
    // own.
    QVERIFY(!qobject_cast<QDialog*>(form.get()));
    QVERIFY(!form->layout());  // the view places the controls itself
    auto* caption = language::FindControl<QLabel>(form.get(), res::IDC_CAPTION);
    auto* grid = language::FindControl<CGridCtrl>(form.get(), res::IDC_GRID);
    auto* editor = language::FindControl<QLineEdit>(form.get(), res::IDC_EDITOR);
    QVERIFY(caption && grid && editor);
    // A widget's geometry is given in its parent's coordinates, so the comparisons below make
    // sense only because all three controls share this parent.
    QCOMPARE(caption->parentWidget(), form.get());
    QCOMPARE(grid->parentWidget(), form.get());
    QCOMPARE(editor->parentWidget(), form.get());
    // bottom() is the last row of pixels still inside the rectangle, so the caption ends before
    // the grid begins and the two do not overlap.
    QVERIFY(caption->geometry().bottom() < grid->geometry().top());
    QVERIFY(grid->geometry().contains(editor->geometry()));
    QVERIFY(!editor->hasFrame());
    // The editor comes after the grid, so it is drawn over it.
    const QObjectList children = form->children();
    QVERIFY(children.indexOf(editor) > children.indexOf(grid));
}

void TestLanguageLibrary::templateBuildsIntoAHost() {
    // LoadTemplateInto fills a widget that the caller already owns, unlike LoadTemplate, which
    // creates one. Title and layout must therefore arrive on the host itself.
    QDialog host;
    QVERIFY(language::LoadTemplateInto(res::IDD_GO_TO_CODE, &host));
    auto* code = language::FindControl<QLineEdit>(&host, res::IDC_GO_TO_CODE_TEXT);
    auto* ok = language::FindControl<QPushButton>(&host, res::IDOK);
    QVERIFY(code && ok);
    QVERIFY(host.isAncestorOf(code));
    QVERIFY(!host.windowTitle().isEmpty());
    QVERIFY(host.layout());
    host.show();
    // Waits until the window system has really put the window on screen, and fails if that does
    // not happen in time.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(code->isVisible());
    QVERIFY(ok->isVisible());
    // A host that already has its own layout cannot take another.
    QVERIFY(!language::LoadTemplateInto(res::IDD_GO_TO_CODE, &host));

    // A template without a layout goes into a plain widget, where the controls keep their stored
    // positions.
    QWidget form;
    QVERIFY(language::LoadTemplateInto(res::IDD_TABLE_FORM, &form));
    auto* editor = language::FindControl<QLineEdit>(&form, res::IDC_EDITOR);
    auto* grid = language::FindControl<CGridCtrl>(&form, res::IDC_GRID);
    QVERIFY(editor && grid);
    // The controls become direct children of the host. With a widget in between, their positions
    // would refer to that one and not to the form.
    QCOMPARE(editor->parentWidget(), &form);
    QVERIFY(grid->geometry().contains(editor->geometry()));
    QVERIFY(!language::LoadTemplateInto(4242, &form));
}

namespace {
// Linux lists the files mapped into the process in this pseudo file, loaded plugins among them.
// Where it cannot be read the result is false; templatesLoadNoPlugins would then fail at its
// second call, which expects true, so the first answer cannot pass unnoticed.
bool MappedFromFolder(const QString& folder) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(folder));
}
} // namespace

// A plugin in a "designer" folder of the library paths stays unloaded by a template's
// loading, and the paths are as they were; loading the same file by hand shows that it is a
// plugin the loader could have taken.
void TestLanguageLibrary::templatesLoadNoPlugins() {
    // The GIF plugin serves only as a real Qt plugin that is likely to be installed. What it does
    // is of no importance here.
    const QString source = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqgif.so");
    if (!QFileInfo::exists(source))
        QSKIP("no GIF image plugin to stand in for a designer plugin");
    QTemporaryDir paths;
    QVERIFY(QDir(paths.path()).mkdir(QStringLiteral("designer")));
    // Qt's form builder looks for widget plugins in a "designer" folder below each library path,
    // so the copy lies exactly where it would be found.
    const QString plugin = paths.filePath(QStringLiteral("designer/libstandin.so"));
    QVERIFY(QFile::copy(source, plugin));
    QCoreApplication::addLibraryPath(paths.path());
    // Taken after the new path was added, so the later comparison also shows that loading a
    // template did not drop it.
    const QStringList before = QCoreApplication::libraryPaths();

    QDialog host;
    QVERIFY(language::LoadTemplateInto(res::IDD_GO_TO_CODE, &host));
    QVERIFY(language::FindControl<QLineEdit>(&host, res::IDC_GO_TO_CODE_TEXT));
    // Has to come before the plugin is loaded by hand, which maps the file into the process.
    QVERIFY(!MappedFromFolder(paths.path()));
    QCOMPARE(QCoreApplication::libraryPaths(), before);

    QPluginLoader byHand(plugin);
    QVERIFY2(byHand.load(), qPrintable(byHand.errorString()));
    // The counterpart of the check above: it proves that a loaded plugin does show up in the list,
    // so its absence before meant something.
    QVERIFY(MappedFromFolder(paths.path()));
    byHand.unload();
    // Library paths apply to the whole process, so the temporary folder has to be taken out before
    // it is deleted.
    QCoreApplication::removeLibraryPath(paths.path());
}

void TestLanguageLibrary::toolbarImagesExist_data() {
    QTest::addColumn<int>("toolbarId");
    QTest::addColumn<int>("commandId");
    QTest::addColumn<int>("size");
    // Each command needs its image in both toolbars, 16 pixels square in the normal one and 24 in
    // the large one.
    for (int command : {res::ID_FILE_NEW, res::ID_FILE_SAVE, res::ID_SHOW_EBCDIC_TO_ANSI, res::ID_SHOW_ANSI_TO_EBCDIC}) {
        QTest::addRow("normal %d", command) << res::IDR_MAINFRAME << command << 16;
        QTest::addRow("large %d", command) << res::IDR_MAINFRAME_LARGE << command << 24;
    }
}

void TestLanguageLibrary::toolbarImagesExist() {
    QFETCH(int, toolbarId);
    QFETCH(int, commandId);
    QFETCH(int, size);
    const QPixmap image = language::ToolbarImage(toolbarId, commandId);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    // Something is drawn: a good part of the image is opaque.
    const QImage pixels = image.toImage();
    int opaque = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(pixels.pixel(x, y)) > 128 ? 1 : 0;
    // More than a quarter must be mostly opaque: over 64 of the 256 pixels at size 16, over 144 of
    // the 576 at size 24. A transparent image of the right size fails here.
    QVERIFY2(opaque > size * size / 4, qPrintable(QString::number(opaque)));
}

void TestLanguageLibrary::unknownNumbersGiveNothing() {
    // isNull() is stricter than isEmpty(): an unknown number gives a null string, not merely a
    // text of no length.
    QVERIFY(language::String(4242).isNull());
    QVERIFY(!language::LoadTemplate(4242));
    QVERIFY(language::Menu(4242).empty());
    QVERIFY(language::Accelerators(4242).empty());
    // Opening a file is a known command but has no toolbar image, so a valid toolbar number alone
    // is not enough.
    QVERIFY(language::ToolbarImage(res::IDR_MAINFRAME, res::ID_FILE_OPEN).isNull());
    QVERIFY(language::ToolbarImage(4242, res::ID_FILE_SAVE).isNull());
    // A control's object name is the letter "c" followed by its number in decimal. Templates must
    // name their widgets this way, or FindControl cannot find them.
    QCOMPARE(language::ControlName(res::IDC_GO_TO_CODE_TEXT), QStringLiteral("c61446"));
    QCOMPARE(language::ControlName(res::IDOK), QStringLiteral("c1"));
}

void TestLanguageLibrary::brokenFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray library = ReadFile(kLibrary);
    // Makes sure that the library was read and is long enough for the cuts below to be real cuts.
    QVERIFY(library.size() > 1000);
    // The lengths lie around the edges of the format: nothing, less than the magic, one byte short
    // of the 20 bytes of the older header, the full 24 bytes of the version 3 header, then cuts in
    // the body. The last two take away 22 bytes, the size of one tree node, and a single byte.
    for (qsizetype length : {qsizetype(0), qsizetype(3), qsizetype(19), qsizetype(20), qsizetype(24),
                             qsizetype(100), library.size() / 2, library.size() - 22, library.size() - 1})
        QTest::addRow("cut to %lld bytes", qlonglong(length)) << library.left(length);

    QByteArray noise(4096, '\0');
    // A fixed seed gives the same noise on every run, so a failing row can be repeated.
    QRandomGenerator random(20240611);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("noise") << noise;
    // Begins with the right four letters, so a check of the magic alone does not stop it and the
    // random header fields behind it are reached.
    QTest::newRow("magic and noise") << (QByteArray("qres") + noise);
    QTest::newRow("text") << QByteArray("[strings]\n57344=Cartela\n");

    QByteArray header = library.left(24);
    // The tree offset at byte 8 is still positive as a signed 32-bit number, but adding one
    // 22-byte node exceeds 0x7FFFFFFF. A bounds check done in 32 bits would overflow here.
    qToBigEndian<quint32>(0x7FFFFFF0u, header.data() + 8);
    QTest::newRow("tree past the end") << (header + library.mid(24));

    // Damage inside a whole file: a payload past the end, a directory that holds itself.
    int fileNode = 1;
    while (NodeFlags(library, fileNode) & 0x02)
        ++fileNode;
    QByteArray farPayload = library;
    SetNodeField(&farPayload, fileNode, 10, 0x7FFFFF00u);
    QTest::newRow("payload past the end") << farPayload;
    QByteArray loop = library;
    // Makes node 1 name itself as its first child. Walking down such a tree without a guard would
    // never end.
    SetNodeField(&loop, 1, 10, 1);
    QTest::newRow("directory inside itself") << loop;
    QByteArray longName = library;
    SetNodeField(&longName, fileNode, 0, 0x7FFFFF00u);
    QTest::newRow("name past the end") << longName;
}

void TestLanguageLibrary::brokenFilesAreRefused() {
    QFETCH(QByteArray, content);
    const QString path = m_folder.filePath(QStringLiteral("broken.eng"));
    QVERIFY(WriteFile(path, content));
    QVERIFY(!language::Load(path));
    // The built library was loaded before this row, so a failed Load does not keep the previous
    // library but leaves nothing loaded. The checks below confirm that for strings, templates and
    // menus.
    QVERIFY(!language::IsLoaded());
    QVERIFY(language::String(res::IDS_APP_TITLE).isEmpty());
    QCOMPARE(LoadString(res::IDS_APP_TITLE), std::string());
    QVERIFY(!language::LoadTemplate(res::IDD_GO_TO_CODE));
    QVERIFY(language::Menu(res::IDR_MAINFRAME).empty());
}

void TestLanguageLibrary::foreignResourceFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    const QString folder = m_folder.filePath(QStringLiteral("foreign"));
    QVERIFY(QDir().mkpath(folder));
    // The title number as hexadecimal text: 0xE000 is 14 * 4096 = 57344. The table accepts an id
    // as a number or as such a text.
    const QByteArray title = R"({ "strings": [ { "id": "0xE000", "text": "Cartela" } ] })";
    // The rows are well-formed resource files, so rcc and Qt accept them. Only their contents can
    // give the library a reason to refuse them.
    QTest::newRow("no string table")
        << BuildResourceFile(folder, {{QStringLiteral("language/menus.json"), "{}"}}, {QStringLiteral("--no-compress")});
    QTest::newRow("string table not JSON")
        << BuildResourceFile(folder, {{QStringLiteral("language/strings.json"), "57344=Cartela"}}, {});
    // 57344 and "0xE000" are the same number in two spellings, so duplicates have to be found
    // after conversion and not by comparing the JSON values.
    QTest::newRow("string twice")
        << BuildResourceFile(folder,
                             {{QStringLiteral("language/strings.json"),
                               R"({ "strings": [ { "id": 57344, "text": "Cartela" }, { "id": "0xE000", "text": "Again" } ] })"}},
                             {});
    QTest::newRow("string without text")
        << BuildResourceFile(folder, {{QStringLiteral("language/strings.json"), R"({ "strings": [ { "id": 57344 } ] })"}}, {});
    // The table is valid but has no entry for the title, and a library without it is refused.
    QTest::newRow("no title")
        << BuildResourceFile(folder, {{QStringLiteral("language/strings.json"), R"({ "strings": [ { "id": 5, "text": "x" } ] })"}}, {});
    // The content would be accepted in the language folder; only its place is wrong.
    QTest::newRow("title outside the language folder")
        << BuildResourceFile(folder, {{QStringLiteral("other/strings.json"), title}}, {});
}

void TestLanguageLibrary::foreignResourceFilesAreRefused() {
    QFETCH(QByteArray, content);
    // An empty content means that rcc failed. Load would refuse the empty file as well, and the
    // row would pass without having tested its case.
    QVERIFY2(!content.isEmpty(), "rcc could not build the fixture");
    const QString path = m_folder.filePath(QStringLiteral("foreign.eng"));
    QVERIFY(WriteFile(path, content));
    QVERIFY(!language::Load(path));
    QVERIFY(!language::IsLoaded());
    // The resource file must also be taken out of Qt's resource system again. Otherwise its
    // strings would stay readable under this path although the library counts as not loaded.
    QVERIFY(!QFile::exists(QStringLiteral(":/language/strings.json")));
}

void TestLanguageLibrary::compressedLibraryLoads() {
    // Libraries built with rcc's default compression are read too.
    const QString folder = m_folder.filePath(QStringLiteral("compressed"));
    QVERIFY(QDir().mkpath(folder));
    // String 522 is the one read back below as the column heading. Its 4000 equal characters
    // compress very well, which makes the size check meaningful.
    QByteArray strings = R"({ "strings": [ { "id": "0xE000", "text": "Cartela" }, { "id": 522, "text": ")";
    strings += QByteArray(4000, 'x') + R"(" } ] })";
    // Threshold 0 makes rcc compress whatever the saving, and zlib is named so that the result
    // does not depend on the algorithm rcc would choose.
    const QByteArray content = BuildResourceFile(
        folder, {{QStringLiteral("language/strings.json"), strings}},
        {QStringLiteral("--compress-algo"), QStringLiteral("zlib"), QStringLiteral("--threshold"), QStringLiteral("0")});
    QVERIFY(!content.isEmpty());
    QVERIFY(content.size() < 2000);  // it was compressed indeed
    const QString path = m_folder.filePath(QStringLiteral("compressed.eng"));
    QVERIFY(WriteFile(path, content));
    QVERIFY(language::Load(path));
    QCOMPARE(language::String(res::IDS_COLUMN_CODE).size(), 4000);
    // A string table with a title is enough to be loaded. Parts that the library lacks then give
    // nothing when asked for.
    QVERIFY(!language::LoadTemplate(res::IDD_GO_TO_CODE));
    // Needed because cleanup would keep this library: it is loaded and has a column heading.
    language::Unload();
}

void TestLanguageLibrary::damagedStructureNeverCrashes() {
    // Bytes changed anywhere in the header, names and tree: refused, or loaded and usable.
    const QByteArray library = ReadFile(kLibrary);
    // Byte 16 of the header holds the offset of the names. The payload lies between the header and
    // the names and is left alone here.
    const qsizetype names = qsizetype(qFromBigEndian<quint32>(library.constData() + 16));
    QVERIFY(names > 24 && names < library.size());
    const QString path = m_folder.filePath(QStringLiteral("damaged.eng"));
    // The fixed seed makes all 300 rounds repeatable.
    QRandomGenerator random(7);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = library;
        for (int flips = 1 + int(random.bounded(4)); flips > 0; --flips) {
            // Draws from the header and the part from the names to the end as if they were joined,
            // then maps the result back. With names at 9000 in a file of 10000 bytes the range is
            // 1024: 10 stays header byte 10, and 500 becomes 9000 + 476 = 9476.
            qsizetype at = qsizetype(random.bounded(int(24 + library.size() - names)));
            at = at < 24 ? at : names + (at - 24);
            // The new value may equal the old one, so a round can leave the file unchanged. That
            // is why a successful load is no failure here.
            damaged[at] = char(random.bounded(256));
        }
        QVERIFY(WriteFile(path, damaged));
        if (!language::Load(path)) {
            ++refused;
            QVERIFY(!language::IsLoaded());
            continue;
        }
        // The results are ignored, since damaged names may hide any part. What counts is that the
        // calls return, and a template that comes back as null can be deleted as well.
        language::String(res::IDS_APP_TITLE);
        language::Menu(res::IDR_MAINFRAME);
        language::Accelerators(res::IDR_MAINFRAME);
        language::ToolbarImage(res::IDR_MAINFRAME, res::ID_FILE_SAVE);
        delete language::LoadTemplate(res::IDD_CODE_PAIR);
        language::Unload();
    }
    // Guards the test itself: if no damage were ever refused, the changed bytes would not be
    // reaching the checks in Load.
    QVERIFY(refused > 0);
}

void TestLanguageLibrary::qtTextsFollowTheLibrary() {
    // Qt's own texts (the menu of an entry field, the standard buttons) come from the
    // system's Qt translations for the locale the library names.
    const auto contextMenuTexts = [] {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
        return texts;
    };
    {
        // The installed texts live as long as this object, so the blocks decide when they are
        // removed.
        QObject owner;
        QVERIFY(language::InstallQtTexts(&owner));  // English needs nothing
        QVERIFY(contextMenuTexts().contains(QStringLiteral("&Undo")));
    }
    // The German library is expected in the same folder as the built one.
    const QString german = QFileInfo(kLibrary).dir().filePath(QStringLiteral("cartela.deu"));
    QVERIFY(language::Load(german));
    QCOMPARE(language::Locale(), QStringLiteral("de_DE"));
    {
        QObject owner;
        QVERIFY2(language::InstallQtTexts(&owner), "qtbase_de.qm of qt6-translations-l10n is missing");
        QVERIFY2(contextMenuTexts().contains(QStringLiteral("&Rückgängig")), qPrintable(contextMenuTexts().join(u',')));
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
    // With its owner the translator goes, and Qt speaks English again.
    QVERIFY(contextMenuTexts().contains(QStringLiteral("&Undo")));
    // Must be loaded here, because cleanup accepts a loaded library that has a column heading,
    // whatever its language.
    QVERIFY(language::Load(kLibrary));
    QCOMPARE(language::Locale(), QStringLiteral("en"));
}

// Supplies main() with the application object that the widgets and pixmaps in these tests need.
QTEST_MAIN(TestLanguageLibrary)
#include "test_language_library.moc"

