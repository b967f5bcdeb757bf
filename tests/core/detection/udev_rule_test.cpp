/*
 * Checks the generated udev rule text against the interface table. Every table row with non-zero
 * vendor and product ids must appear as exactly one rule line. Every non-comment line must parse
 * as udev key/value pairs, match the hidraw subsystem and add the uaccess tag. No line may use
 * MODE or GROUP.
 */
#include "core/detection/udev_rule.h"

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/detection/device_tables.h"

namespace pinecrest::detection {
namespace {

// Formats an id as four lower-case hex digits, the form the rule's ATTRS values are compared in;
// for example 0x1a2b gives "1a2b".
std::string IdText(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

// Every supported product gets exactly its own hidraw line with "uaccess",
// and nothing widens access beyond the user at the seat.
TEST(UdevRuleTest, CoversEveryProductOfTheTablesWithUaccessOnly) {
    const std::string rule = UdevRuleText();
    std::set<std::string> expected;
    for (const InterfaceRow& row : kInterfaceTable) {
        // Rows with a zero vendor or product id are skipped, so no rule line may exist for them.
        if (row.vendorId == 0 || row.productId == 0) continue;
        expected.insert("ATTRS{idVendor}==\"" + IdText(row.vendorId) + "\", ATTRS{idProduct}==\"" +
                        IdText(row.productId) + "\"");
    }
    ASSERT_FALSE(expected.empty());
    std::set<std::string> found;
    // The grammar udev reads: comma-separated KEY[{attr}] OP "value" pairs.
    const std::regex pair(R"re(\s*([A-Z_]+)(\{[A-Za-z_]+\})?(==|!=|\+=|=|:=)"([^"]*)"\s*)re");
    std::istringstream lines(rule);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream parts(line);
        std::string part;
        std::string ids;
        bool hidraw = false, uaccess = false;
        while (std::getline(parts, part, ',')) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(part, m, pair)) << "not a udev key/value pair: " << part;
            EXPECT_NE(m[1], "MODE") << "no world or group access";
            EXPECT_NE(m[1], "GROUP") << "no group to join";
            hidraw = hidraw || (m[1] == "SUBSYSTEM" && m[4] == "hidraw");
            uaccess = uaccess || (m[1] == "TAG" && m[3] == "+=" && m[4] == "uaccess");
            // Joins a line's ATTRS pairs with ", " in their order, leading spaces stripped, so
            // each line's ids compare equal to a string built above.
            if (m[1] == "ATTRS") ids += (ids.empty() ? "" : ", ") + part.substr(part.find_first_not_of(' '));
        }
        EXPECT_TRUE(hidraw) << line;
        EXPECT_TRUE(uaccess) << line;
        found.insert(ids);
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace pinecrest::detection
