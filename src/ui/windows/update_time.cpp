/*
 * Returns the date text stored under updatelasttime.value in the JSON file when it is a non-empty
 * string. Otherwise it rebuilds whatever object levels are missing, stores today's date there,
 * writes the file and returns that text.
 */
#include "ui/windows/update_time.h"

#include "core/profiles/json_file.h"

namespace pinecrest::ui {

QString EnsureUpdateDate(const QString& path, QDate today) {
    profiles::CJsonFile json;
    Json::Value root = json.ReadJson(path.toStdString());
    if (root.isObject() && root["updatelasttime"].isObject()) {
        const Json::Value& value = root["updatelasttime"]["value"];
        if (value.isString() && !value.asString().empty()) return QString::fromStdString(value.asString());
    }
    if (!root.isObject()) root = Json::Value(Json::objectValue);
    if (!root["updatelasttime"].isObject()) root["updatelasttime"] = Json::Value(Json::objectValue);
    // Month and day are not padded, so month 3 and day 7 give "Y-3-7".
    const QString date = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    root["updatelasttime"]["value"] = date.toStdString();
    json.WriteJson(path.toStdString(), root);
    return date;
}

}  // namespace pinecrest::ui
