#pragma once
// A generated installation of many code pages in a temporary folder, made as fast as
// possible (one store transaction), so that benchmarks measure the program, not the setup.

#include <QTemporaryDir>

#include <string>

class BenchInstallation {
public:
    /// `sharedEvery` > 0 gives every such code page the repository name of the one before
    /// (1: every code page the first one's).
    explicit BenchInstallation(int codePages, int sharedEvery = 0);
    ~BenchInstallation();

    std::string RelationsPath() const { return m_root + "/install/relations.ini"; }
    std::string TablesPath() const { return m_root + "/install/tables.db"; }
    std::string DisplayName(int number) const;
    /// Rewrites the relations file as generated (after a benchmark changed it).
    void ResetRelations();

private:
    QTemporaryDir m_dir;
    std::string m_root;
    std::string m_relations;
    int m_codePages;
};
