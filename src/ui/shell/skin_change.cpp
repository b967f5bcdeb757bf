/*
 * Keeps a process-wide list of receivers that are told when the main window's background changes,
 * and stores the background choice in main.ini under SKINIMAGE. Broadcast calls the receivers in
 * the order they were added. WriteSkinChoice first moves a damaged main.ini aside, so its unread
 * content survives the rewrite.
 */
#include "ui/shell/skin_change.h"

#include <algorithm>

#include <QSettings>

#include "ui/shell/app_paths.h"
#include "ui/shell/settings_guard.h"

namespace pinecrest::ui {

SkinChangeObserver& SkinChangeObserver::Instance() {
    static SkinChangeObserver observer;
    return observer;
}

void SkinChangeObserver::AddReceiver(SkinChangeReceiver* receiver) {
    // Adding the same receiver twice has no effect, so each receiver is told once per broadcast.
    if (std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end()) receivers_.push_back(receiver);
}

void SkinChangeObserver::RemoveReceiver(SkinChangeReceiver* receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

void SkinChangeObserver::Broadcast(const SkinChangedParam& param) {
    const auto receivers = receivers_;  // a receiver may unregister while being told
    for (SkinChangeReceiver* receiver : receivers) receiver->Receive(param);
}

void WriteSkinChoice(int flags, const QString& image) {
    KeepDamagedSettingsAside(Paths().UserDataFile(QStringLiteral("main.ini")));
    QSettings ini(Paths().UserDataFile(QStringLiteral("main.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SKINIMAGE"));
    ini.setValue(QStringLiteral("FLAGS"), QString::number(flags));
    ini.setValue(QStringLiteral("IMAGE"), image);
    ini.endGroup();
    ini.sync();
}

QString ReadSkinImageChoice() {
    QSettings ini(Paths().UserDataFile(QStringLiteral("main.ini")), QSettings::IniFormat);
    // FLAGS is compared as text, so only a stored "1" selects the image. A missing key reads as
    // empty and gives an empty result.
    if (ini.value(QStringLiteral("SKINIMAGE/FLAGS")).toString() != QStringLiteral("1")) return {};
    return ini.value(QStringLiteral("SKINIMAGE/IMAGE")).toString();
}

}  // namespace pinecrest::ui
