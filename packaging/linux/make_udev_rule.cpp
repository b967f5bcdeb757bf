// Build tool: writes the udev rule for the supported devices to the file named
// on the command line (atomically, so a failed build leaves no half rule).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/detection/udev_rule.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_udev_rule OUTPUT\n";
        return 2;
    }
    const std::filesystem::path target = argv[1];
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << pinecrest::detection::UdevRuleText();
        if (!out.flush()) {
            std::cerr << "make_udev_rule: cannot write " << temporary << "\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::cerr << "make_udev_rule: cannot write " << target << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
