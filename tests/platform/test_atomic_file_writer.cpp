// A file written in pieces replaces the old one only at the commit: before it, after a
// failed write and after a writer is dropped, the old file is whole and nothing else is left.

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives "<missing>", so a lost file is told apart from one that is
// there but empty.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Hidden and system entries are listed too, so a leftover temporary file shows up even if its name
// starts with a dot.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestAtomicFileWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("data.bin"); }

private Q_SLOTS:
    // Runs before each test and each data row. The folder is shared by all of them, so the target
    // is set back to known contents and to mode 0640, which the commit test looks for afterwards.
    void init() {
        QFile::remove(path());
        writeFile(path(), "old contents");
        QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0640) == 0);
    }

    void piecesArriveWholeAtTheCommit() {
        std::string reason;
        AtomicFileWriter writer;
        QVERIFY2(writer.Open(path().toStdString(), reason), reason.c_str());
        QVERIFY(writer.Write("new ", reason));
        QVERIFY(writer.Write("contents", reason));
        QCOMPARE(contentOf(path()), QByteArray("old contents"));
        QVERIFY2(writer.Commit(reason), reason.c_str());
        QCOMPARE(contentOf(path()), QByteArray("new contents"));
        QCOMPARE(entries(m_dir.path()), QStringList{"data.bin"});
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path()).constData(), &st) == 0);
        // The mask drops the file type bits, leaving the permissions that the commit has to carry
        // over from the replaced file.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    void withoutCommitNothingChanges_data() {
        QTest::addColumn<bool>("discard");
        QTest::newRow("discarded") << true;
        QTest::newRow("dropped") << false;
    }

    void withoutCommitNothingChanges() {
        QFETCH(bool, discard);
        {
            std::string reason;
            AtomicFileWriter writer;
            QVERIFY(writer.Open(path().toStdString(), reason));
            QVERIFY(writer.Write("half of it", reason));
            // Two entries: the untouched old file and the one that takes the pieces.
            QCOMPARE(entries(m_dir.path()).size(), 2);
            // The "dropped" row does nothing here: its writer is destroyed at the end of this
            // block, and the destructor has to clean up.
            if (discard) {
                writer.Discard();
                QVERIFY(!writer.Commit(reason));
            }
        }
        // Checked outside the block, when the writer is gone in both rows.
        QCOMPARE(contentOf(path()), QByteArray("old contents"));
        QCOMPARE(entries(m_dir.path()), QStringList{"data.bin"});
    }

    void aFolderThatIsNotThereIsNamedAsTheReason() {
        std::string reason;
        AtomicFileWriter writer;
        QVERIFY(!writer.Open(m_dir.filePath("missing/data.bin").toStdString(), reason));
        QCOMPARE(QString::fromStdString(reason), QString("No such file or directory"));
        // A writer whose Open failed has to refuse data as well.
        QVERIFY(!writer.Write("x", reason));
    }
};

QTEST_APPLESS_MAIN(TestAtomicFileWriter)
#include "test_atomic_file_writer.moc"
