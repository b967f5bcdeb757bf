#pragma once
// CUlviraUSBDevice: the driver half of every device object. It owns the
// device's command channel and notification channel, its information block,
// light records and lighting settings, its profiles and data folder, and its
// worker threads (one lighting thread, one notification thread per consumer
// interface). Whatever the user should see goes to an IDeviceObserver; the
// data a page shows (key list, lighting settings, selected key, records) is
// read from here.
//
// Life cycle: construct, define (the family setters or DefineFromTables), open
// (OpenCommandInterface, then OnOpened; OpenNotificationInterface when the
// consumer interface arrives), use, removal (CloseInterfaces: the object stays
// as an offline device), destruction.
//
// Threads: every operation is meant for one owner thread (the UI thread)
// except where noted. The worker threads call the virtual hooks
// LightingStep and HandleNotification; a family whose hooks use its own
// members must stop the threads in its destructor (StopAllThreads).
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/channel/command_channel.h"
#include "core/devices/data_folders.h"
#include "core/devices/device_observer.h"
#include "core/devices/write_result.h"
#include "core/devices/light_record_store.h"
#include "core/devices/lighting/light_record.h"
#include "core/devices/notification_channel.h"
#include "core/hid/hid_backend.h"
#include "core/platform/clock.h"
#include "core/profiles/basic_profile_data.h"
#include "core/profiles/lighting_presets.h"
#include "core/profiles/profile_records.h"
#include "core/profiles/profile_store.h"

namespace pinecrest::devices {

// Family type of a device object.
enum FamilyType : int32_t {
    kFamilyBase = 0,
    kFamilyKeyboard = 1,
    kFamilyMouse = 2,
    kFamilyMousePad = 3,
    kFamilyHeadset = 7,
};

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
};

// Which page the device's function switches show.
struct FunctionPageSelection {
    int functionPage = 0;     // page of the function switch
    int keyFunctionPage = 0;  // page of the key-function switch
    bool showsKeyFunction = true;
};

class CUlviraUSBDevice {
public:
    explicit CUlviraUSBDevice(DeviceEnvironment environment);
    virtual ~CUlviraUSBDevice();
    CUlviraUSBDevice(const CUlviraUSBDevice&) = delete;
    CUlviraUSBDevice& operator=(const CUlviraUSBDevice&) = delete;

    // ---- Definition -------------------------------------------------------
    // Takes the layout, counts, kind word and family number of row
    // `familyIndex` of the detection tables. False for an index out of range.
    bool DefineFromTables(int familyIndex);
    void SetLayoutFile(std::string file) { layoutFile_ = std::move(file); }
    const std::string& LayoutFile() const { return layoutFile_; }
    void SetKeyCount(int count);
    int KeyCount() const { return keyCount_; }
    void SetLightCount(int count);
    int LightCount() const { return lights_.Count(); }
    void SetFamilyIndex(int index) { familyIndex_ = index; }
    int FamilyIndex() const { return familyIndex_; }
    void SetPowerDisplay(int flag) { powerDisplay_ = flag; }
    int PowerDisplay() const { return powerDisplay_; }
    void SetFurtherValue(int value) { furtherValue_ = value; }
    int FurtherValue() const { return furtherValue_; }
    // The kind word names the device's data folder.
    void SetKindWord(std::string word);
    const std::string& KindWord() const { return kindWord_; }
    void SetLightingFileBase(std::string base) { lightingFileBase_ = std::move(base); }
    const std::string& LightingFileBase() const { return lightingFileBase_; }
    virtual void SetFamilyNumber(int number) { familyNumber_ = number; }
    virtual int GetFamilyNumber() const { return familyNumber_; }
    void SetIdentity(DeviceIdentity identity) { identity_ = std::move(identity); }
    const DeviceIdentity& Identity() const { return identity_; }
    int FamilyType() const { return familyType_; }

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
    bool ReopenNotificationInterface(const std::string& path, int type) { return OpenNotificationInterface(path, type); }
    void CloseNotificationInterface(int type);
    bool IsNotificationOpen(int type) const;
    void StopNotificationThread(int type);

    // Removal of every interface of the device.
    void CloseInterfaces();

    // ---- Threads ----------------------------------------------------------
    // (Re)starts the lighting thread; a running one is stopped first.
    void StartLightingThread();
    void StopLightingThread();
    bool LightingThreadRunning() const { return lightingThread_.joinable(); }
    // Stops every worker thread; each stop wakes the thread's waits at once.
    void StopAllThreads();
    // Passes of the lighting loop so far (any thread).
    uint64_t LightingPassCount() const { return lightingPasses_.load(); }
    // Set by the UI while the main window is hidden: animations nobody can see
    // are not rendered (any thread).
    void SetMainWindowHidden(bool hidden) { mainWindowHidden_.store(hidden); }
    bool MainWindowHidden() const { return mainWindowHidden_.load(); }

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

    virtual void SelectKey(int index) { selectedKey_.store(index); }
    virtual void SelectKey2(int index) { selectedKey2_.store(index); }
    int SelectedKey() const { return selectedKey_.load(); }
    int SelectedKey2() const { return selectedKey2_.load(); }

    virtual FunctionPageSelection SetFunctionPage(int type);
    virtual int GetFunctionPage() const { return functionPage_; }

    // Whether the host drives the lighting; a keyboard is told so at once.
    void SetHostLighting(int flag);
    int HostLighting() const { return hostLighting_.load(); }

    // Active hardware profile the device last reported, and its second value.
    int ActiveProfile() const { return activeProfile_.load(); }
    int ActiveProfileSecond() const { return activeProfileSecond_.load(); }

    profiles::ProfileStore& Profiles() { return profileStore_; }
    const profiles::LightingNameLists& NameLists() const { return nameLists_; }

    // ---- Operations the families replace ------------------------------------
    virtual int ApplyProfileLighting() { return 0; }
    virtual void OnOpened() {}
    virtual void OnSyncRequest() {}
    // How long the UI waits after OnSyncRequested before it calls OnSyncRequest.
    virtual std::chrono::milliseconds SyncRequestDelay() const { return kSyncRequestDelay; }
    virtual void RefreshPowerStatus() {}
    virtual bool IsReachable() { return true; }
    virtual int LoadProfileToPages() { return 0; }
    virtual void RefreshPages();
    virtual void CheckMacroKeys() {}
    virtual void ReloadProfile() {}
    virtual std::vector<profiles::KeyListEntry> GetKeyList() const { return {}; }
    // Writes to the device. A family without the kind of data sends nothing.
    virtual WriteResult WriteKeyTable(int /*profile*/, const std::vector<profiles::KeyListEntry>& /*keys*/) {
        return WriteResult::NotSent();
    }
    virtual WriteResult WriteCurrentKeyTable(int /*profile*/) { return WriteResult::NotSent(); }
    virtual WriteResult WriteCurrentKeyTable2(int /*profile*/) { return WriteResult::NotSent(); }
    virtual WriteResult WriteKeyTable2(int /*profile*/, const std::vector<profiles::KeyListEntry>& /*keys*/) {
        return WriteResult::NotSent();
    }
    virtual WriteResult WriteMacros(const std::vector<int>& /*macroNumbers*/) { return WriteResult::NotSent(); }
    virtual WriteResult WriteSettings(int /*profile*/, int /*active*/) { return WriteResult::NotSent(); }
    // Reloads the macro names and the lighting mode lists of the family.
    virtual void LoadNameLists();
    virtual void LoadLightingFile() {}
    virtual std::string GetProfileName() const { return {}; }
    virtual void SaveProfileData() {}
    virtual void SetLightPageValues(int a, int b, int c) { lightPageValues_ = {a, b, c}; }
    virtual int GetLightPageValues(int index) const;
    virtual void FeedAudioLevels(std::span<const int32_t> /*levels*/) {}
    virtual void SetAudioParams(std::span<const int32_t> /*values*/) {}

protected:
    // One pass of the lighting loop; `counter` counts clock steps since the
    // last render and is reset by the family when it renders. Returns an extra
    // pause before the next pass (0: the next clock step).
    virtual std::chrono::milliseconds LightingStep(uint32_t& /*counter*/) { return {}; }
    // Whether the lighting must keep running while the main window is hidden
    // (the device itself shows what is rendered).
    virtual bool AnimatesWhileHidden() const { return false; }
    // One code from a notification thread.
    virtual void HandleNotification(uint16_t /*code*/, int /*type*/) {}

    IDeviceObserver& Observer() const;
    // The running lighting thread's stop request; read only on that thread
    // (inside LightingStep), so a wait there can end as soon as a stop is asked.
    const std::stop_token& LightingStopToken() const { return lightingStop_; }
    // Tells the observer what became of a write the user asked for, so the
    // page can show a failure (and clear it after the next success).
    WriteResult ReportWrite(WriteResult result);
    IClock& WorkerClock() const { return *environment_.workerClock; }
    void SetFamilyType(int type) { familyType_ = type; }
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
    // State of the base renderers for families that draw with them; touched
    // only by the lighting thread.
    AnimationState animation_{};
    profiles::ProfileStore profileStore_;
    profiles::LightingNameLists nameLists_;

private:
    void LightingThreadMain(std::stop_token stop);
    void NotificationThreadMain(std::stop_token stop, NotificationLink link, int type);
    std::jthread& NotificationThread(int type) { return type == kNotificationWireless ? wirelessThread_ : cabledThread_; }

    int familyType_ = kFamilyBase;
    std::string layoutFile_;
    int keyCount_ = 0;
    int familyIndex_ = -1;
    int familyNumber_ = 0;
    int powerDisplay_ = 0;
    int furtherValue_ = 0;
    std::string kindWord_;
    std::string lightingFileBase_;
    DeviceIdentity identity_;
    std::atomic<IDeviceObserver*> observer_{nullptr};

    mutable std::mutex infoMutex_;
    std::array<uint8_t, channel::kDeviceInfoSize> info_{};

    mutable std::mutex settingsMutex_;
    LightingSettings settings_{};

    std::atomic<int> selectedKey_{kNoKeySelected};
    std::atomic<int> selectedKey2_{kNoKeySelected};
    int functionPage_ = 1;
    std::atomic<int> hostLighting_{1};
    std::atomic<int> activeProfile_{0};
    std::atomic<int> activeProfileSecond_{0};
    std::array<int, 3> lightPageValues_{};

    std::atomic<bool> mainWindowHidden_{false};
    std::atomic<uint64_t> lightingPasses_{0};

    std::stop_token lightingStop_;  // written by the lighting thread as it starts

    // Declared last: destroyed (joined) before everything they use.
    std::jthread lightingThread_;
    std::jthread cabledThread_;
    std::jthread wirelessThread_;
};

}  // namespace pinecrest::devices
