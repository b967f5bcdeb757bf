#pragma once
// The udev rule that lets the user sitting at the machine open the supported
// devices' HID nodes without root. It is generated from the interface table,
// so a product added there is covered without touching the rule by hand.
#include <string>

namespace pinecrest::detection {

// File name the rule is installed under: before systemd's 73-seat-late.rules,
// which turns the "uaccess" tag into an access list for the seat's user.
inline constexpr const char kUdevRuleFileName[] = "70-pinecrest.rules";

// One line per distinct vendor/product pair of the interface table (rows
// without IDs skipped), matching the hidraw nodes and tagging them "uaccess".
std::string UdevRuleText();

}  // namespace pinecrest::detection
