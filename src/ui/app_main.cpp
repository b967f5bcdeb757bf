// The desktop application. `--measure-startup` prints the time from process
// start to the main window being shown and the resident memory, then exits.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <QApplication>
#include <QTimer>

#include "ui/app/startup.h"

namespace {

const auto g_processStart = std::chrono::steady_clock::now();

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    bool measure = false;
    for (int i = 1; i < argc; ++i) measure = measure || std::strcmp(argv[i], "--measure-startup") == 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NORDA Pinecrest 104"));
    pinecrest::ui::StartupOptions options;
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
