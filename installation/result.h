#pragma once
// What the installation's operations hand back instead of showing it: they never show or
// ask anything, the caller tells the user.

#include <string>
#include <utility>
#include <vector>

namespace installation {

/// What an operation met that the user must be told: a numbered message
/// (resources/resource_ids.h) and its detail (file, code page, the system's or SQLite's words).
struct Problem {
    int message = 0;
    std::string detail;
    bool operator==(const Problem&) const = default;
};

/// What an operation did: done or not, and what to tell, in the order met. A done operation
/// may carry warnings; a failed one ends with the problem that stopped it.
struct Result {
    bool done = false;
    std::vector<Problem> problems;

    static Result Done() { return Result{true, {}}; }
    static Result Failed(int message, std::string detail = {}) {
        return Result{false, {Problem{message, std::move(detail)}}};
    }
    Result& Warn(int message, std::string detail = {}) {
        problems.push_back(Problem{message, std::move(detail)});
        return *this;
    }
    explicit operator bool() const { return done; }
};

} // namespace installation
