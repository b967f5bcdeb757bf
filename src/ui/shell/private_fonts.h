#pragma once
// The fonts shipped in the program's "Font" folder, private to the process.
#include <vector>

#include <QString>

namespace pinecrest::ui {

class PrivateFonts {
public:
    // Loads the font files in their fixed order; a missing or unusable file
    // is skipped. Returns how many were loaded.
    int Load(const QString& fontDir);
    // Removes them in reverse order.
    void Remove();
    ~PrivateFonts() { Remove(); }

private:
    std::vector<int> ids_;
};

}  // namespace pinecrest::ui
