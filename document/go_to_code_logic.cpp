/*
 * Checks a typed hex code and either hands its value to the caller's function or shows an error.
 */
#include "document/go_to_code_logic.h"

#include "platform/hex_entry.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

bool GoToTypedCode(const std::string& codeText, const std::function<void(int code)>& goTo) {
    if (!IsValidHexEntry(codeText)) {
        ShowMessage(res::IDS_INVALID_CODE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // An empty std::function would throw when called; without one the entry still counts as
    // accepted.
    if (goTo)
        goTo(ParseHexEntry(codeText));
    return true;
}
