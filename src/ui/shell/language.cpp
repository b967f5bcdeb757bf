/*
 * Reads the language list from the installed Language.config JSON and finds the index of the
 * stored language id in it. It also writes a chosen id back to the product settings.
 * ReadLanguageIndex combines the settings check, the stored "LANGUAGE" value and the installed
 * list, and passes them through ChooseLanguageIndex, which holds the selection rule on its own.
 */
#include "ui/shell/language.h"

#include <QDir>
#include <QSettings>

#include "core/profiles/json_file.h"
#include "ui/shell/app_paths.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {
namespace {

// A missing key and a non-string value both give an empty string.
QString StringAt(const Json::Value& entry, const char* key) {
    const Json::Value& v = entry[key];
    return v.isString() ? QString::fromUtf8(v.asCString()) : QString();
}

}  // namespace

std::vector<LanguageEntry> ReadLanguageList(const QString& configPath) {
    std::vector<LanguageEntry> list;
    const Json::Value root = profiles::CJsonFile().ReadJson(configPath.toStdString());
    // An unreadable file, a root that is not an object, or a root with no "Language" array all
    // yield an empty list.
    if (!root.isObject()) return list;
    const Json::Value& languages = root["Language"];
    if (!languages.isArray()) return list;
    for (const Json::Value& entry : languages) {
        LanguageEntry language;
        // Non-object entries still add a default entry (id 0, empty strings), so later entries
        // keep their positions in the file.
        if (entry.isObject()) {
            const Json::Value& id = entry["Language_ID"];
            // A non-integral id, or an integral id outside int range, leaves id at 0.
            if (id.isIntegral() && id.isConvertibleTo(Json::intValue)) language.id = id.asInt();
            language.name = StringAt(entry, "Language_name");
            language.file = StringAt(entry, "Language_file");
            language.text = StringAt(entry, "Language_text");
        }
        list.push_back(std::move(language));
    }
    return list;
}

std::vector<LanguageEntry> ReadInstalledLanguageList() {
    return ReadLanguageList(QDir(Paths().DefaultDataDir()).filePath(QStringLiteral("Language.config")));
}

int ChooseLanguageIndex(const std::vector<LanguageEntry>& list, bool settingsExist, std::optional<int> storedId) {
    // Without settings, storedId is ignored and index 0 is chosen.
    if (!settingsExist) return 0;
    // Example: for list ids [510, 520] and no stored id, the lookup id becomes 520 and index 1 is
    // returned. A stored id missing from the list gives 0.
    const int id = storedId.value_or(kDefaultLanguageId);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) return static_cast<int>(i);
    }
    // An empty list also gives 0; ApplyLanguage checks the index against the list size before
    // using it.
    return 0;
}

int ReadLanguageIndex() {
    const bool exists = ProductSettingsExist();
    std::optional<int> stored;
    if (exists) {
        const QVariant value = OpenProductSettings()->value(QStringLiteral("LANGUAGE"));
        bool ok = false;
        const int id = value.toInt(&ok);
        // A value that exists but does not convert to int counts as no stored id, so the default
        // id is looked up instead.
        if (value.isValid() && ok) stored = id;
    }
    return ChooseLanguageIndex(ReadInstalledLanguageList(), exists, stored);
}

bool StoreLanguageId(int id) {
    auto settings = OpenProductSettings();
    settings->setValue(QStringLiteral("LANGUAGE"), id);
    // The sync writes at once, so status() reports a failed write here rather than at some later
    // flush.
    settings->sync();
    const bool ok = settings->status() == QSettings::NoError;
    if (ok) UiTrace(QStringLiteral("language stored: %1").arg(id));
    return ok;
}

}  // namespace pinecrest::ui
