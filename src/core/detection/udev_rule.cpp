/*
 * Builds the text of a udev rule file from the interface table. The text is a header naming the
 * product, then one hidraw match line per distinct pair of nonzero vendor and product IDs, each
 * tagged "uaccess".
 */
#include "core/detection/udev_rule.h"

#include <cstdio>
#include <set>
#include <utility>

#include "core/detection/device_tables.h"
#include "core/platform/product.h"

namespace pinecrest::detection {

std::string UdevRuleText() {
    std::set<std::pair<uint16_t, uint16_t>> products;
    for (const InterfaceRow& row : kInterfaceTable) {
        // The set drops the duplicate pair that a product's vendor and consumer rows share and
        // orders lines by vendor, then product, so the output is stable.
        if (row.vendorId != 0 && row.productId != 0) products.emplace(row.vendorId, row.productId);
    }
    std::string text = "# ";
    text += kProductName;
    text +=
        ": lets the user at the seat open the supported devices' HID nodes.\n"
        "# Generated from the program's device tables; changes here are lost on the next install.\n";
    for (const auto& [vendor, product] : products) {
        // 128 bytes holds the fixed line text plus two four-digit IDs.
        char line[128];
        // udev compares the sysfs attributes as text: four lower-case hex digits.
        std::snprintf(line, sizeof line,
                      "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n",
                      vendor, product);
        text += line;
    }
    return text;
}

}  // namespace pinecrest::detection
