// The desktop application. `--measure-startup` prints the time from process
// start to the main window being shown and the resident memory, then exits.
// `--measure-idle SECONDS` runs the application twice, once on the demo
// devices and once with no device, and prints for each the CPU it uses with
// its window shown for the first half and hidden for the second (after 3 s for
// the start-up to settle), the wake-ups per second of each of its threads, and
// the resident memory.
// Devices: `--demo` the simulated ones, `--real` the machine's, `--auto` (the
// default) the machine's when a supported one is present, else the demo;
// PINECREST_DEVICES=sim|real|auto chooses when no option does. `--minimized`
// starts in the tray (as the login autostart entry does).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include "core/platform/thread_activity.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_source.h"
#include "ui/shell/startup.h"
#include "ui/kit/product.h"

namespace {

constexpr char kUsage[] =
    "usage: pinecrest [--demo | --real | --auto | --no-devices] [--minimized]\n"
    "                 [--measure-startup | --measure-idle SECONDS]\n"
    "\n"
    "  --demo             the simulated keyboard, mouse, mouse pad and headset\n"
    "  --real             only the machine's devices\n"
    "  --auto             the machine's devices when one is present, else the demo (default)\n"
    "  --no-devices       no device at all (as the idle measurement's second run)\n"
    "  --minimized        start in the tray\n"
    "  --measure-startup  print the time to the window and the memory, then exit\n"
    "  --measure-idle S   print the idle CPU, wake-ups per thread and memory (window shown,\n"
    "                     then hidden; demo devices, then no device), then exit\n";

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
    // The process's CPU clock, to the nanosecond (rusage rounds to ticks
    // on some kernels).
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void PrintThreadRates(const char* half, const std::vector<pinecrest::ThreadActivity>& before,
                      const std::vector<pinecrest::ThreadActivity>& after, double seconds) {
    double total = 0.0;
    for (const auto& [name, rate] : pinecrest::RatesBetween(before, after, seconds)) {
        total += rate.wakeupsPerSecond;
        std::printf("wakeups_per_s_%s %-16s %8.1f  (threads %d, cpu %.2f %%)\n", half, name.c_str(),
                    rate.wakeupsPerSecond, rate.threads, rate.cpuPercent);
    }
    std::printf("wakeups_per_s_%s_total %.1f\n", half, total);
}

// Shown for half of `seconds`, hidden for the other half; the CPU of each half
// as a percentage of one core, and each thread's wake-ups. The halves start
// once the start-up has settled (the devices read out, the pages filled).
constexpr int kSettleMs = 3000;

void MeasureIdle(pinecrest::ui::CMainWnd& window, int seconds) {
    const int halfMs = seconds * 500;
    const double halfSeconds = halfMs / 1000.0;
    const double start = CpuSeconds();
    auto threadsAtStart = std::make_shared<std::vector<pinecrest::ThreadActivity>>(pinecrest::SnapshotThreadActivity());
    QTimer::singleShot(halfMs, &window, [&window, halfMs, halfSeconds, start, threadsAtStart] {
        const double shown = CpuSeconds() - start;
        const auto shownEnd = pinecrest::SnapshotThreadActivity();
        window.HideToTray();
        const double hiddenStart = CpuSeconds();
        auto threadsHidden = std::make_shared<std::vector<pinecrest::ThreadActivity>>(pinecrest::SnapshotThreadActivity());
        QTimer::singleShot(halfMs, &window, [halfSeconds, shown, hiddenStart, threadsAtStart, shownEnd, threadsHidden] {
            const double hidden = CpuSeconds() - hiddenStart;
            const auto hiddenEnd = pinecrest::SnapshotThreadActivity();
            std::printf("idle_cpu_shown_percent %.2f\nidle_cpu_hidden_percent %.2f\nresident_memory_kib %ld\n",
                        100.0 * shown / halfSeconds, 100.0 * hidden / halfSeconds, ResidentKiB());
            PrintThreadRates("shown", *threadsAtStart, shownEnd, halfSeconds);
            PrintThreadRates("hidden", *threadsHidden, hiddenEnd, halfSeconds);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
}

// Runs this program again with `source` and the one-run measurement; its
// output goes straight to ours.
int RunIdleMeasurement(const char* self, const char* source, int seconds) {
    const std::string secondsText = std::to_string(seconds);
    std::vector<std::string> args = {self, source, "--measure-idle-run", secondsText};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool measure = false;
    bool minimized = false;
    int idleSeconds = 0;
    int measureBoth = 0;
    bool noDevices = false;  // an empty bus: the application with nothing attached
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
        measure = measure || std::strcmp(argv[i], "--measure-startup") == 0;
        minimized = minimized || std::strcmp(argv[i], "--minimized") == 0;
        if (std::strcmp(argv[i], "--measure-idle") == 0 && i + 1 < argc) measureBoth = std::max(2, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--measure-idle-run") == 0 && i + 1 < argc) idleSeconds = std::max(2, std::atoi(argv[i + 1]));
        noDevices = noDevices || std::strcmp(argv[i], "--no-devices") == 0;
    }
    if (measureBoth > 0) {
        // One process per case, so neither inherits the other's threads or memory.
        std::printf("== demo devices ==\n");
        std::fflush(stdout);
        const int demo = RunIdleMeasurement(argv[0], "--demo", measureBoth);
        std::printf("== no device ==\n");
        std::fflush(stdout);
        const int none = RunIdleMeasurement(argv[0], "--no-devices", measureBoth);
        return demo != 0 ? demo : none;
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
    if (noDevices) {
        options.mainWindow.hidBackend = std::make_shared<pinecrest::sim::SimHidBus>();
    } else {
        options.mainWindow.hidBackend = pinecrest::ui::OpenDeviceSource(source, simulated);
    }
    if (!options.mainWindow.hidBackend) {
        std::fprintf(stderr, "pinecrest: HID access is not available on this system\n");
        return 1;
    }
    if (simulated) std::fprintf(stderr, "pinecrest: running on the simulated devices\n");
    if ((measure || idleSeconds > 0) && qEnvironmentVariableIsEmpty("PINECREST_INSTANCE_NAME")) {
        // A measurement is a process of its own: with a copy of the program
        // already running it would only bring that copy forward and measure
        // nothing.
        options.instanceName = QStringLiteral("%1-measure-%2")
                                   .arg(QString::fromUtf8(pinecrest::ui::kProductName))
                                   .arg(QCoreApplication::applicationPid());
    }
    if (idleSeconds > 0) {
        options.onShown = [idleSeconds](pinecrest::ui::CMainWnd& window) {
            QTimer::singleShot(kSettleMs, &window, [&window, idleSeconds] { MeasureIdle(window, idleSeconds); });
        };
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
