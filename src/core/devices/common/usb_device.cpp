/*
 * Implements the part of a USB device shared by the families. It holds the command channel, two
 * notification interfaces, the light-record store and a worker, and runs one lighting thread plus
 * one reader thread per open notification link. The lighting thread loops over the connection,
 * pause, sync and visibility states, renders through LightingStep and publishes in nextPass_ when
 * it next wakes. WakeLightingThread cuts its waits short through a stop_source the thread has
 * published under lightingWakeMutex_. ShutDown closes interfaces and cancels queued work before it
 * joins the threads and stops the worker.
 */
#include "core/devices/common/usb_device.h"
#include "core/platform/thread_activity.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/devices/common/clock_steps.h"
#include "core/devices/common/config_session.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
// Pace of the lighting loop while the command channel is closed.
constexpr std::chrono::milliseconds kOfflinePause{100};
// An event wait has no time-out of its own; this only keeps the deadline
// arithmetic far from overflow.
constexpr std::chrono::hours kEventWaitLimit{24 * 365};
// A notification interface that keeps failing is retried at this pace rather
// than in a tight loop.
constexpr std::chrono::milliseconds kNotificationRetryPause{20};

// Returned when no observer is set, so callers can always call through Observer().
IDeviceObserver& NullObserver() {
    static IDeviceObserver observer;
    return observer;
}

// Any type other than kNotificationWireless maps to Cabled; callers check the type first.
NotificationLink LinkOf(int type) {
    return type == kNotificationWireless ? NotificationLink::Wireless : NotificationLink::Cabled;
}

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

}  // namespace

CUlviraUSBDevice::CUlviraUSBDevice(DeviceEnvironment environment, Family family)
    : environment_(std::move(environment)),
      channel_(environment_.backend, *environment_.channelClock),
      notifications_(environment_.backend),
      traits_(TraitsOf(family)),
      kindWord_(traits_.kindWord),
      worker_(std::string(traits_.kindWord), environment_.completionPoster) {
    // The key count is clamped to 0..kMaxLights, like the light count.
    SetKeyCount(traits_.keyCount);
    SetLightCount(traits_.lightCount);
    profileStore_.SetDeviceKind(traits_.profileKind);
    // Profiles live in a per-family folder under the user data root; the template is the family's
    // .Json file under the default data root.
    profileStore_.SetFolders(environment_.roots.userDataRoot / kindWord_, TemplatePath());
}

CUlviraUSBDevice::~CUlviraUSBDevice() { ShutDown(); }

void CUlviraUSBDevice::ShutDown() {
    CloseInterfaces();
    StopAllThreads();
    worker_.Stop();
}

void CUlviraUSBDevice::SetKeyCount(int count) { keyCount_ = std::clamp(count, 0, kMaxLights); }

void CUlviraUSBDevice::SetLightCount(int count) { lights_.SetCount(count); }

std::filesystem::path CUlviraUSBDevice::DataFolder() const {
    return EnsureDeviceDataFolder(environment_.roots.userDataRoot, kindWord_);
}

std::filesystem::path CUlviraUSBDevice::TemplatePath() const {
    return environment_.roots.defaultDataRoot / (kindWord_ + ".Json");
}

std::filesystem::path CUlviraUSBDevice::LightConfigPath() const {
    const std::filesystem::path folder = DataFolder();
    // With an empty data folder path no config path is formed, and LoadLightConfigInto then skips
    // the load.
    if (folder.empty()) return {};
    // A family with no lighting file base uses kLightConfigFileName; any other uses its base plus
    // ".config".
    return folder / (traits_.lightingFileBase.empty() ? std::string(profiles::kLightConfigFileName)
                                                      : std::string(traits_.lightingFileBase) + ".config");
}

// ---- Interfaces -------------------------------------------------------------

bool CUlviraUSBDevice::OpenCommandInterface(const std::string& path, bool wireless) {
    if (!channel_.OpenInterface(wireless, path)) return false;
    channel_.SetOpen(true);
    // Connection type 2 marks the receiver path and 1 the cable.
    channel_.SetConnectionType(wireless ? 2 : 1);
    return true;
}

void CUlviraUSBDevice::CloseCommandInterface() {
    channel_.SetOpen(false);
    channel_.CloseInterfaces();
}

bool CUlviraUSBDevice::OpenNotificationInterface(const std::string& path, int type) {
    if (type != kNotificationCabled && type != kNotificationWireless) return false;
    // Closing first stops and joins any reader on this link, so at most one thread reads each
    // link.
    CloseNotificationInterface(type);
    const NotificationLink link = LinkOf(type);
    if (!notifications_.Open(link, path)) return false;
    // The thread starts only after the open succeeded; its stop token ends the loop.
    NotificationThread(type) =
        std::jthread([this, link, type](std::stop_token stop) { NotificationThreadMain(stop, link, type); });
    return true;
}

void CUlviraUSBDevice::CloseNotificationInterface(int type) {
    if (type != kNotificationCabled && type != kNotificationWireless) return;
    // The thread is joined before the handle is closed, so no read runs on a closed record
    // afterwards.
    StopNotificationThread(type);
    notifications_.Close(LinkOf(type));
}

bool CUlviraUSBDevice::IsNotificationOpen(int type) const {
    if (type != kNotificationCabled && type != kNotificationWireless) return false;
    return notifications_.IsOpen(LinkOf(type));
}

void CUlviraUSBDevice::StopNotificationThread(int type) {
    if (type != kNotificationCabled && type != kNotificationWireless) return;
    std::jthread& thread = NotificationThread(type);
    if (!thread.joinable()) return;
    // The thread's stop callback cancels its read, so the join never waits on
    // the device.
    thread.request_stop();
    thread.join();
    // Reset to an empty jthread so a later open can assign a new one.
    thread = std::jthread();
}

void CUlviraUSBDevice::CloseInterfaces() {
    // Nothing queued for a device that left may run; the running operation
    // is asked to stop and, once the interfaces are closed, its waits end.
    worker_.CancelQueued();
    CloseNotificationInterface(kNotificationCabled);
    CloseNotificationInterface(kNotificationWireless);
    CloseCommandInterface();
    worker_.WaitForRunning();
}

void CUlviraUSBDevice::NotificationThreadMain(std::stop_token stop, NotificationLink link, int type) {
    SetCurrentThreadName(std::string(traits_.kindWord) + " notify");
    // For the thread's lifetime, a stop request closes the handle, which is what wakes the endless
    // read below.
    std::stop_callback cancelRead(stop, [this, link] { notifications_.Cancel(link); });
    while (!stop.stop_requested()) {
        if (!notifications_.IsOpen(link)) {
            // The open flag is cleared: poll every 20 ms, waking early on stop.
            WorkerClock().SleepFor(stop, kNotificationRetryPause);
            continue;
        }
        // -1 waits forever; the read returns on a report, a cancel or a failure.
        const std::optional<uint16_t> code = notifications_.ReadCode(link, -1);
        // A stop has closed the handle, so whatever the read returned is ignored.
        if (stop.stop_requested()) break;
        if (!code) {
            // Failure or cancellation without a stop: pause before retrying instead of spinning.
            WorkerClock().SleepFor(stop, kNotificationRetryPause);
            continue;
        }
        // Code 0 means the report carried no code, such as the empty report after a key press; it
        // is dropped.
        if (*code == 0) continue;
        if (DebugEnabled(kDebugCategory)) {
            char line[64];
            std::snprintf(line, sizeof line, "notification 0x%04X", static_cast<unsigned>(*code));
            DebugWrite(kDebugCategory, line);
        }
        HandleNotification(*code, type);
    }
    Trace("notification thread stopped");
}

// ---- Threads ----------------------------------------------------------------

void CUlviraUSBDevice::StartLightingThread() {
    // Any previous thread is joined first, so only one lighting thread runs.
    StopLightingThread();
    lightingThread_ = std::jthread([this](std::stop_token stop) { LightingThreadMain(stop); });
}

void CUlviraUSBDevice::StopLightingThread() {
    if (!lightingThread_.joinable()) return;
    lightingThread_.request_stop();
    lightingThread_.join();
    lightingThread_ = std::jthread();
}

void CUlviraUSBDevice::StopAllThreads() {
    StopLightingThread();
    StopNotificationThread(kNotificationCabled);
    StopNotificationThread(kNotificationWireless);
    worker_.CancelQueued();
}

void CUlviraUSBDevice::WakeLightingThread() {
    std::lock_guard lock(lightingWakeMutex_);
    // When the change came, not when the thread gets to it, says which
    // step's pass is the first to see it.
    if (!lightingWakePending_) lightingWakeTime_ = WorkerClock().Now();
    lightingWakePending_ = true;
    // Announces the next pass as due at once.
    nextPass_.store(IClock::TimePoint::min().time_since_epoch().count());
    // lightingWake_ is the stop_source the sleeping thread published, if any; stopping it ends
    // that sleep.
    if (lightingWake_) lightingWake_->request_stop();
}

void CUlviraUSBDevice::WaitForLightingWake(std::stop_token stop) {
    std::stop_source wake;
    {
        std::lock_guard lock(lightingWakeMutex_);
        // A wake that came before the wait makes it return at once and consumes the pending flag.
        if (std::exchange(lightingWakePending_, false)) return;
        // While waiting for a wake, the next pass is announced as never.
        nextPass_.store(IClock::TimePoint::max().time_since_epoch().count());
        // Published under the lock so WakeLightingThread can end this sleep; it is unpublished
        // below before the local source goes out of scope.
        lightingWake_ = &wake;
    }
    {
        // The thread's own stop ends the wait too.
        std::stop_callback relay(stop, [&wake] { wake.request_stop(); });
        // Through the clock, so a test clock sees the thread asleep.
        WorkerClock().SleepUntil(wake.get_token(), WorkerClock().Now() + kEventWaitLimit);
    }
    std::lock_guard lock(lightingWakeMutex_);
    lightingWake_ = nullptr;
    // Cleared so the wake that ended this wait is not seen again as pending by the next wait.
    lightingWakePending_ = false;
}

IClock::TimePoint CUlviraUSBDevice::AnnounceNextPass(IClock::TimePoint at, std::stop_source* waker) {
    std::lock_guard lock(lightingWakeMutex_);
    // The pending flag is consumed on every call; only a call with a waker moves the pass earlier.
    if (std::exchange(lightingWakePending_, false) && waker) {
        // A long sleep is cut short by a change: a loop passing on every step
        // would have made the pass of the step under way before the change
        // came (even of one that began that very instant), so the change
        // shows from the next step's pass on.
        at = std::min(at, lightingSteps_.StepAfter(lightingSteps_.StepsUntil(lightingWakeTime_ + IClock::Duration(1))));
    }
    // Stored as a raw tick count so it fits an atomic.
    nextPass_.store(at.time_since_epoch().count());
    // With nullptr, no wake can cut the coming sleep short.
    lightingWake_ = waker;
    return at;
}

void CUlviraUSBDevice::SleepUntilPassOrWake(std::stop_token stop, IClock::TimePoint at) {
    IClock& clock = WorkerClock();
    for (;;) {
        // A fresh source only once the last one has been used: an unused one
        // can wait again, so a sleep that ends on time allocates nothing.
        if (lightingWakeSource_.stop_requested()) lightingWakeSource_ = std::stop_source();
        // Each round announces again; after a wake, AnnounceNextPass pulls `at` forward.
        at = AnnounceNextPass(at, &lightingWakeSource_);
        lightingPasses_.fetch_add(1);
        bool slept = false;
        {
            // The thread's stop is relayed into the wake source, so one token ends the sleep for
            // either reason.
            std::stop_callback relay(stop, [this] { lightingWakeSource_.request_stop(); });
            slept = clock.SleepUntil(lightingWakeSource_.get_token(), at);
        }
        {
            std::lock_guard lock(lightingWakeMutex_);
            // Unpublished before the result is looked at, so a late wake only sets the pending
            // flag.
            lightingWake_ = nullptr;
        }
        // A sleep that reached `at`, or a stop, ends the loop; a wake goes round again.
        if (slept || stop.stop_requested()) return;
        // Woken: the next announcement brings the pass forward.
    }
}

void CUlviraUSBDevice::LightingThreadMain(std::stop_token stop) {
    SetCurrentThreadName(std::string(traits_.kindWord) + " lighting");
    lightingStop_ = stop;
    IClock& clock = WorkerClock();
    // Steps are counted from the thread's start.
    lightingSteps_ = ClockStepCounter(clock.Now());
    ClockStepCounter& steps = lightingSteps_;
    // Total steps passed, saturating at UINT32_MAX.
    uint32_t counter = 0;
    while (!stop.stop_requested()) {
        // Every branch announces and counts its pass before it waits, so an
        // observer that sees the count move knows the thread is about to
        // sleep again and until when.
        if (!channel_.IsOpen()) {
            // The channel is closed: check again in 100 ms, with no waker, so only a stop ends the
            // sleep early.
            const IClock::TimePoint at = AnnounceNextPass(clock.Now() + kOfflinePause, nullptr);
            lightingPasses_.fetch_add(1);
            clock.SleepUntil(stop, at);
            continue;
        }
        if (channel_.IsPaused()) {
            // Paused: the step clock advances without rendering, so no backlog of steps builds up
            // for when the pause ends.
            steps.Advance(clock.Now());
            AnnounceNextPass(steps.NextStep(), nullptr);
            lightingPasses_.fetch_add(1);
            clock.SleepUntil(stop, steps.NextStep());
            continue;
        }
        if (lightSync_.load()) {
            // The lighting-sync thread renders the records now; sleep until
            // that ends (or anything else the loop depends on changes).
            lightingPasses_.fetch_add(1);
            WaitForLightingWake(stop);
            steps.Advance(clock.Now());  // resume without a burst of steps
            continue;
        }
        // The window is hidden or no picture is shown, and the family does not animate while
        // hidden.
        if ((mainWindowHidden_.load() || !pictureShown_.load()) && !AnimatesWhileHidden()) {
            // Nobody sees the frames: sleep until the picture is back or the
            // settings ask for frames the device itself needs.
            lightingPasses_.fetch_add(1);
            WaitForLightingWake(stop);
            steps.Advance(clock.Now());
            continue;
        }
        const uint32_t passed = steps.Advance(clock.Now());
        // Adds without wrapping: a counter of UINT32_MAX - 1 plus 3 passed steps gives UINT32_MAX.
        counter = passed > UINT32_MAX - counter ? UINT32_MAX : counter + passed;
        const LightingPause next = LightingStep(counter);
        // A positive pause from LightingStep takes the place of step timing.
        if (next.pause.count() > 0) {
            const IClock::TimePoint at = AnnounceNextPass(clock.Now() + next.pause, nullptr);
            lightingPasses_.fetch_add(1);
            clock.SleepUntil(stop, at);
        } else if (next.steps <= 1) {
            AnnounceNextPass(steps.NextStep(), nullptr);
            lightingPasses_.fetch_add(1);
            clock.SleepUntil(stop, steps.NextStep());
        } else {
            // For several steps, a long sleep that a change may cut short.
            SleepUntilPassOrWake(stop, steps.StepAfter(next.steps));
        }
    }
    // After a stop, the next pass is announced as never.
    nextPass_.store(IClock::TimePoint::max().time_since_epoch().count());
    Trace("lighting thread stopped");
}

// ---- State -------------------------------------------------------------------

WriteResult CUlviraUSBDevice::ReportWrite(WriteResult result) {
    if (result.Status() == WriteStatus::TooLarge) return result;  // reported as MacroMemoryFull
    // Every other status reaches the observer as success or failure, with the result's code.
    Observer().OnDeviceMessage(*this, result.IsWritten() ? DeviceMessage::WriteSucceeded : DeviceMessage::WriteFailed,
                               result.Code());
    return result;
}

std::array<uint8_t, channel::kDeviceInfoSize> CUlviraUSBDevice::InfoBlock() const {
    std::lock_guard lock(infoMutex_);
    return info_;
}

void CUlviraUSBDevice::SetInfoBlock(const std::array<uint8_t, channel::kDeviceInfoSize>& block) {
    std::lock_guard lock(infoMutex_);
    info_ = block;
}

void CUlviraUSBDevice::SetLightRecord(int index, uint32_t first, uint32_t last) {
    LightRecord r;
    // `first` packs red, green, blue and brightness from the low byte up: 0x80FF0000 gives red 0,
    // green 0, blue 0xFF and brightness 0x80.
    r.red = static_cast<uint8_t>(first);
    r.green = static_cast<uint8_t>(first >> 8);
    r.blue = static_cast<uint8_t>(first >> 16);
    r.brightness = static_cast<uint8_t>(first >> 24);
    // `last` holds lit in its low byte and the three state bytes above it.
    r.lit = static_cast<uint8_t>(last);
    r.state = {static_cast<uint8_t>(last >> 8), static_cast<uint8_t>(last >> 16), static_cast<uint8_t>(last >> 24)};
    lights_.Set(index, r);
}

LightingSettings CUlviraUSBDevice::GetLightingSettings() const {
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

void CUlviraUSBDevice::SetLightingSettings(const LightingSettings& settings) {
    bool modeChanged = false;
    {
        std::lock_guard lock(settingsMutex_);
        modeChanged = settings_.mode != settings.mode;
        settings_ = settings;
    }
    // A host-driven mode chosen while the window is hidden needs the thread.
    WakeLightingThread();
    // The observer hears only of a mode change, and only after the lock is released.
    if (modeChanged) Observer().OnLightingModeChanged(*this);
}

FunctionPageSelection CUlviraUSBDevice::SetFunctionPage(int type) {
    // Recorded as asked, before type 4 is remapped.
    functionPage_ = type;
    const bool keyboardOrMouse = GetFamily() == Family::Keyboard || GetFamily() == Family::Mouse;
    // Type 4 has its own selection only for keyboards and mice; other families get type 7's {0, 2,
    // true}.
    if (type == 4 && !keyboardOrMouse) type = 7;
    switch (type) {
        case 2:
        case 6: return {0, 1, true};
        case 3:
        case 8: return {1, 0, false};
        case 4: return {3, 0, false};
        case 7: return {0, 2, true};
        case 5: return {2, 0, false};
        // Any other type, 1 included, gets {0, 0, true}.
        default: return {0, 0, true};
    }
}

void CUlviraUSBDevice::SetHostLighting(int flag) {
    hostLighting_.store(flag);
    WakeLightingThread();
    // Only the keyboard is told over the channel; other families just wake the lighting thread.
    if (flag != 0 && GetFamily() == Family::Keyboard) channel_.HostLightControl();
}

void CUlviraUSBDevice::SetActiveProfile(int profile, int second) {
    activeProfile_.store(profile);
    activeProfileSecond_.store(second);
}

IDeviceObserver& CUlviraUSBDevice::Observer() const {
    IDeviceObserver* o = observer_.load();
    return o ? *o : NullObserver();
}

void CUlviraUSBDevice::RefreshPages() { Observer().OnPagesRefresh(*this); }

void CUlviraUSBDevice::LoadNameLists() {
    profiles::NameListSources sources;
    sources.family = traits_.familyNumber;
    const std::filesystem::path folder = DataFolder();
    // No macro list file is named when the data folder path is empty.
    if (!folder.empty()) sources.macroListFile = folder / profiles::MacroListFileName(traits_.familyNumber);
    sources.presetFile = environment_.roots.defaultDataRoot / profiles::kPresetFileName;
    sources.lightConfigFile = LightConfigPath();
    profiles::CJsonFile files;
    profiles::LoadNameLists(nameLists_, sources, files);
}

// ---- Profile ---------------------------------------------------------------------------

WriteResult CUlviraUSBDevice::SwitchToSelectedProfile() {
    // The profile page recorded the selection; loading reads it.
    LoadProfileToPages();
    RefreshPages();
    const int active = ActiveProfile();
    // Writes the active profile's settings, with the active index passed as both arguments.
    return WriteSettings(active, active);
}

void CUlviraUSBDevice::ReloadProfile() {
    // Without a profile document the load is skipped, but the steps below still run.
    if (profiles::CBasicProfiledata* profile = ProfileDocument()) {
        const std::filesystem::path templatePath = TemplatePath();
        profile->SetTemplatePath(templatePath);
        profile->LoadProfile(templatePath);
    }
    OnProfileReloaded();
    ApplyProfileLighting();
    SaveProfileData();
    // Pages refresh last, after the family hook, the profile's lighting and the save.
    RefreshPages();
}

profiles::LightInfo CUlviraUSBDevice::GetLightInfo() {
    profiles::CBasicProfiledata* profile = ProfileDocument();
    // A default LightInfo when there is no profile document.
    return profile ? profile->GetLightInfo() : profiles::LightInfo{};
}

void CUlviraUSBDevice::SetLightInfo(const profiles::LightInfo& info) {
    if (profiles::CBasicProfiledata* profile = ProfileDocument()) profile->SetLightInfo(info);
}

profiles::AudioLightInfo CUlviraUSBDevice::GetAudioLightInfo() {
    profiles::CBasicProfiledata* profile = ProfileDocument();
    return profile ? profile->GetAudioLightInfo() : profiles::AudioLightInfo{};
}

void CUlviraUSBDevice::SetAudioLightInfo(const profiles::AudioLightInfo& info) {
    if (profiles::CBasicProfiledata* profile = ProfileDocument()) profile->SetAudioLightInfo(info);
}

void CUlviraUSBDevice::SaveProfileData() {
    profiles::CBasicProfiledata* profile = ProfileDocument();
    // A failed save is only traced.
    if (profile && !profile->SaveProfile()) Trace("profile not saved");
}

void CUlviraUSBDevice::LoadLightingFile() {
    if (profiles::CBasicProfiledata* profile = ProfileDocument()) LoadLightConfigInto(*profile);
}

std::string CUlviraUSBDevice::GetProfileName() const {
    const int index = profileStore_.GetCurSelIndex();
    const auto& names = profileStore_.Names();
    // An index outside the list, such as -1, gives an empty name.
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return {};
    return names[static_cast<size_t>(index)];
}

// ---- Exchanges shared by the families ------------------------------------------------

WriteResult CUlviraUSBDevice::WriteGate() {
    // Written here only means the channel is open.
    return channel_.IsOpen() ? WriteResult::Written() : WriteResult::NotSent();
}

WriteResult CUlviraUSBDevice::SendInSession(const std::function<int()>& send) {
    ConfigSession session(channel_);
    // A session that fails to begin is returned as it is, and nothing is sent.
    if (!session.Begun().IsWritten()) return session.Begun();
    // The gate before each command; the session still ends the bracket when
    // the device went out of reach in between.
    if (const WriteResult gate = WriteGate(); !gate.IsWritten()) return gate;
    const WriteResult data = WriteResult::FromChannel(send());
    if (!data.IsWritten()) return data;
    if (const WriteResult gate = WriteGate(); !gate.IsWritten()) return gate;
    // The data result is combined with the session's finish.
    return data.AndThen(session.Finish());
}

bool CUlviraUSBDevice::RefreshInfoBlock() {
    if (!channel_.IsOpen()) return false;
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    // The block is replaced only after a successful read, so a failure keeps the last one.
    if (channel_.ReadDeviceInfo(info) != channel::kResultOk) return false;
    SetInfoBlock(info);
    return true;
}

void CUlviraUSBDevice::ReportChannelPowerStatus() {
    if (!channel_.IsOpen()) return;
    // Behind a receiver with the link down, there is no device to ask.
    if (channel_.IsWireless() && !channel_.IsLinkOnline()) return;
    PowerStatus status{};
    if (channel_.ReadPowerStatus(status, 0) != channel::kResultOk) return;
    // Byte 3 is overwritten by the host with 1 for wireless and 0 for cabled.
    status[3] = channel_.IsWireless() ? 1 : 0;
    Observer().OnPowerStatus(*this, status);
}

bool CUlviraUSBDevice::ReachableBehindReceiver() {
    return channel_.IsOpen() && channel_.IsWireless() && channel_.IsLinkOnline();
}

void CUlviraUSBDevice::LoadLightConfigInto(profiles::CBasicProfiledata& profile) const {
    const std::filesystem::path path = LightConfigPath();
    profile.SetLightConfigPath(path);
    // The path is stored even when empty; only the load is skipped.
    if (!path.empty()) profile.LoadLightConfig(path);
}

void CUlviraUSBDevice::LoadSelectedProfileInto(profiles::CBasicProfiledata& profile) {
    // The profile page is initialised before the selection is read.
    profileStore_.InitProfilePage();
    const std::filesystem::path path = profileStore_.GetProfileFilePath(profileStore_.GetCurSelIndex());
    profile.SetTemplatePath(TemplatePath());
    // With no profile file for the selection, the document keeps only the template path.
    if (!path.empty()) {
        profile.SetProfilePath(path);
        profile.LoadProfile(path);
    }
}

}  // namespace pinecrest::devices
