#pragma once
// The repository names that the [CodePage.N] sections of the relations file use, read once
// and then kept up to date by the caller, so that many free names can be made in a row.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class RepositoryNamePool {
public:
    /// Reads "Repository" of [CodePage.1], [CodePage.2] ... up to the first section without
    /// one, as a scan of the file for a free name reads them.
    explicit RepositoryNamePool(const char* relationsPath);

    /// The base name's leading part (everything before its first digit) followed by the
    /// smallest number from 1 on that gives a name no scanned section uses.
    std::string Make(const std::string& baseName);
    /// Takes note that "Repository" of [CodePage.number] now holds `name`.
    void Assign(int number, const std::string& name);

private:
    /// The numbers n for which leading part + n is in use, by leading part. Only numbers up
    /// to one more than the count of names matter: among those one is always free. Read
    /// from all names when first needed, then kept up to date while the count stays.
    struct Numbers {
        std::vector<bool> used; ///< index n
        long long floor = 1;    ///< every number below it is in use
    };

    /// Reads on from the first section not read yet, seeing assigned values first.
    void scanOn();
    Numbers& numbersOf(const std::string& leading);
    /// Marks or clears the number that `name` stands for in each leading part's numbers.
    void note(const std::string& name, bool used);
    void countUses();

    std::string m_path;
    std::vector<std::string> m_names;            ///< element k-1: [CodePage.k], up to the first gap
    std::map<int, std::string> m_assigned;       ///< assigned values of sections behind the gap
    std::unordered_map<std::string, int> m_uses; ///< uses of each name, once names change
    bool m_usesCounted = false;
    std::unordered_map<std::string, Numbers> m_numbers;
};
