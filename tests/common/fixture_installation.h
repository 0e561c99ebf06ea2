#pragma once
// A small installation made by a test: registry hive, relations file, interface configuration
// and tables store in a temporary folder, with the settings folders pointed at it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

struct FixtureCodePage {
    std::string displayName;
    std::string repository;
    int codePageNumber = 37;
    int baseCharSet = 819;
};

class FixtureInstallation {
public:
    /// Makes the folders, the hive (Language, XltTables, XltRelations) and the interface
    /// configuration, and makes the installation the current directory.
    FixtureInstallation();
    ~FixtureInstallation();
    FixtureInstallation(const FixtureInstallation&) = delete;
    FixtureInstallation& operator=(const FixtureInstallation&) = delete;

    QString Root() const { return m_dir.path(); }
    std::string RelationsPath() const;
    std::string TablesPath() const;
    std::string HivePath() const;
    std::string ProfilePath() const;

    /// Rewrites the current-user hive with these REG_SZ values (absent ones are left out).
    void WriteHive(const std::vector<std::pair<std::string, std::string>>& values);
    /// Writes the machine hive; `globalRegistry` < 0 leaves the value out.
    void WriteMachineHive(const std::vector<std::pair<std::string, std::string>>& values,
                          int globalRegistry = -1);
    void WriteInterfaceConfig(const std::string& text);

    /// The five key lines of a code page's section, CR LF line ends.
    static std::string KeyLines(const FixtureCodePage& page);
    /// An empty line and code page `number`'s section: its header and five key lines.
    static std::string SectionText(int number, const FixtureCodePage& page);
    /// The relations file in the layout the program writes, CR LF line ends.
    static std::string RelationsText(const std::vector<FixtureCodePage>& pages);
    void WriteRelations(const std::string& text);
    std::string ReadRelations() const;
    /// Writes the relations file and stores a distinct pair for each code page.
    void Install(const std::vector<FixtureCodePage>& pages);

    /// A recognisable pair: every byte derived from `seed`.
    static QByteArray MakePair(int seed);
    void StorePair(const std::string& repository, const QByteArray& pair);
    std::optional<QByteArray> StoredPair(const std::string& repository);
    void WriteRecentList(const std::vector<std::string>& names);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfigHome;
    QByteArray m_oldConfigDirs;
    QString m_oldCurrent;
};

/// Sets or clears the immutable attribute, which stops writes even for root; false where the
/// file system or the process cannot.
bool SetImmutable(const std::string& path, bool immutable);
