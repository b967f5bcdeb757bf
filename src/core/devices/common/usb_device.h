#pragma once
// CUlviraUSBDevice: the driver half of every device object. It owns the
// device's command channel and notification channel, its information block,
// light records and lighting settings, its profiles and data folder, and its
// threads (one worker for the exchanges pages ask for, one lighting thread,
// one notification thread per consumer interface). Whatever the user should
// see goes to an IDeviceObserver; the data a page shows (lighting settings,
// selected key, records) is read from here, and what only some families can
// do is reached through capabilities (GetKeyAssignments(), GetMouseSettings(),
// ...; see capabilities.h) that are null on a device without them.
//
// Life cycle: construct (the family defines the object from its traits),
// open (OpenCommandInterface, then OnOpened; OpenNotificationInterface when
// the consumer interface arrives), use, removal (CloseInterfaces: queued work
// is dropped and the object stays as an offline device), destruction.
//
// Threads: the operations that exchange packets with the device may wait on
// it for seconds (a receiver whose device is out of reach), so the UI posts
// them to Worker() rather than calling them itself; everything else is meant
// for one owner thread (the UI thread) except where noted. The lighting and
// notification threads call the virtual hooks LightingStep and
// HandleNotification; a family whose hooks use its own members must stop the
// threads in its destructor (StopAllThreads).
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/channel/command_channel.h"
#include "core/devices/common/capabilities.h"
#include "core/devices/common/clock_steps.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/common/device_observer.h"
#include "core/devices/common/device_worker.h"
#include "core/devices/common/family_traits.h"
#include "core/devices/common/write_result.h"
#include "core/devices/common/light_record_store.h"
#include "core/devices/lighting/light_record.h"
#include "core/devices/common/notification_channel.h"
#include "core/hid/hid_backend.h"
#include "core/platform/clock.h"
#include "core/profiles/basic_profile_data.h"
#include "core/profiles/lighting_presets.h"
#include "core/profiles/profile_records.h"
#include "core/profiles/profile_store.h"

namespace pinecrest::devices {

// Notification interface types: the cabled form and the form behind a receiver.
inline constexpr int kNotificationCabled = 1;
inline constexpr int kNotificationWireless = 9;

inline constexpr int kNoKeySelected = -1;

// The interface that created the device object.
struct DeviceIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t type = 0;  // detection type code (1, 9, 2, 6, 3, 7)
    uint32_t interfaceNumber = 0;
    uint32_t collectionNumber = 0;
    std::string path;
};

// What a device works with besides the hardware; tests replace all of it.
struct DeviceEnvironment {
    std::shared_ptr<hid::IHidBackend> backend;
    // Time of the worker threads (lighting steps, retry pauses).
    IClock* workerClock = &SteadyClock::Instance();
    // Time of the command channel (exchange time-outs, settle pauses).
    IClock* channelClock = &SteadyClock::Instance();
    DataRoots roots = DataRoots::ForCurrentUser();
    // Hands the completions of the device worker's operations to the thread
    // that posted them (the UI gives one that queues onto its own thread);
    // empty: completions run on the worker.
    DeviceWorker::CompletionPoster completionPoster;
};

// Which page the device's function switches show.
struct FunctionPageSelection {
    int functionPage = 0;     // page of the function switch
    int keyFunctionPage = 0;  // page of the key-function switch
    bool showsKeyFunction = true;
};

class KeyTable;

// What one pass of the lighting loop asks of it before the next pass.
struct LightingPause {
    LightingPause() = default;
    // A plain pause first (a colour stream that failed backs off).
    LightingPause(std::chrono::milliseconds plain) : pause(plain) {}
    // The next pass at the start of the clock step `ahead` steps on (1: the
    // next step), unless WakeLightingThread brings it forward to the next
    // step. kUntilWoken: nothing is due until something changes.
    static LightingPause Steps(uint32_t ahead) {
        LightingPause p;
        p.steps = ahead;
        return p;
    }
    static constexpr uint32_t kUntilWoken = UINT32_MAX;

    std::chrono::milliseconds pause{};
    uint32_t steps = 1;
};

class CUlviraUSBDevice : public Lighting {
public:
    // Defines the object from `family`'s traits: counts, kind word (its data
    // folder), family number.
    CUlviraUSBDevice(DeviceEnvironment environment, Family family);
    virtual ~CUlviraUSBDevice();
    CUlviraUSBDevice(const CUlviraUSBDevice&) = delete;
    CUlviraUSBDevice& operator=(const CUlviraUSBDevice&) = delete;

    // ---- Definition -------------------------------------------------------
    Family GetFamily() const { return traits_.family; }
    const FamilyTraits& Traits() const { return traits_; }
    void SetKeyCount(int count);
    int KeyCount() const { return keyCount_; }
    void SetLightCount(int count);
    int LightCount() const { return lights_.Count(); }
    // The kind word names the device's data folder.
    const std::string& KindWord() const { return kindWord_; }
    int FamilyNumber() const { return traits_.familyNumber; }
    void SetIdentity(DeviceIdentity identity) { identity_ = std::move(identity); }
    const DeviceIdentity& Identity() const { return identity_; }

    // ---- Capabilities ---------------------------------------------------------
    // Null when the device has no such capability.
    virtual KeyAssignments* GetKeyAssignments() { return nullptr; }
    virtual KeyboardSystemSettings* GetKeyboardSystemSettings() { return nullptr; }
    virtual MouseSettings* GetMouseSettings() { return nullptr; }
    virtual AudioLighting* GetAudioLighting() { return nullptr; }
    virtual HeadsetAudio* GetHeadsetAudio() { return nullptr; }
    virtual Recoil* GetRecoil() { return nullptr; }
    virtual CableReceiverForms* GetCableReceiverForms() { return nullptr; }
    // Every family with a profile document.
    Lighting* GetLighting() { return ProfileDocument() ? this : nullptr; }
    virtual CustomKeyLighting* GetCustomKeyLighting() { return nullptr; }

    // ---- Lighting (of the profile document) ---------------------------------
    profiles::LightInfo GetLightInfo() override;
    void SetLightInfo(const profiles::LightInfo& info) override;
    profiles::AudioLightInfo GetAudioLightInfo() override;
    void SetAudioLightInfo(const profiles::AudioLightInfo& info) override;

    // Synchronised lighting: while set, the lighting-sync thread renders this
    // device's light records and the device's own lighting thread leaves them
    // alone (any thread).
    void SetLightSync(bool on) {
        lightSync_.store(on);
        WakeLightingThread();
    }
    bool LightSync() const { return lightSync_.load(); }

    // ---- Worker -------------------------------------------------------------
    // The one thread that runs this device's exchanges for its pages, in the
    // order they were posted. CloseInterfaces drops what is queued and waits
    // (briefly: the closed interfaces end its waits) for the running one.
    //
    //     device.Worker().Post(
    //         [&device](std::stop_token) { return device.WriteSettings(0, 0).Code(); },
    //         [page](devices::OperationOutcome o) { page->SetBusy(false); ... });  // on the UI thread
    //
    // An operation runs on the worker: it may call the device's exchanges
    // (OnOpened, OnSyncRequest, WriteSettings, a capability's writes,
    // IsReachable, RefreshPowerStatus) but must not touch widgets; its
    // completion does that on the poster's thread. Those exchanges also load
    // and save the profile document, which has no lock of its own: a page
    // shows it is busy and leaves the document alone until the completion.
    DeviceWorker& Worker() { return worker_; }

    // Not owned; may be null. Set before the threads start.
    void SetObserver(IDeviceObserver* observer) { observer_.store(observer); }

    // ---- Files ------------------------------------------------------------
    // The user data folder of the family (created when missing; empty when it
    // cannot be made) and the installed default data.
    std::filesystem::path DataFolder() const;
    const std::filesystem::path& DefaultDataFolder() const { return environment_.roots.defaultDataRoot; }
    // DefaultData / kind word + ".Json".
    std::filesystem::path TemplatePath() const;
    // The device's light configuration file in its data folder.
    std::filesystem::path LightConfigPath() const;

    // ---- Interfaces --------------------------------------------------------
    channel::CCommandChannel& Channel() { return channel_; }
    const channel::CCommandChannel& Channel() const { return channel_; }
    // Opens the vendor interface, marks the channel open and sets the
    // connection type (wireless: chunk 24). Then call OnOpened.
    bool OpenCommandInterface(const std::string& path, bool wireless);
    // Removal: the channel is closed; the object stays as an offline device.
    void CloseCommandInterface();

    // `type` is kNotificationCabled or kNotificationWireless. Open starts the
    // notification thread of that type; an interface of that type that is
    // already open is closed first.
    bool OpenNotificationInterface(const std::string& path, int type);
    void CloseNotificationInterface(int type);
    bool IsNotificationOpen(int type) const;
    void StopNotificationThread(int type);

    // Removal of every interface of the device: queued worker operations are
    // cancelled, the interfaces closed (which wakes any exchange waiting on
    // them) and the running operation waited for. From inside a worker
    // operation the wait is left out (it would wait on itself).
    void CloseInterfaces();

    // ---- Threads ----------------------------------------------------------
    // (Re)starts the lighting thread; a running one is stopped first.
    void StartLightingThread();
    void StopLightingThread();
    bool LightingThreadRunning() const { return lightingThread_.joinable(); }
    // Stops the lighting and notification threads (each stop wakes the
    // thread's waits at once) and drops the worker's queued operations.
    void StopAllThreads();
    // Passes of the lighting loop so far (any thread).
    uint64_t LightingPassCount() const { return lightingPasses_.load(); }
    // When the lighting thread means to run its next pass: TimePoint::max()
    // while it waits for an event, TimePoint::min() while a wake it has not
    // taken yet is pending (any thread; lets a test with a manual clock know
    // whether moving the clock makes the thread run).
    IClock::TimePoint NextLightingPass() const { return IClock::TimePoint(IClock::Duration(nextPass_.load())); }
    // Set by the UI while the main window is hidden: animations nobody can see
    // are not rendered (any thread).
    void SetMainWindowHidden(bool hidden) {
        mainWindowHidden_.store(hidden);
        WakeLightingThread();
    }
    // Ends a wait of the lighting thread that blocks until something it
    // depends on changes (hidden window, synchronised lighting, settings).
    void WakeLightingThread();
    bool MainWindowHidden() const { return mainWindowHidden_.load(); }
    // Set by the UI while this device's picture is on screen (it is the
    // selected device); another device's animation is not rendered either,
    // unless the device itself needs the frames (any thread).
    void SetPictureShown(bool shown) {
        pictureShown_.store(shown);
        WakeLightingThread();
    }
    bool PictureShown() const { return pictureShown_.load(); }

    // ---- State --------------------------------------------------------------
    std::array<uint8_t, channel::kDeviceInfoSize> InfoBlock() const;

    LightRecordStore& Lights() { return lights_; }
    const LightRecordStore& Lights() const { return lights_; }
    // Index, first four bytes (red, green, blue, brightness), last four (lit,
    // effect state). Ignored / zero out of range.
    void SetLightRecord(int index, uint32_t first, uint32_t last);
    LightRecord GetLightRecord(int index) const { return lights_.Get(index); }

    LightingSettings GetLightingSettings() const;
    virtual void SetLightingSettings(const LightingSettings& settings);

    void SelectKey(int index) { selectedKey_.store(index); }
    int SelectedKey() const { return selectedKey_.load(); }

    FunctionPageSelection SetFunctionPage(int type);
    int GetFunctionPage() const { return functionPage_; }

    // Whether the host drives the lighting; a keyboard is told so at once.
    void SetHostLighting(int flag);
    int HostLighting() const { return hostLighting_.load(); }

    // Active hardware profile the device last reported, and its second value.
    int ActiveProfile() const { return activeProfile_.load(); }
    int ActiveProfileSecond() const { return activeProfileSecond_.load(); }

    profiles::ProfileStore& Profiles() { return profileStore_; }
    const profiles::LightingNameLists& NameLists() const { return nameLists_; }

    // ---- Operations the families replace ------------------------------------
    // Exchanges with the device (see Worker()).
    virtual void OnOpened() {}
    virtual void OnSyncRequest() {}
    virtual void RefreshPowerStatus() {}
    // Whether a device behind a receiver answers; true for one on a cable.
    virtual bool IsReachable() { return true; }
    virtual WriteResult WriteSettings(int /*profile*/, int /*active*/) { return WriteResult::NotSent(); }
    // Loads the profile the profile page selected and sends it to the device
    // (what that takes differs by family: the settings, or macros, key table
    // and settings). The first failure, or Written.
    virtual WriteResult SwitchToSelectedProfile();

    // How long the UI waits after OnSyncRequested before it calls OnSyncRequest.
    std::chrono::milliseconds SyncRequestDelay() const { return traits_.syncDelay; }

    // The profile document.
    virtual int LoadProfileToPages() { return 0; }
    virtual int ApplyProfileLighting() { return 0; }
    virtual void RefreshPages();
    // Replaces the selected profile's content by the family's template, saves
    // it and shows it.
    void ReloadProfile();
    virtual void SaveProfileData();
    virtual void LoadLightingFile();
    virtual std::string GetProfileName() const;
    // Reloads the macro names and the lighting mode lists of the family.
    void LoadNameLists();

protected:
    friend class KeyTable;

    // The family's profile document; null for a device without one.
    virtual profiles::CBasicProfiledata* ProfileDocument() { return nullptr; }
    // After ReloadProfile loaded the template: the family takes what it keeps
    // apart from the document (key lists, the active DPI stage).
    virtual void OnProfileReloaded() {}

    // Written while something may be sent to the device: the channel is open
    // (and, for a device behind a receiver that checks it, the device is in
    // reach); otherwise what stops the write (NotSent, OutOfReach).
    virtual WriteResult WriteGate();
    // BeginConfig, `send` (one channel command), EndConfig, with the write
    // gate before and after the command; the bracket is always closed.
    WriteResult SendInSession(const std::function<int()>& send);
    // Reads the information block anew (when open).
    bool RefreshInfoBlock();
    // The power status read over the command channel, as keyboard and mouse
    // report it (byte 3 set behind a receiver); nothing when out of reach.
    void ReportChannelPowerStatus();
    // Open behind a receiver whose device answers.
    bool ReachableBehindReceiver();

    // One pass of the lighting loop; `counter` counts clock steps since the
    // last render and is reset by the family when it renders. Returns when the
    // next pass is due (by default the next clock step): a family whose frames
    // stand still for a while sleeps through the steps that would change
    // nothing.
    virtual LightingPause LightingStep(uint32_t& /*counter*/) { return {}; }
    // For LightingStep: clock steps from the current pass's step to the first
    // step that starts at or after `t` (at least 1). Lighting thread only.
    uint32_t LightingStepsUntil(IClock::TimePoint t) const { return lightingSteps_.StepsUntil(t); }
    // Whether the lighting must keep running while the main window is hidden
    // (the device itself shows what is rendered).
    virtual bool AnimatesWhileHidden() const { return false; }
    // One code from a notification thread.
    virtual void HandleNotification(uint16_t /*code*/, int /*type*/) {}

    // For the families' destructors (and the base's): closes the interfaces,
    // stops every thread and ends the worker, so nothing runs on the object
    // while its members go.
    void ShutDown();

    IDeviceObserver& Observer() const;
    // The running lighting thread's stop request; read only on that thread
    // (inside LightingStep), so a wait there can end as soon as a stop is asked.
    const std::stop_token& LightingStopToken() const { return lightingStop_; }
    // Tells the observer what became of a write the user asked for, so the
    // page can show a failure (and clear it after the next success).
    WriteResult ReportWrite(WriteResult result);
    IClock& WorkerClock() const { return *environment_.workerClock; }
    void SetInfoBlock(const std::array<uint8_t, channel::kDeviceInfoSize>& block);
    void SetActiveProfile(int profile, int second);
    // Points `profile` at the device's light configuration and reads it.
    void LoadLightConfigInto(profiles::CBasicProfiledata& profile) const;
    // Makes sure the profile list exists, then loads the selected profile
    // (template fallback included) into `profile`.
    void LoadSelectedProfileInto(profiles::CBasicProfiledata& profile);

    DeviceEnvironment environment_;
    channel::CCommandChannel channel_;
    NotificationChannel notifications_;
    LightRecordStore lights_;
    profiles::ProfileStore profileStore_;
    profiles::LightingNameLists nameLists_;

private:
    void LightingThreadMain(std::stop_token stop);
    // Blocks until WakeLightingThread or the thread's stop.
    void WaitForLightingWake(std::stop_token stop);
    // Announces the next pass at `at` and takes a pending wake: the pass
    // that announces has read the state the wake was about, unless `waker`
    // (a long sleep) is given, in which case the pass is brought forward to
    // the first step after the wake. Returns the time announced.
    IClock::TimePoint AnnounceNextPass(IClock::TimePoint at, std::stop_source* waker);
    // Sleeps until `at` or until WakeLightingThread, which brings the next
    // pass forward to the start of the next clock step.
    void SleepUntilPassOrWake(std::stop_token stop, IClock::TimePoint at);
    void NotificationThreadMain(std::stop_token stop, NotificationLink link, int type);
    std::jthread& NotificationThread(int type) { return type == kNotificationWireless ? wirelessThread_ : cabledThread_; }

    const FamilyTraits& traits_;
    int keyCount_ = 0;
    std::string kindWord_;
    DeviceIdentity identity_;
    std::atomic<IDeviceObserver*> observer_{nullptr};

    mutable std::mutex infoMutex_;
    std::array<uint8_t, channel::kDeviceInfoSize> info_{};

    mutable std::mutex settingsMutex_;
    LightingSettings settings_{};

    std::atomic<int> selectedKey_{kNoKeySelected};
    int functionPage_ = 1;
    std::atomic<int> hostLighting_{1};
    std::atomic<int> activeProfile_{0};
    std::atomic<int> activeProfileSecond_{0};

    std::atomic<bool> mainWindowHidden_{false};
    std::atomic<bool> pictureShown_{true};
    std::atomic<bool> lightSync_{false};
    std::atomic<uint64_t> lightingPasses_{0};

    std::stop_token lightingStop_;  // written by the lighting thread as it starts
    ClockStepCounter lightingSteps_{IClock::TimePoint{}};  // lighting thread only
    std::atomic<IClock::Duration::rep> nextPass_{IClock::TimePoint::max().time_since_epoch().count()};

    // The lighting thread's event wait: a wake while it is not waiting is
    // kept for its next wait, so none is lost.
    std::mutex lightingWakeMutex_;
    std::stop_source* lightingWake_ = nullptr;
    bool lightingWakePending_ = false;
    IClock::TimePoint lightingWakeTime_{};  // of the first wake pending
    std::stop_source lightingWakeSource_;  // the long sleeps' waker; lighting thread only

    // Declared last: destroyed (joined) before everything they use.
    DeviceWorker worker_;
    std::jthread lightingThread_;
    std::jthread cabledThread_;
    std::jthread wirelessThread_;
};

}  // namespace pinecrest::devices
