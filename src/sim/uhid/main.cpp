// pinecrest-uhid: plugs simulated devices into the running kernel through
// /dev/uhid and answers their command packets from the simulator's firmware.
//
// Commands, one per line on stdin (answers on stdout, each line starting "UHID"):
//   plug <kind>            kind: keyboard, keyboard-receiver, mouse, mouse-receiver, mousepad, headset
//   unplug <kind>          destroys the kernel devices of that kind
//   state <kind>           prints the firmware state ("UHID STATE ..." lines, then "UHID STATE-END")
//   notify <kind> <code>   sends a notification code (hex) on the consumer-control collection
//   reach <kind> on|off    receivers: whether the device behind it answers
//   quit                   destroys everything and exits (as does end of input)
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/uhid/firmware_state_text.h"
#include "sim/uhid/uhid_sim_device.h"

namespace {

using pinecrest::sim::SimDeviceKind;
using namespace pinecrest::sim::uhid;

struct Tool {
    std::map<SimDeviceKind, std::unique_ptr<UhidSimDevice>> devices;
    std::string pendingInput;
    bool quit = false;

    UhidSimDevice* Find(const std::string& name) {
        const auto kind = KindFromName(name);
        if (!kind) {
            std::cout << "UHID ERROR unknown kind \"" << name << "\"" << std::endl;
            return nullptr;
        }
        auto it = devices.find(*kind);
        if (it == devices.end()) {
            std::cout << "UHID ERROR " << name << " is not plugged" << std::endl;
            return nullptr;
        }
        return it->second.get();
    }

    // A receiver reaches the cabled device's firmware when that is plugged, so
    // both routes share one state as on the simulated bus.
    std::shared_ptr<pinecrest::sim::CommandFirmware> PartnerFirmware(SimDeviceKind kind) {
        const SimDeviceKind partner = kind == SimDeviceKind::MouseReceiver      ? SimDeviceKind::MouseWired
                                      : kind == SimDeviceKind::MouseWired       ? SimDeviceKind::MouseReceiver
                                      : kind == SimDeviceKind::KeyboardReceiver ? SimDeviceKind::KeyboardWired
                                      : kind == SimDeviceKind::KeyboardWired    ? SimDeviceKind::KeyboardReceiver
                                                                                : kind;
        auto it = devices.find(partner);
        return partner != kind && it != devices.end() ? it->second->Firmware() : nullptr;
    }

    void Plug(const std::string& name) {
        const auto kind = KindFromName(name);
        if (!kind) {
            std::cout << "UHID ERROR unknown kind \"" << name << "\"" << std::endl;
            return;
        }
        if (devices.count(*kind)) {
            std::cout << "UHID ERROR " << name << " is already plugged" << std::endl;
            return;
        }
        std::string error;
        auto dev = UhidSimDevice::Plug(*kind, PartnerFirmware(*kind), error);
        if (!dev) {
            std::cout << "UHID ERROR plug " << name << ": " << error << std::endl;
            return;
        }
        for (auto& iface : dev->Interfaces()) {
            const auto& id = iface.uhid->Identity();
            char ids[32];
            std::snprintf(ids, sizeof ids, "%04x:%04x", id.vendorId, id.productId);
            std::cout << "UHID CREATED " << name << " if=" << int(iface.number) << " id=" << ids
                      << " phys=" << id.phys << " collections=" << iface.layout.collections.size() << "\n";
        }
        std::cout << "UHID PLUGGED " << name << std::endl;
        devices[*kind] = std::move(dev);
    }

    void Unplug(const std::string& name) {
        if (!Find(name)) return;
        devices.erase(*KindFromName(name));  // destroys the kernel devices
        std::cout << "UHID UNPLUGGED " << name << std::endl;
    }

    void Command(const std::string& line) {
        std::istringstream in(line);
        std::string verb, name, arg;
        in >> verb >> name >> arg;
        if (verb.empty()) return;
        if (verb == "quit") {
            quit = true;
        } else if (verb == "plug") {
            Plug(name);
        } else if (verb == "unplug") {
            Unplug(name);
        } else if (verb == "state") {
            if (auto* d = Find(name)) PrintFirmwareState(std::cout, name, *d->Firmware());
        } else if (verb == "notify") {
            unsigned code = 0;
            const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), code, 16);
            if (ec != std::errc() || end != arg.data() + arg.size() || code > 0xFFFF) {
                std::cout << "UHID ERROR notify needs a 16-bit hexadecimal code" << std::endl;
            } else if (auto* d = Find(name)) {
                std::cout << (d->InjectNotification(uint16_t(code)) ? "UHID NOTIFIED " : "UHID ERROR notify failed ")
                          << name << " " << arg << std::endl;
            }
        } else if (verb == "reach") {
            auto* d = Find(name);
            if (d && d->Receiver() && (arg == "on" || arg == "off")) {
                d->Receiver()->SetReachable(arg == "on");
                std::cout << "UHID REACH " << name << " " << arg << std::endl;
            } else if (d) {
                std::cout << "UHID ERROR reach needs a receiver and on|off" << std::endl;
            }
        } else {
            std::cout << "UHID ERROR unknown command \"" << verb << "\"" << std::endl;
        }
    }

    // Returns false at end of input.
    bool ReadStdin() {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) return n < 0 && errno == EINTR;
        pendingInput.append(buf, size_t(n));
        for (size_t nl; !quit && (nl = pendingInput.find('\n')) != std::string::npos;) {
            const std::string line = pendingInput.substr(0, nl);
            pendingInput.erase(0, nl + 1);
            Command(line);
        }
        return true;
    }

    int Run() {
        std::cout << "UHID READY" << std::endl;
        while (!quit) {
            std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
            std::vector<std::pair<UhidSimDevice*, UhidSimDevice::Interface*>> owners;
            for (auto& [kind, dev] : devices) {
                for (auto& iface : dev->Interfaces()) {
                    fds.push_back({iface.uhid->Fd(), POLLIN, 0});
                    owners.emplace_back(dev.get(), &iface);
                }
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                std::cout << "UHID ERROR poll failed" << std::endl;
                return 1;
            }
            // Device events first: a command may destroy devices.
            std::vector<SimDeviceKind> failed;
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                if (!owners[i - 1].first->Service(*owners[i - 1].second)) failed.push_back(owners[i - 1].first->Kind());
            }
            for (SimDeviceKind kind : failed) {
                // A file that keeps failing would wake poll forever.
                if (devices.erase(kind))
                    std::cout << "UHID ERROR uhid file of " << KindSlug(kind) << " failed; device removed" << std::endl;
            }
            if (fds[0].revents && !ReadStdin()) break;
        }
        devices.clear();
        std::cout << "UHID EXIT" << std::endl;
        return 0;
    }
};

}  // namespace

int main() {
    Tool tool;
    return tool.Run();
}
