#pragma once
// The language list ("Language.config" among the installed defaults) and the
// stored choice ("LANGUAGE" in the product's settings).
#include <optional>
#include <vector>

#include <QString>

namespace pinecrest::ui {

inline constexpr int kDefaultLanguageId = 520;

struct LanguageEntry {
    int id = 0;
    QString name;  // short name of the language
    QString file;  // language file in the skin folder
    QString text;  // shown in the settings window's list
};

// Entries in file order; empty when the file is missing or unreadable.
// Entries without a usable id or file are kept (their index counts) but
// carry empty fields.
std::vector<LanguageEntry> ReadLanguageList(const QString& configPath);
std::vector<LanguageEntry> ReadInstalledLanguageList();

// The index for a stored choice: 0 when the settings do not exist; otherwise
// the first entry with the stored id (520 when none is stored), else 0.
int ChooseLanguageIndex(const std::vector<LanguageEntry>& list, bool settingsExist, std::optional<int> storedId);

// Reads the product's settings (never creating them) and the installed list.
int ReadLanguageIndex();
// Writes "LANGUAGE"; false when the settings could not be written.
bool StoreLanguageId(int id);

}  // namespace pinecrest::ui
