#pragma once
// What the open and delete code page dialogs list and do, without their widgets.

#include <optional>
#include <string>
#include <vector>

class PCCartelaDoc;

/// Every display name, in code-page order.
std::vector<std::string> OpenableCodePages(const PCCartelaDoc& document);
/// Every display name except the open one (exact comparison), in code-page order.
std::vector<std::string> DeletableCodePages(const PCCartelaDoc& document);

/// The open dialog's OK: opens the selected code page; false (nothing done) without one.
bool OpenSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected);

/// The delete dialog's OK: asks question 516 for the selected code page and deletes it on
/// Yes. True when it was deleted, so the entry leaves the list. Without a selection nothing
/// is asked and nothing is deleted; nor for the last code page, which is refused (540).
bool DeleteSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected);
