// The headset's voice and voice-changer pages from the real device layout on
// the simulated headset: the controls' own notifications go through the
// routes, and the audio backend behind the binding is either the stand-in
// vendor library (everything available) or a sound card (microphone and
// monitoring only, the rest greyed out with its reason).
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <map>

#include "core/audio/alsa/audio_backend_choice.h"
#include "core/audio/audio_library_path.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/headset/headset_device.h"
#include "routes_fixture.h"
#include "sim/audio_stub/audio_stub_hooks.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/page_refresh.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/headset_audio/headset_audio_controls.h"
#include "ui/pages/headset_audio/routes/routes_headset_audio.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui::test {
namespace {

namespace hc = headset_audio_controls;
namespace stub = sim::audio_stub;
using audio::alsa::MixerRole;

// Hands its controls' notifications to the routes, as the main window does.
class RouterWindow : public CWindowBase {
public:
    // An empty path: this window is never built from a skin file and exists only to receive
    // notifications and pass them on.
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("HeadsetRouterWindow"); }
    // Set by the fixture's SetUp to dispatch into the page router; while it is empty, Notify drops
    // every notification.
    std::function<void(TNotifyUI&)> forward;

protected:
    // Every notification raised by the page's controls arrives here and is handed to forward
    // unchanged, so the routes see the same messages the main window would give them.
    void Notify(TNotifyUI& msg) override {
        if (forward) forward(msg);
    }
};

// A sound card with a capture switch and level, a sidetone level but no
// sidetone switch, counting what is written to it.
struct FakeCard {
    // Only the capture role has a switch, so a sidetone switch is absent; the sound-card test
    // expects the monitoring option to be disabled for that reason.
    std::map<MixerRole, bool> switches{{MixerRole::Capture, true}};
    // Levels run from 0 to 1 and show on the sliders as hundredths: capture 0.5 reads as 50 and
    // sidetone 0.2 as 20.
    std::map<MixerRole, float> levels{{MixerRole::Capture, 0.5f}, {MixerRole::Sidetone, 0.2f}};
    // Counts successful SetLevel calls per role, so the drag test can show that fewer writes
    // reached the card than moves were made.
    std::map<MixerRole, int> levelWrites;
};

// Mixer controls that read and write a FakeCard held by reference, so every change the page makes
// is visible in the fixture's card. Each query checks the role's presence first, so an absent role
// gives nullopt or false rather than a new map entry.
class FakeMixer final : public audio::alsa::IMixerControls {
public:
    explicit FakeMixer(FakeCard& card) : card_(card) {}
    bool HasSwitch(MixerRole r) const override { return card_.switches.count(r) != 0; }
    bool HasLevel(MixerRole r) const override { return card_.levels.count(r) != 0; }
    std::optional<bool> SwitchOn(MixerRole r) override {
        if (!HasSwitch(r)) return std::nullopt;
        // Reached only after HasSwitch found the key, so operator[] never inserts a default entry
        // here.
        return card_.switches[r];
    }
    bool SetSwitch(MixerRole r, bool on) override {
        if (!HasSwitch(r)) return false;
        card_.switches[r] = on;
        return true;
    }
    std::optional<float> Level(MixerRole r) override {
        if (!HasLevel(r)) return std::nullopt;
        return card_.levels[r];
    }
    bool SetLevel(MixerRole r, float level) override {
        if (!HasLevel(r)) return false;
        // Counted only after the presence check, so a write to a role without a level is neither
        // counted nor stored.
        ++card_.levelWrites[r];
        card_.levels[r] = level;
        return true;
    }
    int CardIndex() const override { return 1; }

private:
    FakeCard& card_;
};

// A library loader that always fails and fills in its error text, so in the Card and None cases
// the vendor library is never loaded.
class NoLibrary : public audio::ISharedLibraryLoader {
public:
    std::unique_ptr<audio::ISharedLibrary> Load(const std::filesystem::path&, std::string& error) override {
        error = "no vendor library here";
        return nullptr;
    }
};

// Vendor loads the stub vendor library through the system loader, Card gives a FakeMixer over the
// fixture's card, and None gives no mixer at all.
enum class Backend { Vendor, Card, None };

class HeadsetAudioPages : public UiTest {
protected:
    // The bus and the plugged headset come first because Make opens the headset's command path.
    // The forward lambda reads device and page only at dispatch time, so it passes nulls for them
    // until Make has run.
    void SetUp() override {
        UiTest::SetUp();
        bus = std::make_shared<sim::SimHidBus>();
        headsetId = bus->Plug(sim::SimDeviceKind::Headset);
        host = std::make_unique<FakeRouteHost>(&window);
        RegisterHeadsetAudioRoutes(router);
        window.forward = [this](TNotifyUI& msg) { router.Dispatch(msg, *host, device.get(), page.get()); };
    }
    // The page goes before the device and the device before the binding, which reverses Make's
    // order; the device is built over *binding and the page over *device.
    void TearDown() override {
        page.reset();
        device.reset();
        binding.reset();
        UiTest::TearDown();
    }

    // Builds the whole chain for one test: the audio binding for the chosen backend, the simulated
    // headset device over it, its opened command interface and a device page showing the profile.
    // Each test calls it exactly once, first.
    void Make(Backend backend) {
        const std::filesystem::path vendorPath = audio::ExecutableFolder() / audio::AudioLibraryRelativePath();
        switch (backend) {
            case Backend::Vendor:
                // The binding opens the stub library at vendorPath itself. ResetStub then loads
                // the same path again to reach the stub's own hooks.
                binding = std::make_unique<audio::AudioBinding>(audio::SystemLibraryLoader(), vendorPath);
                ResetStub();
                break;
            case Backend::Card:
            case Backend::None:
                loader = std::make_unique<audio::alsa::BackendChoosingLoader>(
                    noLibrary, [this, backend](std::string&) -> std::unique_ptr<audio::alsa::IMixerControls> {
                        if (backend == Backend::None) return nullptr;
                        return std::make_unique<FakeMixer>(card);
                    });
                binding = std::make_unique<audio::AudioBinding>(*loader, vendorPath);
                break;
        }
        devices::DeviceEnvironment env;
        env.backend = bus;
        env.roots = devices::DataRoots{std::filesystem::path(UserDataDir().toStdString()),
                                       devices::ProgramFolder() / devices::kDefaultDataFolderName};
        device = std::make_unique<devices::CUlviraHS6533Device>(env, *binding);
        device->GetHeadsetAudio()->BindControls();
        ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(headsetId), false));
        device->OnOpened();
        page = CreateDevicePage(*device, window);
        ASSERT_NE(page, nullptr);
        BindNotifications(page.get());
        ShowProfileOnPage(*page);
    }
    void ResetStub() {
        std::string error;
        // A second handle to the stub vendor library, kept in hooks so the symbols looked up below
        // stay usable for the rest of the test.
        hooks = audio::SystemLibraryLoader().Load(audio::ExecutableFolder() / audio::AudioLibraryRelativePath(), error);
        ASSERT_TRUE(hooks) << error;
        // Calls the stub's reset entry with 0 before anything is checked, so its driver values
        // start in a known state. It then keeps the text reader that Driver needs.
        reinterpret_cast<stub::ResetFn>(hooks->Symbol(stub::kResetName))(0);
        stubText = reinterpret_cast<stub::TextFn>(hooks->Symbol(stub::kTextName));
    }
    std::string Driver(int32_t endpoint, const wchar_t* name) {
        char out[64] = {};
        return stubText(endpoint, name, out, sizeof out) == 0 ? std::string(out) : std::string("<none>");
    }

    template <class T>
    T* Find(const QString& name) {
        // qobject_cast gives null when the name is missing or the control has another type, and
        // the tests dereference the result directly.
        return qobject_cast<T*>(page->FindSubControl(name));
    }
    template <class T>
    T* Find(const char* name) {
        return Find<T>(QLatin1String(name));
    }
    // Numbered controls are named by prefix plus number, so Option(hc::kEqOption, 13) finds the
    // control named that prefix followed by "13".
    QAbstractButton* Option(const char* prefix, int n) {
        return Find<QAbstractButton>(QLatin1String(prefix) + QString::number(n));
    }
    QAbstractSlider* Band(int n) { return Find<QAbstractSlider>(QLatin1String(hc::kBandSlider) + QString::number(n)); }
    // Reads every band slider from index 0 upward; with built-in preset 1 this gives the ten gains
    // 7, 11, 2, -3, -1, 4, 9, 12, 9, 5.
    std::vector<int> Bands() {
        std::vector<int> v;
        for (int i = 0; i < hc::kBandSliders; ++i) v.push_back(Band(i)->value());
        return v;
    }
    // Types the name and then clicks save, in that order, as a user would, so the save route reads
    // the text field.
    void SavePreset(const QString& name) {
        Find<QLineEdit>(hc::kPresetName)->setText(name);
        Find<QAbstractButton>(hc::kSavePreset)->click();
    }
    QStringList Presets() {
        QStringList names;
        auto* combo = Find<QComboBox>(hc::kPresetList);
        for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
        return names;
    }
    // Turns the page into a parentless top-level widget with the skin's style sheet and a dark
    // background, sized like the main window's page area, then grabs it. The page stays detached
    // afterwards, so tests take screenshots last.
    void Screenshot(int functionPage, const QString& name) {
        page->SetFunctionPage(functionPage);
        page->setParent(nullptr);
        page->setStyleSheet(Skin::Instance().StyleSheet(96));
        // Needed so a plain widget paints the background-color that the style sheet gives
        // #device_page.
        page->setAttribute(Qt::WA_StyledBackground);
        page->setStyleSheet(page->styleSheet() + QStringLiteral("\n#device_page { background-color: #111318; }"));
        page->resize(760, 560);  // the page area of the main window
        page->show();
        ProcessEvents(50);
        EXPECT_TRUE(page->grab().toImage().save(QDir(ScreenshotDir()).filePath(name + QStringLiteral(".png"))));
    }

    std::shared_ptr<sim::SimHidBus> bus;
    sim::SimDeviceId headsetId = sim::kNoSimDevice;
    RouterWindow window;
    std::unique_ptr<FakeRouteHost> host;
    PageRouter router;
    NoLibrary noLibrary;
    // Declared before loader and binding, so it outlives the FakeMixer that holds a reference to
    // it.
    FakeCard card;
    std::unique_ptr<audio::alsa::BackendChoosingLoader> loader;
    std::unique_ptr<audio::AudioBinding> binding;
    std::unique_ptr<audio::ISharedLibrary> hooks;
    stub::TextFn stubText = nullptr;
    std::unique_ptr<devices::CUlviraHS6533Device> device;
    std::unique_ptr<CDevicePageUI> page;
};

TEST_F(HeadsetAudioPages, PresetsBandMovesAndUserPresetsThroughThePage) {
    Make(Backend::Vendor);
    Option(hc::kEqOption, 1)->click();
    // Driver slider names count from 1, so EQ_Slider10 holds Band(9), the last gain, 5.
    EXPECT_EQ(Bands(), (std::vector<int>{7, 11, 2, -3, -1, 4, 9, 12, 9, 5}));
    EXPECT_EQ(Driver(stub::kPlaybackId, L"EQ_Slider10"), "5");
    EXPECT_EQ(device->AudioSettings().EqType, 1);
    EXPECT_FALSE(Find<QWidget>(hc::kUserPresetLayout)->isEnabled());

    // A band moved under a built-in preset: the user presets' option, no
    // preset selected, only that band written.
    Band(3)->setValue(6);
    // Option 13 is the user presets' option; a band moved under a built-in preset switches to it.
    EXPECT_TRUE(Option(hc::kEqOption, 13)->isChecked());
    EXPECT_FALSE(Option(hc::kEqOption, 1)->isChecked());
    EXPECT_TRUE(Find<QWidget>(hc::kUserPresetLayout)->isEnabled());
    // Band(3) is EQ_Slider4, now 6, while its neighbour EQ_Slider3 (Band(2)) keeps the preset's 2.
    EXPECT_EQ(Driver(stub::kPlaybackId, L"EQ_Slider4"), "6");
    EXPECT_EQ(Driver(stub::kPlaybackId, L"EQ_Slider3"), "2");
    EXPECT_EQ(device->Profile().GetEqBands(1)[3], -3) << "the profile keeps the preset";

    SavePreset(QStringLiteral("Bright"));
    SavePreset(QStringLiteral("Dark"));
    EXPECT_EQ(Presets(), (QStringList{QStringLiteral("Bright"), QStringLiteral("Dark")}));
    // After two saves the newest, Dark at index 1, is selected and the name field is cleared.
    EXPECT_EQ(Find<QComboBox>(hc::kPresetList)->currentIndex(), 1);
    EXPECT_TRUE(Find<QLineEdit>(hc::kPresetName)->text().isEmpty());
    EXPECT_TRUE(host->notices.isEmpty());
    // The duplicate check ignores case: "bRIGHT" matches Bright, so a notice is raised and the
    // list keeps two entries.
    SavePreset(QStringLiteral("bRIGHT"));
    EXPECT_EQ(host->notices, QStringList{QLatin1String(hc::kDuplicateNameText)});
    EXPECT_EQ(Presets().size(), 2);
    EXPECT_EQ(device->UserPresetNames(), (std::vector<std::string>{"Bright", "Dark"}));

    // Choosing the first preset in the list applies its gains.
    Option(hc::kEqOption, 2)->click();
    Option(hc::kEqOption, 13)->click();
    auto* combo = Find<QComboBox>(hc::kPresetList);
    combo->setCurrentIndex(0);
    // The routes act on the itemselect notification; Bright was saved while Band(3) stood at 6.
    EmitNotify(combo, "itemselect", 0);
    EXPECT_EQ(Band(3)->value(), 6);
    EXPECT_EQ(Driver(stub::kPlaybackId, L"EQ_Slider4"), "6");

    // Two deletes empty the list, and the page falls back to built-in preset 1 with its gains.
    Find<QAbstractButton>(hc::kDeletePreset)->click();
    Find<QAbstractButton>(hc::kDeletePreset)->click();
    EXPECT_TRUE(Presets().isEmpty());
    EXPECT_TRUE(Option(hc::kEqOption, 1)->isChecked());
    EXPECT_FALSE(Find<QWidget>(hc::kUserPresetLayout)->isEnabled());
    EXPECT_EQ(Bands(), (std::vector<int>{7, 11, 2, -3, -1, 4, 9, 12, 9, 5}));
    EXPECT_TRUE(device->UserPresetNames().empty());
}

TEST_F(HeadsetAudioPages, MicrophoneMonitoringAndVoiceChangerReachTheDriverAndTheProfile) {
    Make(Backend::Vendor);
    auto* mic = Find<QAbstractButton>(hc::kMicOption);
    const bool wasOn = mic->isChecked();
    mic->click();
    EXPECT_EQ(mic->isChecked(), !wasOn);
    // Worked case: if the microphone was on, the click mutes it, so MuteControl reads "1" and
    // MicInSelect becomes 0.
    EXPECT_EQ(Driver(stub::kRecordingId, L"MuteControl"), wasOn ? "1" : "0");
    EXPECT_EQ(device->AudioSettings().MicInSelect, wasOn ? 0 : 1);

    Find<QAbstractSlider>(hc::kMicSlider)->setValue(37);
    Find<QAbstractSlider>(hc::kMonitorSlider)->setValue(64);
    // Reads the state back from the driver first, so the settings below reflect what the driver
    // holds.
    device->ReadAudioState();
    EXPECT_EQ(device->AudioSettings().MicInValue, 37);
    EXPECT_EQ(device->AudioSettings().MicMonitorValue, 64);
    EXPECT_EQ(device->Profile().GetHeadsetSettings().MicMonitorValue, 64);

    auto* magic = Find<QAbstractButton>(hc::kMagicEnable);
    // Makes sure the changer starts off, so the next click is a real switch-on.
    if (magic->isChecked()) magic->click();
    EXPECT_FALSE(Find<QWidget>(hc::kMagicOptionLayout)->isEnabled());
    magic->click();
    EXPECT_TRUE(Find<QWidget>(hc::kMagicOptionLayout)->isEnabled());
    EXPECT_EQ(Driver(stub::kRecordingId, L"Enable_MAGICVOICE"), "1");
    EXPECT_EQ(Driver(stub::kRecordingId, L"Enable_MICECHO"), "0");
    Option(hc::kMagicOption, 3)->click();
    // The driver's selection is one less than the option number, 2 for option 3, while the profile
    // keeps 3.
    EXPECT_EQ(Driver(stub::kRecordingId, L"MagicVoice_Selection"), "2");
    EXPECT_EQ(device->Profile().GetHeadsetSettings().MagicType, 3);
    EXPECT_FALSE(Option(hc::kMagicOption, 1)->isChecked());

    // What the profile holds comes back on a new page for the same headset.
    page.reset();
    page = CreateDevicePage(*device, window);
    BindNotifications(page.get());
    ShowProfileOnPage(*page);
    EXPECT_TRUE(Option(hc::kMagicOption, 3)->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(hc::kMagicEnable)->isChecked());
    EXPECT_EQ(Find<QAbstractSlider>(hc::kMicSlider)->value(), 37);
    Screenshot(6, QStringLiteral("headset_voice_page"));
}

TEST_F(HeadsetAudioPages, OnASoundCardTheEqualiserAndVoiceChangerAreGreyedOutWithTheirReason) {
    Make(Backend::Card);
    EXPECT_EQ(binding->Backend(), audio::AudioBackendKind::SoundCard);
    EXPECT_FALSE(Find<QWidget>(hc::kEqualiserCard)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(hc::kMagicEnable)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(hc::kMagicOptionLayout)->isEnabled());
    auto* voiceReason = Find<QLabel>(hc::kVoiceReason);
    auto* magicReason = Find<QLabel>(hc::kMagicReason);
    EXPECT_FALSE(voiceReason->isHidden());
    EXPECT_FALSE(magicReason->isHidden());
    EXPECT_EQ(voiceReason->text(), Skin::Instance().Text(QStringLiteral("hs_audio_card_eq_text")));
    EXPECT_EQ(magicReason->text(), Skin::Instance().Text(QStringLiteral("hs_audio_card_magic_text")));
    // The card has a sidetone level but no sidetone switch.
    EXPECT_TRUE(Find<QWidget>(hc::kMicOption)->isEnabled());
    EXPECT_TRUE(Find<QWidget>(hc::kMicSlider)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(hc::kMonitorOption)->isEnabled());
    EXPECT_TRUE(Find<QWidget>(hc::kMonitorSlider)->isEnabled());
    // Card levels 0.5 and 0.2 appear as 50 and 20.
    EXPECT_EQ(Find<QAbstractSlider>(hc::kMicSlider)->value(), 50);
    EXPECT_EQ(Find<QAbstractSlider>(hc::kMonitorSlider)->value(), 20);

    Find<QAbstractButton>(hc::kMicOption)->click();
    EXPECT_FALSE(card.switches[MixerRole::Capture]);
    Find<QAbstractSlider>(hc::kMonitorSlider)->setValue(45);
    // Slider value 45 reaches the card as 0.45 and is also stored in the profile.
    EXPECT_FLOAT_EQ(card.levels[MixerRole::Sidetone], 0.45f);
    EXPECT_EQ(device->Profile().GetHeadsetSettings().MicMonitorValue, 45);
    Screenshot(6, QStringLiteral("headset_voice_page_sound_card"));
    Screenshot(7, QStringLiteral("headset_magic_page_sound_card"));
}

TEST_F(HeadsetAudioPages, WithoutAnyBackendThePagesSaySoAndStillKeepTheSettings) {
    Make(Backend::None);
    EXPECT_EQ(binding->Backend(), audio::AudioBackendKind::None);
    auto* reason = Find<QLabel>(hc::kVoiceReason);
    EXPECT_FALSE(reason->isHidden());
    EXPECT_EQ(reason->text(), Skin::Instance().Text(QStringLiteral("hs_audio_none_text")));
    // With no backend the equaliser stays enabled, and a chosen preset still lands in the profile.
    EXPECT_TRUE(Find<QWidget>(hc::kEqualiserCard)->isEnabled());
    Option(hc::kEqOption, 4)->click();
    EXPECT_EQ(device->Profile().GetHeadsetSettings().EqType, 4);
}

TEST_F(HeadsetAudioPages, ADragReachesTheCardAtMostOncePer50MsAndEndsOnItsLastValue) {
    Make(Backend::Card);
    auto* slider = Find<QAbstractSlider>(hc::kMicSlider);
    const int32_t stored = device->Profile().GetHeadsetSettings().MicInValue;
    constexpr int kMoves = 40;
    // Forty move notifications for values 1 to 40, sent far faster than one every 50 ms.
    for (int v = 1; v <= kMoves; ++v) EmitNotify(slider, "movevaluechanged", v);
    // The held value follows once its time comes, without a release.
    ASSERT_TRUE(WaitFor([&] { return std::lround(card.levels[MixerRole::Capture] * 100) == kMoves; }));
    // Fewer writes than moves shows that the intermediate moves were dropped.
    EXPECT_LT(card.levelWrites[MixerRole::Capture], kMoves);
    EXPECT_EQ(device->Profile().GetHeadsetSettings().MicInValue, stored) << "a drag is heard, not stored";
    // Let go elsewhere: that value is written and stored, and nothing held
    // comes after it.
    slider->setValue(12);
    // Leaves time for any held move to come due; the card's 0.12 afterwards shows that none
    // overwrote the released value.
    ProcessEvents(120);
    EXPECT_FLOAT_EQ(card.levels[MixerRole::Capture], 0.12f);
    EXPECT_EQ(device->Profile().GetHeadsetSettings().MicInValue, 12);
}

}  // namespace
}  // namespace pinecrest::ui::test
