// The desktop application. `--measure-startup` prints the time from process
// start to the main window being shown and the resident memory, then exits.
// `--measure-idle SECONDS` prints the CPU the idle application uses with its
// window shown for the first half and hidden for the second, then exits.
// Devices: `--demo` the simulated ones, `--real` the machine's, `--auto` (the
// default) the machine's when a supported one is present, else the demo;
// PINECREST_DEVICES=sim|real|auto chooses when no option does. `--minimized`
// starts in the tray (as the login autostart entry does).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <QApplication>
#include <QTimer>

#include "ui/device_list/device_source.h"
#include "ui/shell/startup.h"
#include "ui/kit/product.h"

namespace {

constexpr char kUsage[] =
    "usage: pinecrest [--demo | --real | --auto] [--minimized]\n"
    "                 [--measure-startup | --measure-idle SECONDS]\n"
    "\n"
    "  --demo             the simulated keyboard, mouse, mouse pad and headset\n"
    "  --real             only the machine's devices\n"
    "  --auto             the machine's devices when one is present, else the demo (default)\n"
    "  --minimized        start in the tray\n"
    "  --measure-startup  print the time to the window and the memory, then exit\n"
    "  --measure-idle S   print the idle CPU (window shown, then hidden), then exit\n";

const auto g_processStart = std::chrono::steady_clock::now();

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Shown for half of `seconds`, hidden for the other half; the CPU of each half
// as a percentage of one core.
void MeasureIdle(pinecrest::ui::CMainWnd& window, int seconds) {
    const int halfMs = seconds * 500;
    const double start = CpuSeconds();
    QTimer::singleShot(halfMs, &window, [&window, halfMs, start] {
        const double shown = CpuSeconds() - start;
        window.HideToTray();
        const double hiddenStart = CpuSeconds();
        QTimer::singleShot(halfMs, &window, [halfMs, shown, hiddenStart] {
            const double hidden = CpuSeconds() - hiddenStart;
            std::printf("idle_cpu_shown_percent %.2f\nidle_cpu_hidden_percent %.2f\nresident_memory_kib %ld\n",
                        100.0 * shown / (halfMs / 1000.0), 100.0 * hidden / (halfMs / 1000.0), ResidentKiB());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    bool measure = false;
    bool minimized = false;
    int idleSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
        measure = measure || std::strcmp(argv[i], "--measure-startup") == 0;
        minimized = minimized || std::strcmp(argv[i], "--minimized") == 0;
        if (std::strcmp(argv[i], "--measure-idle") == 0 && i + 1 < argc) idleSeconds = std::max(2, std::atoi(argv[i + 1]));
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(pinecrest::ui::kProductName));
    pinecrest::ui::StartupOptions options;
    options.mainWindow.startInTray = minimized;

    pinecrest::ui::DeviceSource source = pinecrest::ui::DeviceSource::Auto;
    QString error;
    if (!pinecrest::ui::ChooseDeviceSource(QApplication::arguments(), std::getenv("PINECREST_DEVICES"), source, error)) {
        std::fprintf(stderr, "pinecrest: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    bool simulated = false;
    options.mainWindow.hidBackend = pinecrest::ui::OpenDeviceSource(source, simulated);
    if (!options.mainWindow.hidBackend) {
        std::fprintf(stderr, "pinecrest: HID access is not available on this system\n");
        return 1;
    }
    if (simulated) std::fprintf(stderr, "pinecrest: running on the simulated devices\n");
    if (idleSeconds > 0) {
        options.onShown = [idleSeconds](pinecrest::ui::CMainWnd& window) { MeasureIdle(window, idleSeconds); };
    }
    if (measure) {
        options.onShown = [](pinecrest::ui::CMainWnd&) {
            // Let the first paint happen before taking the figures.
            QTimer::singleShot(0, [] {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - g_processStart)
                                    .count();
                std::printf("startup_to_window_shown_ms %lld\nresident_memory_kib %ld\n", static_cast<long long>(ms),
                            ResidentKiB());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        };
    }
    return pinecrest::ui::RunPinecrest(options);
}
