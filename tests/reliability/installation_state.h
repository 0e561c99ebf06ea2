#pragma once
// What an installation holds, read straight from its files: for each code page its number,
// display name, repository name and the digest of its stored pair. The crash test and its
// child process compare such states before and after every operation.

#include <QByteArray>
#include <QJsonArray>

#include <optional>
#include <string>
#include <vector>

struct PageState {
    int number = 0;
    std::string displayName;
    std::string repository;
    /// SHA-1 of the stored value, in hex; none when the store holds no value under the name.
    std::optional<std::string> pairDigest;
    bool operator==(const PageState&) const = default;
};

struct InstallationState {
    std::vector<PageState> pages;
    /// The stored pairs that no code page names, as a crash between the two writes of an
    /// operation leaves them.
    std::vector<std::string> unnamedPairs;
    /// Why the files could not be read; empty when they were.
    std::string error;
};

std::string PairDigest(const QByteArray& pair);

/// Reads the relations file through the profile functions (after a flush) and the store
/// read-only, as the code-page component does.
InstallationState ReadInstallationState(const std::string& relationsPath, const std::string& tablesPath);

/// One line per code page, for failure messages.
std::string DescribePages(const std::vector<PageState>& pages);

QJsonArray PagesToJson(const std::vector<PageState>& pages);
std::vector<PageState> PagesFromJson(const QJsonArray& array);
