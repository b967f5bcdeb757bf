/*
 * Puts the companion link on the session bus. Each public slot is a bus method: it checks its
 * arguments, forwards them to the link, and answers bad input with a named error reply. The link's
 * owner and colour signals are relayed as bus signals. Publish registers the object first and then
 * claims the name; if the name is refused, it removes the object again. The destructor removes
 * both only after a successful Publish. SleepWatcher turns the login manager's PrepareForSleep
 * into the link's suspended state.
 */
#include "ui/shell/companion_service.h"

#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>

#include "core/features/companion/bus_names.h"
#include "core/features/companion/supported_devices.h"
#include "ui/kit/ui_trace.h"
#include "ui/shell/companion_link.h"

namespace pinecrest::ui {

namespace fc = features::companion;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// This copies the values; it is used for levels, the supported-device block and the colour.
QList<int> ListOf(std::span<const int32_t> values) { return QList<int>(values.begin(), values.end()); }

}  // namespace

CompanionService::CompanionService(CompanionLink& link, std::function<void(int, qlonglong)> updateStatus,
                                   QObject* parent)
    : QObject(parent), link_(link), updateStatus_(std::move(updateStatus)) {
    connect(&link_, &CompanionLink::LightingOwnerChanged, this, &CompanionService::LightingOwner);
    connect(&link_, &CompanionLink::AudioStyleColourChanged, this, &CompanionService::AudioStyleColourChanged);
}

CompanionService::~CompanionService() {
    // There is nothing to remove if Publish never succeeded.
    if (!published_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(Q(fc::CompanionObjectPath()));
    bus.unregisterService(Q(fc::CompanionBusName()));
}

bool CompanionService::Publish() {
    if (published_) return true;
    // The list type must be registered before SupportedDeviceList's reply can be marshalled.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        UiTrace(QStringLiteral("no session bus: companion programs cannot reach the application"));
        return false;
    }
    if (!bus.registerObject(Q(fc::CompanionObjectPath()), Q(fc::CompanionInterface()), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        UiTrace(QStringLiteral("companion object not published: %1").arg(bus.lastError().message()));
        return false;
    }
    if (!bus.registerService(Q(fc::CompanionBusName()))) {
        UiTrace(QStringLiteral("bus name %1 not claimed: %2").arg(Q(fc::CompanionBusName()), bus.lastError().message()));
        // Removing the object means a failed Publish leaves nothing on the bus, and a later call
        // starts over.
        bus.unregisterObject(Q(fc::CompanionObjectPath()));
        return false;
    }
    published_ = true;
    // This first signal tells listeners the current owner without waiting for a change.
    emit LightingOwner(link_.LightControl());
    return true;
}

void CompanionService::Fail(const char* error, const QString& message) {
    // Outside a bus call, for example a direct C++ call, no reply is sent and the failure is
    // silent.
    if (calledFromDBus()) sendErrorReply(Q(fc::CompanionErrorName(error)), message);
}

int CompanionService::LightingStatus() { return link_.LightControl(); }

void CompanionService::RequestLighting(int request) {
    // Values other than 0 and 1 are refused by the link, which then changes nothing.
    if (!link_.RequestLighting(request)) {
        Fail(fc::kErrorInvalidRequest, QStringLiteral("request %1: 0 releases the lighting, 1 takes it").arg(request));
    }
}

QList<int> CompanionService::SupportedDevices() {
    const fc::SupportedBlock block = fc::SupportedDeviceBlock();
    return ListOf(block);
}

QList<QVariantMap> CompanionService::SupportedDeviceList() {
    QList<QVariantMap> rows;
    for (const fc::SupportedDevice& d : fc::SupportedDeviceList()) {
        QVariantMap row;
        row.insert(QStringLiteral("vendor_id"), d.vendorId);
        row.insert(QStringLiteral("product_id"), d.productId);
        row.insert(QStringLiteral("type"), d.type);
        // The family word is converted as Latin-1 through its C string.
        row.insert(QStringLiteral("family"), QString::fromLatin1(d.familyWord.c_str()));
        row.insert(QStringLiteral("model"), Q(d.modelName));
        rows.push_back(row);
    }
    return rows;
}

void CompanionService::SpectrumFrame(const QList<int>& values) {
    static_assert(sizeof(int) == sizeof(int32_t));
    // The list's storage is viewed as int32 values without copying; the static_assert holds the
    // two types to the same size.
    const std::span<const int32_t> frame(reinterpret_cast<const int32_t*>(values.constData()),
                                         static_cast<std::size_t>(values.size()));
    // Only TooLong is an error. An empty frame or input while suspended is ignored without a
    // reply.
    if (link_.FeedSpectrum(frame) == CompanionLink::FeedResult::TooLong) {
        Fail(fc::kErrorFrameTooLong, QStringLiteral("a frame holds at most %1 values, not %2")
                                         .arg(fc::kSpectrumValues)
                                         .arg(values.size()));
    }
}

void CompanionService::AudioParameters(const QByteArray& bytes) {
    // The byte array is viewed as unsigned bytes without copying.
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size()));
    if (!link_.FeedAudioParameters(data)) {
        Fail(fc::kErrorParameters, QStringLiteral("audio parameters are 1 to 6 bytes, not %1").arg(bytes.size()));
    }
}

QVariantMap CompanionService::AudioLevels(const QString& family) {
    QVariantMap reply;
    // The match is exact and case-sensitive, so "Keyboard" is rejected.
    const bool keyboard = family == QLatin1String("keyboard");
    if (!keyboard && family != QLatin1String("mouse")) {
        Fail(fc::kErrorUnknownFamily, QStringLiteral("family \"%1\": keyboard or mouse").arg(family));
        return reply;
    }
    // For mice, "deliveries" counts the times levels were due, even though mice take none.
    const fc::BandLevels& levels = keyboard ? link_.Levels().Keyboard() : link_.Levels().Mouse();
    reply.insert(QStringLiteral("deliveries"),
                 static_cast<qulonglong>(keyboard ? link_.KeyboardDeliveries() : link_.MouseDeliveries()));
    reply.insert(QStringLiteral("means"), QVariant::fromValue(ListOf(levels.Means())));
    reply.insert(QStringLiteral("deviations"), QVariant::fromValue(ListOf(levels.Deviations())));
    return reply;
}

void CompanionService::GameEvent(const QString& event, int wParam, int mode) {
    const auto parsed = fc::GameEventOf(event.toStdString());
    if (!parsed) {
        Fail(fc::kErrorUnknownGameEvent, QStringLiteral("game event \"%1\": start, end, kill or death").arg(event));
        return;
    }
    // The switch covers all four check results; only Accepted returns without an error reply.
    switch (link_.GameEvent(*parsed, wParam, mode)) {
        case fc::GameEventCheck::Accepted: return;
        case fc::GameEventCheck::BadWParam:
            Fail(fc::kErrorGameWParam, QStringLiteral("game parameter %1: 0, 1 or 2").arg(wParam));
            return;
        case fc::GameEventCheck::NoDevice:
            Fail(fc::kErrorNoDevice, QStringLiteral("no device is selected whose lighting a game could change"));
            return;
        case fc::GameEventCheck::ModeOutsideTable:
            Fail(fc::kErrorModeOutsideTable, QStringLiteral("lighting mode %1 is not one of the device's modes").arg(mode));
            return;
    }
}

int CompanionService::GameRestoreRemainingMs() {
    // No pending wait gives -1; otherwise the time is truncated to whole milliseconds.
    const auto remaining = link_.Restore().Remaining();
    if (!remaining) return -1;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(*remaining).count());
}

void CompanionService::UpdateStatus(int stage, qlonglong data) {
    // The stage is checked even when no callback was given; the callback is optional.
    if (stage < 1 || stage > 4) {
        Fail(fc::kErrorUpdateStage, QStringLiteral("update stage %1: 1 to 4").arg(stage));
        return;
    }
    if (updateStatus_) updateStatus_(stage, data);
}

QList<int> CompanionService::AudioStyleColour() {
    const auto colour = link_.AudioStyleColour();
    return ListOf(colour);
}

// ---- Suspend and resume -------------------------------------------------------------

SleepWatcher::SleepWatcher(CompanionLink& link, QObject* parent) : QObject(parent), link_(link) {
    QDBusConnection system = QDBusConnection::systemBus();
    // Without a system bus, suspend is never followed and the link stays awake.
    if (!system.isConnected()) return;
    // PrepareForSleep carries true before sleeping and false after resuming, which maps directly
    // onto SetSuspended.
    system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                   SLOT(OnPrepareForSleep(bool)));
}

void SleepWatcher::OnPrepareForSleep(bool sleeping) {
    UiTrace(sleeping ? QStringLiteral("suspending") : QStringLiteral("resumed"));
    link_.SetSuspended(sleeping);
}

}  // namespace pinecrest::ui
