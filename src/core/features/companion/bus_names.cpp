/*
 * Builds the session-bus names from kProductName. Reversed splits the name into a lower-cased
 * first word and the remaining words run together. Each public name is that pair joined with dots
 * or slashes under "com", with a suffix added for the interface and for errors.
 */
#include "core/features/companion/bus_names.h"

#include <cctype>
#include <string_view>

#include "core/platform/product.h"

namespace pinecrest::features::companion {
namespace {

// The product's first word, in lower case, is the organisation; the rest,
// without spaces, the application. Only letters and digits stay.
std::string Reversed(char separator) {
    const std::string_view product = kProductName;
    std::string organisation;
    std::string application;
    bool first = true;
    for (char c : product) {
        if (c == ' ') {
            // Spaces before the first letter do not end the first word, and dropped characters
            // such as "-" never end it, so "A-b Cd" gives organisation "ab".
            if (!organisation.empty()) first = false;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c))) continue;
        if (first) organisation += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else application += c;
    }
    // A bus-name element may not start with a digit, so "Ab 9" gives application "App9", and a
    // one-word name gives just "App".
    if (application.empty() || std::isdigit(static_cast<unsigned char>(application.front()))) {
        application = "App" + application;
    }
    return std::string("com") + separator + organisation + separator + application;
}

}  // namespace

std::string CompanionBusName() { return Reversed('.'); }
std::string CompanionObjectPath() { return "/" + Reversed('/'); }
std::string CompanionInterface() { return CompanionBusName() + ".Companion"; }
std::string CompanionErrorName(const char* what) { return CompanionBusName() + ".Error." + what; }

}  // namespace pinecrest::features::companion
