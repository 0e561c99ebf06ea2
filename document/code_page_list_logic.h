#pragma once
// What the open and delete code page dialogs list and do, without their widgets.

#include <optional>
#include <string>
#include <vector>

class PCCartelaDoc;

/// The order of the lists of code pages (the toolbar's and the dialogs'): letter case
/// ignored and runs of digits by their value, so "page 2" comes before "page 10".
bool NaturalLess(const std::string& a, const std::string& b);
/// `names` in that order; equal ones as given.
void SortNaturally(std::vector<std::string>& names);
/// Whether `name` holds `filter`, letter case ignored; every name holds an empty filter.
bool MatchesNameFilter(const std::string& name, const std::string& filter);

/// Every display name, in natural order.
std::vector<std::string> OpenableCodePages(const PCCartelaDoc& document);
/// Every display name except the open one (exact comparison), in natural order.
std::vector<std::string> DeletableCodePages(const PCCartelaDoc& document);

/// The open dialog's OK: opens the selected code page; false (nothing done) without one.
bool OpenSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected);

/// The delete dialog's OK: asks question 516 for the selected code page and deletes it on
/// Yes. True when it was deleted, so the entry leaves the list. Without a selection nothing
/// is asked and nothing is deleted; nor for the last code page, which is refused (540).
bool DeleteSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected);
