#pragma once
// The go to code dialog's OK rule without its widgets.

#include <functional>
#include <string>

/// A hex entry goes to its code through `goTo` (true: the dialog closes); any other text
/// is refused with message 517 and nothing moves.
bool GoToTypedCode(const std::string& codeText, const std::function<void(int code)>& goTo);
