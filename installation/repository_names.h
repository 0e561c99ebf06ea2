#pragma once
// The repository names in use and the making of a free one.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// "Repository" of [CodePage.1], [CodePage.2] ... up to the first section without one, as a
/// scan of the relations file for a free name reads them.
std::unordered_set<std::string> UsedRepositoryNames(const char* relationsPath);
/// The base name's leading part (everything before its first digit) followed by the smallest
/// number from 1 on that gives a name not in `used`; the leading part is shortened so that the
/// name fits what a read of the relations file gives back whole.
std::string MakeFreeRepositoryName(const std::string& baseName, const std::unordered_set<std::string>& used);

/// Free names made one after another, each counted as used once made: the names that
/// MakeFreeRepositoryName gives when each one is added to `used` before the next.
class FreeRepositoryNames {
public:
    explicit FreeRepositoryNames(std::unordered_set<std::string> used);
    std::string Take(const std::string& baseName);

private:
    std::unordered_set<std::string> m_used;
    /// For each leading part, the number below which every name is taken.
    std::unordered_map<std::string, long long> m_next;
};

/// "Repository" of every [CodePage.N] section of the relations file as the profile functions
/// hold it (changes not yet written included), numbered in order or not, as a read cuts it:
/// the pairs that some section names. `listed` are the values of [CodePage.1] to
/// [CodePage.listed.size()] as the caller has just read or written them; only the other
/// sections are read.
std::unordered_set<std::string> NamedRepositories(const char* relationsPath,
                                                  const std::vector<std::string>& listed = {});
