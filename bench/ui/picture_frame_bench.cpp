// One frame of the keyboard picture's lights: every key takes a new colour
// (as in a wave at full speed), the page pushes the colours to its keys and
// the window paints. The idle CPU of a shown window with an animating device
// is this cost times the preview's frame rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QTemporaryDir>

#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "sim/sim_hid_bus.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/support/headless_app.h"

namespace {

using namespace pinecrest;

class BenchWindow : public ui::CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("BenchWindow"); }
};

void BM_KeyboardPictureFrame(benchmark::State& state) {
    QTemporaryDir scratch;
    auto bus = std::make_shared<sim::SimHidBus>();
    devices::DeviceEnvironment env;
    env.backend = bus;
    env.roots = devices::DataRoots{std::filesystem::path(scratch.path().toStdString()),
                                   devices::ProgramFolder() / devices::kDefaultDataFolderName};
    devices::CUlviraKeyboardDevice keyboard(env, 1);
    if (!keyboard.OpenCommandInterface(bus->CommandPath(bus->Plug(sim::SimDeviceKind::KeyboardWired)), false)) {
        state.SkipWithError("the keyboard did not open");
        return;
    }
    keyboard.OnOpened();
    keyboard.StopLightingThread();  // the frames below are the only ones
    BenchWindow window;
    auto page = ui::CreateDevicePage(keyboard, window);
    page->setParent(nullptr);  // a window of its own, shown
    page->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 56 / 100);
    page->show();
    QApplication::processEvents();

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < keyboard.LightCount(); ++i) {
            devices::LightRecord record;
            record.red = static_cast<uint8_t>(frame * 3 + i * 5);
            record.green = static_cast<uint8_t>(frame * 7 + i * 2);
            record.blue = static_cast<uint8_t>(200 - frame - i);
            record.brightness = 255;
            keyboard.Lights().Set(i, record);
        }
        page->PushLightColours();
        QApplication::processEvents();  // the repaint and the flush
    }
    state.counters["keys"] = keyboard.LightCount();
}
BENCHMARK(BM_KeyboardPictureFrame)->ArgName("page_width")->Arg(1240)->Arg(820)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen, with scratch settings: a measurement, not a session.
    QTemporaryDir home;
    ui::test::support::UseScratchFolders(home.path().toUtf8());
    static char name[] = "picture_frame_bench";
    const auto app = ui::test::support::StartHeadlessApplication(name);
    ui::Skin::Instance().LoadLanguage(QStringLiteral("lan_en.xml"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
