/*
 * Keeps one slot per detected device family row, holding the device object, its worker, an
 * observer bridge, a list entry, a power entry and a page host in the "device_switch" stack, where
 * the page is built on first selection. Arrivals and removals of presence entries are resolved to
 * a family row, and the connection decisions then choose between opening the command interface,
 * switching a dual-mode device's form, or closing it. Exchanges run on the device's worker through
 * PostExchange; their results come back to the UI thread, where the sessions object is told and
 * ArmSessionTimer schedules its next Tick. Selecting an entry builds its page if needed, switches
 * both stacks and tells the sessions which device is shown and selected.
 */
#include "ui/device_list/device_list.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMetaObject>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/detection/device_tables.h"
#include "core/devices/device_factory.h"
#include "core/features/device_list/connection_decisions.h"
#include "ui/device_list/device_operations.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/device_list/write_state.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"
#include "ui/kit/ui_scale.h"
#include "ui/kit/ui_trace.h"
#include "ui/kit/wake_notice.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"

namespace pinecrest::ui {

using detection::PresenceEntry;
using devices::CUlviraUSBDevice;
namespace dl = features::device_list;

namespace {

// Pictures a second of the device picture's lights at most.
constexpr double kPreviewFramesPerSecond = 30.0;

// OnLinkStateChanged treats only this code as online; any other code hides the pages.
constexpr int kLinkOnlineCode = 0x34;

bool IsReceiverType(uint16_t type) {
    return type == detection::kTypeMouseReceiver || type == detection::kTypeKeyboardReceiver;
}
bool IsCableType(uint16_t type) { return type == detection::kTypeKeyboard || type == detection::kTypeMouse; }
// Receiver types give Receiver, wired keyboard and mouse types give Cable, and every other type
// gives Single.
dl::InterfaceForm FormOfType(uint16_t type) {
    if (IsReceiverType(type)) return dl::InterfaceForm::Receiver;
    return IsCableType(type) ? dl::InterfaceForm::Cable : dl::InterfaceForm::Single;
}

bool Usable(const PresenceEntry& entry) { return entry.present && !entry.path.empty(); }

// Returns the named stack if it already exists. Otherwise it creates the stack in the named
// parent, or in the window root if that parent is missing. At the top it is inserted at index 0
// with stretch 1; otherwise it is appended with stretch 0. A non-box layout simply appends it.
// Returns null only when neither a parent nor a root exists.
QStackedWidget* EnsureStack(CWindowBase& window, const QString& name, const char* parentName, bool atTop) {
    if (auto* stack = window.FindControl<QStackedWidget>(name)) return stack;
    QWidget* parent = window.FindControl(QString::fromLatin1(parentName));
    if (!parent) parent = window.Root();
    if (!parent) return nullptr;
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(name);
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
        box->insertWidget(atTop ? 0 : box->count(), stack, atTop ? 1 : 0);
    } else if (parent->layout()) {
        parent->layout()->addWidget(stack);
    }
    return stack;
}

}  // namespace

// Members are destroyed in reverse declaration order, so the worker goes before the device, and
// the device goes before the lights notice and the bridge it calls into.
struct CDeviceList::Slot {
    int familyRow = -1;
    std::unique_ptr<ObserverBridge> bridge;  // declared first: outlives the device's threads
    std::unique_ptr<CWakeNotice> lightsNotice;  // given by the lighting thread: outlives it too
    std::unique_ptr<CUlviraUSBDevice> device;
    std::unique_ptr<DeviceOperations> operations;  // after the device: its worker goes first
    QPointer<QWidget> host;  // the page's place in "device_switch"
    QPointer<QWidget> page;  // built on first selection
    // A raw cast of page, null when the factory built another widget type; callers therefore check
    // the guarded page as well before using it.
    CDevicePageUI* devicePage = nullptr;
    bool pageFailed = false;  // the layout could not be built: not tried again
    bool readOut = false;     // the device has read its profile at least once
    QPointer<CDeviceOptionUI> entry;
    QPointer<CMpDevicePowerUI> power;
    bool refreshWanted = false;  // the pages are refreshed once the worker is idle
};

// Forwards what a device reports to the UI thread: calls from the UI thread
// run at once, calls from a device's worker threads are queued.
class CDeviceList::ObserverBridge final : public QObject, public devices::IDeviceObserver {
public:
    ObserverBridge(CDeviceList& list, CUlviraUSBDevice& device) : list_(list), device_(device) {}

    void OnDeviceOpened(CUlviraUSBDevice&) override {
        Run([this] { list_.OnReadOut(device_); });
    }
    void OnPagesRefresh(CUlviraUSBDevice&) override {
        Run([this] { list_.OnReadOut(device_); });
    }
    void OnLinkState(CUlviraUSBDevice&, uint8_t state) override {
        Run([this, state] {
            // A link state reported by a device that is not currently selected is ignored.
            if (list_.CurrentDevice() == &device_) list_.OnLinkStateChanged(state);
        });
    }
    void OnPowerStatus(CUlviraUSBDevice&, const devices::PowerStatus& status) override {
        Run([this, status] {
            if (Slot* slot = list_.SlotOf(&device_); slot && slot->power) {
                slot->power->ShowPowerStatus(status.data(), status.size());
            }
        });
    }
    void OnLightingModeChanged(CUlviraUSBDevice&) override {
        Run([this] { emit list_.LightingModeChanged(&device_); });
    }
    void OnActiveProfileChanged(CUlviraUSBDevice&, int profile, int second) override {
        Run([this, profile, second] { emit list_.ActiveProfileChanged(&device_, profile, second); });
    }
    void OnSyncRequested(CUlviraUSBDevice&, bool) override {
        Run([this] {
            Slot* slot = list_.SlotOf(&device_);
            if (!slot) return;
            // The slot's family row identifies the device to the sessions; the delay is taken from
            // the device.
            list_.sessions_.SyncRequested(slot->familyRow, device_.SyncRequestDelay());
            list_.ArmSessionTimer();
        });
    }
    void OnDeviceMessage(CUlviraUSBDevice&, devices::DeviceMessage message, int value) override {
        Run([this, message, value] {
            const bool failed = message == devices::DeviceMessage::WriteFailed;
            // Only the write succeeded and write failed messages mark the entry, but every message
            // is emitted again.
            if (Slot* slot = list_.SlotOf(&device_); slot && slot->entry &&
                                                     (failed || message == devices::DeviceMessage::WriteSucceeded)) {
                ShowWriteResult(slot->entry, !failed);
            }
            emit list_.DeviceMessageRaised(&device_, static_cast<int>(message), value);
        });
    }

private:
    template <class F>
    void Run(F&& f) {
        // With AutoConnection the functor runs at once when called on this object's thread and is
        // queued otherwise; a queued call is dropped if the bridge is deleted first.
        QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::AutoConnection);
    }

    CDeviceList& list_;
    CUlviraUSBDevice& device_;
};


CDeviceList::CDeviceList(CWindowBase& window, detection::PresenceList& presence,
                         devices::DeviceEnvironment environment)
    : QObject(&window),
      window_(window),
      presence_(presence),
      environment_(std::move(environment)),
      sessions_(SteadyClock::Instance(), *this) {
    // BuildPage calls this factory; with an empty factory, both BuildPage and CreateDeviceEntry
    // give up.
    pageFactory_ = [](CUlviraUSBDevice& device, CWindowBase& owner, QWidget* parent) -> std::unique_ptr<QWidget> {
        return CreateDevicePage(device, owner, parent);
    };
    // The picture is a preview of the device's own lights: it changes no
    // faster than the display shows it, nor than the preview rate, which is
    // smooth to the eye at half the cost of a 60 Hz display's every frame.
    double framesPerSecond = kPreviewFramesPerSecond;
    // Traced: on a 60 Hz screen the rate stays at 30, giving int(1000/30) = 33 ms; a 24 Hz screen
    // gives 41 ms. A reported rate of 1 or less is ignored.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() > 1.0) {
        framesPerSecond = std::min(framesPerSecond, screen->refreshRate());
    }
    sessions_.SetMinimumLightInterval(std::chrono::milliseconds(static_cast<int>(1000.0 / framesPerSecond)));
    sessionTimer_.setSingleShot(true);
    sessionTimer_.setTimerType(Qt::PreciseTimer);
    // Single shot: each timeout runs what is due and then re-arms from the sessions' next due
    // time.
    connect(&sessionTimer_, &QTimer::timeout, this, [this] {
        sessions_.Tick();
        ArmSessionTimer();
    });
}

void CDeviceList::ArmSessionTimer() {
    const auto next = sessions_.NextDue();
    if (!next) {
        sessionTimer_.stop();
        return;
    }
    // Rounding up keeps the timer from firing early; for example, 12.3 ms left gives 13 ms, and a
    // time already past gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - SteadyClock::Instance().Now());
    sessionTimer_.start(static_cast<int>(std::max<int64_t>(0, wait.count())));
}

void CDeviceList::OnReadOut(CUlviraUSBDevice& device) {
    // Marks that the device holds read data, so that its page is also refreshed when the entry is
    // first selected later (ShowDeviceEntry).
    if (Slot* slot = SlotOf(&device)) slot->readOut = true;
    RefreshWhenIdle(device);
}

bool CDeviceList::BuildPage(Slot& slot) {
    // Returns true only when a new page was built here: an existing page, an earlier failure, a
    // missing host or an empty factory all give false.
    if (slot.page || slot.pageFailed || !slot.host || !pageFactory_) return false;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> page = pageFactory_(*slot.device, window_, slot.host);
    if (!page) {
        slot.pageFailed = true;
        UiTrace(QStringLiteral("device page of row %1 could not be built").arg(slot.familyRow));
        return false;
    }
    slot.page = page.get();
    slot.devicePage = qobject_cast<CDevicePageUI*>(page.get());
    if (slot.devicePage) AttachProfilePage(*slot.devicePage);
    // The window was scaled before this page existed.
    ScaleWidgetTree(page.get(), window_.Scale());
    // Qt would polish the controls one by one from the event loop, after the
    // page was first laid out; the function pages' fit needs their real
    // sizes now (each control is polished once either way).
    page->ensurePolished();
    const QList<QWidget*> controls = page->findChildren<QWidget*>();
    for (QWidget* control : controls) control->ensurePolished();
    // findChildren lists a parent before its descendants, so walking the list backwards activates
    // descendants' layouts before their ancestors'.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->layout()) (*it)->layout()->activate();
    }
    // The host's layout takes over the page; release() follows so that the unique_ptr no longer
    // deletes it.
    slot.host->layout()->addWidget(page.release());
    UiTrace(QStringLiteral("page of %1 built in %2 ms")
                .arg(QString::fromStdString(slot.device->KindWord()))
                .arg(clock.elapsed()));
    return true;
}

void CDeviceList::RefreshWhenIdle(CUlviraUSBDevice& device) {
    Slot* slot = SlotOf(&device);
    if (!slot) return;
    // The pages read the device's profile, which an exchange on the worker may
    // be rewriting: they wait until the device's queue has run empty (only the
    // UI thread posts, so it stays empty while the pages are filled).
    if (slot->operations && slot->operations->Busy()) {
        // The BusyChanged handler set up in CreateDeviceEntry emits the refresh once the worker
        // reports it is no longer busy.
        slot->refreshWanted = true;
        return;
    }
    emit DeviceRefreshed(&device);
}

void CDeviceList::TellSessionsWhatIsShown() {
    for (const auto& slot : slots_) {
        // Shown means the entry's own recorded visibility; selected requires shown as well, and
        // the device picture is switched and traced only when its state actually changes.
        const bool shown = slot->entry && slot->entry->IsShown();
        sessions_.SetShown(slot->familyRow, shown);
        const bool selected = shown && slot->entry->IsDeviceSelected();
        sessions_.SetSelected(slot->familyRow, selected);
        if (slot->device->PictureShown() != selected) {
            slot->device->SetPictureShown(selected);
            UiTrace(QStringLiteral("picture of %1 %2").arg(QString::fromStdString(slot->device->KindWord()),
                                                            selected ? QStringLiteral("shown") : QStringLiteral("not shown")));
        }
    }
    ArmSessionTimer();
}

void CDeviceList::CloseDevice(Slot& slot) {
    sessions_.Disconnected(slot.familyRow);
    // Queued exchanges are dropped; the running one is woken by closing the
    // interfaces it waits on, then the worker is joined.
    CUlviraUSBDevice& device = *slot.device;
    // CloseInterfaces is both the wake-up given to Stop and called again directly, so the
    // interfaces close even when the slot has no worker.
    if (slot.operations) slot.operations->Stop([&device] { device.CloseInterfaces(); });
    device.CloseInterfaces();
}

void CDeviceList::PostExchange(int row, std::function<int(CUlviraUSBDevice&)> exchange, std::function<void(int)> done,
                               DeviceOperations::Kind kind) {
    // With no slot or no worker nothing is posted, and done is never called.
    Slot* slot = SlotOfFamilyRow(row);
    if (!slot || !slot->operations) return;
    CUlviraUSBDevice* device = slot->device.get();
    // The worker receives the raw device pointer, and done is skipped for cancelled exchanges,
    // such as those dropped by Stop.
    slot->operations->Post(
        this, [device, exchange = std::move(exchange)](std::stop_token) { return exchange(*device); },
        [done = std::move(done)](devices::OperationOutcome outcome) {
            if (!outcome.cancelled && done) done(outcome.result);
        },
        kind);
}

// ---- Exchanges the sessions ask for (each on the device's worker) --------------------

void CDeviceList::CheckLink(int id) {
    // Reachability travels through the int result as 1 or 0.
    PostExchange(id, [](CUlviraUSBDevice& d) { return d.IsReachable() ? 1 : 0; },
                 [this, id](int reachable) {
                     sessions_.LinkChecked(id, reachable != 0);
                     ArmSessionTimer();
                 });
}

void CDeviceList::WatchLink(int id) {
    PostExchange(
        id, [](CUlviraUSBDevice& d) { return d.IsReachable() ? 1 : 0; },
        [this, id](int reachable) {
            sessions_.LinkWatched(id, reachable != 0);
            ArmSessionTimer();
        },
        DeviceOperations::Kind::Background);
}

void CDeviceList::RefreshPower(int id) {
    // The battery arrives through the observer (OnPowerStatus).
    PostExchange(
        id,
        [](CUlviraUSBDevice& d) {
            // Only the request is posted here; the reading itself arrives through OnPowerStatus.
            d.RefreshPowerStatus();
            return 0;
        },
        [this, id](int) {
            sessions_.PowerRefreshed(id);
            ArmSessionTimer();
        },
        DeviceOperations::Kind::Background);
}

void CDeviceList::ReadOut(int id) {
    // The pages are filled when the device says it opened (OnDeviceOpened).
    PostExchange(id, [](CUlviraUSBDevice& d) {
        d.OnOpened();
        return 0;
    });
}

void CDeviceList::ReRead(int id) {
    PostExchange(id, [](CUlviraUSBDevice& d) {
        // The re-read happens only while the command channel is open; otherwise the exchange does
        // nothing and still returns 0.
        if (d.Channel().IsOpen()) d.OnSyncRequest();
        return 0;
    });
}

bool CDeviceList::PushLightColours(int id) {
    Slot* slot = SlotOfFamilyRow(id);
    // False until the page has been built, or when the page is not a device page.
    return slot && slot->page && slot->devicePage && slot->devicePage->PushLightColours();
}

bool CDeviceList::WatchLights(int id) {
    Slot* slot = SlotOfFamilyRow(id);
    if (!slot || !slot->device) return false;
    // The notice is created once per slot, and later calls only re-arm it. The device's lights
    // call Give, and the notice's callback tells the sessions, runs Tick and re-arms the timer.
    if (!slot->lightsNotice) {
        slot->lightsNotice = std::make_unique<CWakeNotice>([this, id] {
            sessions_.LightsChanged(id);
            sessions_.Tick();
            ArmSessionTimer();
        });
        slot->device->Lights().SetChangeNotice([notice = slot->lightsNotice.get()] { notice->Give(); });
    }
    slot->device->Lights().ArmChangeNotice();
    // The result says whether the page's lights changed since their last push, and is false while
    // no device page exists.
    return slot->devicePage && slot->devicePage->LightsChangedSincePush();
}

void CDeviceList::SetReachable(int id, bool reachable) { OnDeviceModeChanged(id, reachable); }

CDeviceList::~CDeviceList() { CloseAll(); }

void CDeviceList::CloseAll() {
    // Order matters: the timer stops so that no Tick posts more work, workers are joined, pages
    // (through their hosts) are deleted before their devices, threads stop and observers are
    // cleared, and only then are the list widgets and slots destroyed.
    sessionTimer_.stop();
    // No exchange runs past this point (the workers are joined).
    for (auto& slot : slots_) CloseDevice(*slot);
    // Pages refer to their devices: they go first.
    for (auto& slot : slots_) delete slot->host.data();
    for (auto& slot : slots_) {
        slot->device->StopAllThreads();
        slot->device->CloseInterfaces();
        slot->device->SetObserver(nullptr);
    }
    for (auto& slot : slots_) {
        delete slot->entry.data();
        delete slot->power.data();
    }
    slots_.clear();
    entries_.clear();
    powerEntries_.clear();
    selected_ = -1;
}

void CDeviceList::SetWindowHidden(bool hidden) {
    windowHidden_ = hidden;
    sessions_.SetWindowHidden(hidden);
    // Every device is told as well as the sessions, and the timer is re-armed from the sessions'
    // new next due time.
    for (auto& slot : slots_) slot->device->SetMainWindowHidden(hidden);
    ArmSessionTimer();
}

void CDeviceList::Attach() {
    list_ = window_.FindControl(QStringLiteral("device_select_layout"));
    noDevice_ = window_.FindControl(QStringLiteral("No_device_Link"));
    // The pages stack goes at the top of "content" with stretch; the power stack is appended to
    // "device_panel" and stays hidden until a selected entry has a power index.
    pages_ = EnsureStack(window_, QStringLiteral("device_switch"), "content", true);
    powers_ = EnsureStack(window_, QStringLiteral("device_power_switch"), "device_panel", false);
    if (powers_) powers_->hide();
}

void CDeviceList::CreateStartupEntries() {
    // Every row but the last (the headset, created on its first arrival).
    for (size_t r = 0; r + 1 < detection::kFamilyTable.size(); ++r) {
        const auto& row = detection::kFamilyTable[r];
        const int d = presence_.IndexOf(static_cast<uint16_t>(row.type), detection::kRoleVendor,
                                        static_cast<uint16_t>(row.vendorId), static_cast<uint16_t>(row.productId));
        if (d >= 0) CreateDeviceEntry(static_cast<size_t>(d), static_cast<int>(row.attachRole));
    }
    RefreshNoDevice(ShownCount() > 0);
}

int CDeviceList::CreateDeviceEntry(size_t presenceIndex, int attachRole) {
    // Returns -1 when the index is out of range, a container is missing, no family row matches,
    // the row already has a slot, the device cannot be made, or its layout is missing; otherwise
    // it returns the new entry's position in entries_.
    if (presenceIndex >= presence_.Size() || !list_ || !pages_ || !powers_) return -1;
    const PresenceEntry entry = presence_.Entry(presenceIndex);
    const int r = detection::FindFamilyRow(entry.row.vendorId, entry.row.productId, entry.row.type,
                                           static_cast<uint32_t>(attachRole));
    if (r < 0) return -1;
    if (SlotOfFamilyRow(r)) return -1;  // one device object per family row
    const auto& family = detection::kFamilyTable[static_cast<size_t>(r)];
    const devices::FamilyTraits& traits = devices::TraitsOf(family.family);

    auto slot = std::make_unique<Slot>();
    slot->familyRow = r;
    slot->device = devices::MakeDevice(family.family, environment_);
    if (!slot->device) return -1;
    slot->bridge = std::make_unique<ObserverBridge>(*this, *slot->device);
    slot->device->SetObserver(slot->bridge.get());
    slot->device->SetIdentity({entry.row.vendorId, entry.row.productId, entry.row.type, entry.row.interfaceNumber,
                               entry.row.collectionNumber, entry.path});
    if (devices::HeadsetAudio* audio = slot->device->GetHeadsetAudio()) audio->BindControls();
    slot->device->SetMainWindowHidden(windowHidden_);
    slot->device->SetPictureShown(false);  // until its entry is the selected one
    if (deviceSetup_) deviceSetup_(*slot->device);

    // The page itself is built on first selection; a device whose layout is
    // not there gets no entry, as when the page could not be built at once.
    const QString layoutFile =
        QString::fromLatin1(traits.deviceLayoutFile.data(), static_cast<qsizetype>(traits.deviceLayoutFile.size()));
    if (!pageFactory_ || Skin::Instance().Index().Resolve(layoutFile).isEmpty()) {
        UiTrace(QStringLiteral("device page of row %1 cannot be built: no layout %2").arg(r).arg(layoutFile));
        // The observer is detached before the slot, and with it the bridge, is destroyed on
        // return.
        slot->device->SetObserver(nullptr);
        return -1;
    }

    auto* power = new CMpDevicePowerUI(powers_);
    powers_->addWidget(power);
    power->SetKind(entry.row.type, attachRole);
    power->SetPowerVisible(traits.showsPower);
    // The power entry's index is its position in powerEntries_, which is passed to the entry
    // through SetPowerSwitch as size minus one.
    powerEntries_.push_back(power);

    auto* host = new QWidget;
    auto* hostBox = new QVBoxLayout(host);
    hostBox->setContentsMargins(0, 0, 0, 0);
    slot->host = host;
    slot->operations = std::make_unique<DeviceOperations>(*slot->device);
    // RemoveDeviceEntry relies on an entry's page index matching both its position in entries_ and
    // its host's index in the stack.
    const int pageIndex = pages_->addWidget(host);

    auto* option = new CDeviceOptionUI(list_);
    if (auto* box = qobject_cast<QBoxLayout*>(list_->layout())) box->addWidget(option);
    option->SetSynchroSelected(false);
    option->SetGroup(QString::fromLatin1(traits.entryGroup.data(), static_cast<int>(traits.entryGroup.size())));
    option->BindDevicePage(QStringLiteral("device_switch"), pageIndex);
    option->SetPowerSwitch(QString::fromLatin1(traits.powerSwitch.data(), static_cast<int>(traits.powerSwitch.size())),
                           static_cast<int>(powerEntries_.size()) - 1);
    option->SetKind(static_cast<int>(family.type), static_cast<int>(family.attachRole));
    // The entry starts hidden; ConnectInterface or OnDeviceModeChanged shows it.
    option->setVisible(false);
    // The name stays the kind's language text (SetKind); the kind word is a
    // folder name, not something to show.
    option->SetDevice(slot->device.get());
    connect(option, &CDeviceOptionUI::Activated, this, [this](CDeviceOptionUI* e) { SelectionChanged(e); });
    BindNotifications(option);

    // The entry and the page show while an exchange with the device is under way.
    connect(slot->operations.get(), &DeviceOperations::BusyChanged, option,
            [this, option, device = slot->device.get(), page = QPointer<QWidget>(host)](bool busy) {
                // The slot is looked up by device each time, so a removed device no longer
                // triggers a refresh; the connection ends with the entry, since the entry is its
                // context.
                if (Slot* s = SlotOf(device); s && !busy && s->refreshWanted) {
                    s->refreshWanted = false;
                    emit DeviceRefreshed(device);
                }
                option->SetBusy(busy);
                if (!page) return;
                page->setProperty("busy", busy);
                if (busy) page->setCursor(Qt::BusyCursor);
                else page->unsetCursor();
            });
    slot->entry = option;
    slot->power = power;
    entries_.push_back(option);
    slots_.push_back(std::move(slot));
    return static_cast<int>(entries_.size()) - 1;
}

void CDeviceList::DestroyDeviceEntry(int familyRow) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        Slot& slot = **it;
        if (slot.familyRow != familyRow) continue;
        // Emitted before anything is closed, so that listeners still see a live device.
        emit DeviceDestroying(slot.device.get());
        CloseDevice(slot);
        slot.device->StopAllThreads();
        // Both indices come from the entry, and each is -1 when the entry is already gone.
        RemoveDeviceEntry(slot.entry ? slot.entry->GetPowerIndex() : -1,
                          slot.entry ? slot.entry->GetDevicePageIndex() : -1);
        slot.device->SetObserver(nullptr);
        // Erasing the slot destroys its members in the reverse order of their declaration in Slot.
        slots_.erase(it);
        return;
    }
}

void CDeviceList::RemoveDeviceEntry(int powerIndex, int pageIndex) {
    // Hiding comes first, so the selection moves to a neighbour before the entry goes. Indices
    // above the removed ones then shift down by one; for example, removing page 1 of pages 0, 1
    // and 2 turns page 2 into page 1.
    if (pageIndex < 0 || pageIndex >= EntryCount()) return;
    HideDeviceEntry(pageIndex);
    CDeviceOptionUI* removed = entries_[static_cast<size_t>(pageIndex)];
    for (CDeviceOptionUI* e : entries_) {
        if (powerIndex >= 0 && e->GetPowerIndex() > powerIndex) e->SetPowerIndex(e->GetPowerIndex() - 1);
        if (e->GetDevicePageIndex() > pageIndex) e->SetDevicePageIndex(e->GetDevicePageIndex() - 1);
    }
    if (powerIndex >= 0 && powerIndex < static_cast<int>(powerEntries_.size())) {
        delete powerEntries_[static_cast<size_t>(powerIndex)];
        powerEntries_.erase(powerEntries_.begin() + powerIndex);
    }
    // Deleting the host also removes it from the stack.
    if (QWidget* page = pages_ ? pages_->widget(pageIndex) : nullptr) delete page;
    if (selected_ == pageIndex) selected_ = -1;
    else if (selected_ > pageIndex) --selected_;
    entries_.erase(entries_.begin() + pageIndex);
    delete removed;
}

// ---- Arrival and removal ------------------------------------------------------------

void CDeviceList::OnDeviceArrived(size_t a) {
    if (a >= presence_.Size()) return;
    const PresenceEntry entry = presence_.Entry(a);
    // Only a present entry with a path is handled.
    if (!Usable(entry)) return;  // gone again before the window saw it
    const auto family = detection::FamilyOfType(entry.row.type);
    if (!family) return;
    switch (*family) {
        case detection::Family::Keyboard: UiTrace(QStringLiteral("添加一个键盘设备")); break;
        case detection::Family::Mouse: UiTrace(QStringLiteral("添加一个鼠标设备")); break;
        default: UiTrace(QStringLiteral("添加一个鼠标垫设备")); break;
    }
    // A consumer interface only opens the notification interface of an existing slot.
    if (entry.row.role == detection::kRoleConsumer) {
        OpenConsumer(a, true);
        return;
    }
    const auto resolved = detection::ResolveDevice(presence_, a);
    if (!resolved) return;
    // The slot is created from the vendor-role entry of the row's type, and only when none exists
    // yet.
    if (!SlotOfFamilyRow(resolved->familyRow)) {
        const int d = presence_.IndexOf(static_cast<uint16_t>(detection::kFamilyTable[resolved->familyRow].type),
                                        detection::kRoleVendor, resolved->vendorId, resolved->productId);
        if (d >= 0) CreateDeviceEntry(static_cast<size_t>(d), 0);
    }
    ConnectInterface(a);
    // Emitted for every resolved non-consumer arrival, whatever ConnectInterface did.
    emit BringToFrontRequested();
}

void CDeviceList::OnDeviceRemoved(size_t a) {
    if (a >= presence_.Size()) return;
    const PresenceEntry entry = presence_.Entry(a);
    const auto family = detection::FamilyOfType(entry.row.type);
    if (!family) return;
    switch (*family) {
        case detection::Family::Keyboard: UiTrace(QStringLiteral("删除一个键盘设备")); break;
        case detection::Family::Mouse: UiTrace(QStringLiteral("删除一个鼠标设备")); break;
        default: UiTrace(QStringLiteral("删除一个鼠标垫设备")); break;
    }
    DisconnectInterface(a);
}

void CDeviceList::OpenConsumer(size_t a, bool open) {
    const PresenceEntry entry = presence_.Entry(a);
    const auto resolved = detection::ResolveDevice(presence_, a);
    Slot* slot = resolved ? SlotOfFamilyRow(resolved->familyRow) : nullptr;
    if (!slot) return;
    // Receiver types use the wireless notification type, and all other types use the cabled one.
    const int type = IsReceiverType(entry.row.type) ? devices::kNotificationWireless : devices::kNotificationCabled;
    if (open) {
        if (!slot->device->OpenNotificationInterface(entry.path, type)) {
            UiTrace(QStringLiteral("notification interface could not be opened"));
        }
    } else {
        slot->device->CloseNotificationInterface(type);
    }
}

bool CDeviceList::ChannelOpen(const CUlviraUSBDevice& device) const {
    // Channel() is reached through a const_cast so that const callers can ask.
    return const_cast<CUlviraUSBDevice&>(device).Channel().IsOpen();
}

void CDeviceList::ConnectInterface(size_t a) {
    const PresenceEntry entry = presence_.Entry(a);
    const uint16_t t = entry.row.type;
    const auto resolved = detection::ResolveDevice(presence_, a);
    Slot* slot = resolved ? SlotOfFamilyRow(resolved->familyRow) : nullptr;
    if (!slot) return;
    CUlviraUSBDevice& device = *slot->device;

    dl::InterfaceFacts facts;
    facts.form = FormOfType(t);
    // Partner facts are filled only for a valid partner index; partnerPointsBack means the partner
    // names this entry as its own partner.
    if (entry.row.hasPartner && entry.row.partner < presence_.Size()) {
        const PresenceEntry partner = presence_.Entry(entry.row.partner);
        facts.partnerUsable = Usable(partner);
        facts.partnerPointsBack = partner.row.partner == a;
    }
    facts.deviceOpen = ChannelOpen(device);
    // Only OpenVendor continues below; SwitchToThis hands over to SwitchDualMode, and the other
    // two actions do nothing here.
    switch (dl::DecideArrival(facts)) {
        case dl::ArrivalAction::SwitchToThis: SwitchDualMode(a, false); return;
        case dl::ArrivalAction::KeepOtherForm:
        case dl::ArrivalAction::OpenConsumer: return;
        case dl::ArrivalAction::OpenVendor: break;
    }

    const bool wireless = IsReceiverType(t);
    // The identity is updated only when the interface is opened here.
    if (!ChannelOpen(device)) {
        if (!device.OpenCommandInterface(entry.path, wireless)) {
            UiTrace(QStringLiteral("device interface could not be opened"));
            return;
        }
        device.SetIdentity({entry.row.vendorId, entry.row.productId, t, entry.row.interfaceNumber,
                            entry.row.collectionNumber, entry.path});
    }
    if (!slot->entry) return;
    slot->operations->Start();
    const bool anyShown = ShownCount() > 0;
    // Receiver arrivals leave the entry as it is, to be shown later through SetReachable; a cable
    // entry is selected only when no other entry is shown.
    if (!wireless) ShowDeviceEntry(PositionOf(*slot), true, !anyShown);
    sessions_.Connected(slot->familyRow, wireless, device.Traits().showsPower);
    TellSessionsWhatIsShown();
    ArmSessionTimer();
}

void CDeviceList::DisconnectInterface(size_t a) {
    const PresenceEntry entry = presence_.Entry(a);
    if (entry.row.role == detection::kRoleConsumer) {
        OpenConsumer(a, false);
        return;
    }
    const uint16_t t = entry.row.type;
    const auto resolved = detection::ResolveDevice(presence_, a);
    Slot* slot = resolved ? SlotOfFamilyRow(resolved->familyRow) : nullptr;
    if (!slot) return;
    if (FormOfType(t) != dl::InterfaceForm::Single) {
        UiTrace(detection::FamilyOfType(t) == detection::Family::Keyboard ? QStringLiteral("键盘设备丢失")
                                                                          : QStringLiteral("鼠标设备丢失"));
    }
    dl::InterfaceFacts facts;
    facts.form = FormOfType(t);
    // The partner counts only when its index is valid and it is still present with a path.
    facts.partnerUsable = entry.row.hasPartner && entry.row.partner < presence_.Size() &&
                          Usable(presence_.Entry(entry.row.partner));
    switch (dl::DecideRemoval(facts)) {
        case dl::RemovalAction::SwitchToPartner: SwitchDualMode(a, true); return;
        case dl::RemovalAction::DropReceiver:
            // The receiver left; the cable stays in use. In the worker's order,
            // after whatever still talks through the receiver.
            PostExchange(slot->familyRow, [](CUlviraUSBDevice& d) {
                if (devices::CableReceiverForms* forms = d.GetCableReceiverForms()) forms->DropForm(true);
                return 0;
            });
            return;
        case dl::RemovalAction::CloseConsumer: return;
        case dl::RemovalAction::Close: break;
    }
    // Closing stops the worker and the interfaces; hiding the entry then moves the selection to a
    // neighbour.
    CloseDevice(*slot);
    ArmSessionTimer();
    if (slot->entry) HideDeviceEntry(PositionOf(*slot));
}

void CDeviceList::SwitchDualMode(size_t a, bool toWireless) {
    const PresenceEntry entry = presence_.Entry(a);
    if (!entry.row.hasPartner || entry.row.partner >= presence_.Size()) return;
    const PresenceEntry partner = presence_.Entry(entry.row.partner);
    const auto resolved = detection::ResolveDevice(presence_, a);
    Slot* slot = resolved ? SlotOfFamilyRow(resolved->familyRow) : nullptr;
    if (!slot) return;

    // The partner is chosen when going wireless; otherwise this entry itself is chosen.
    const PresenceEntry chosen = toWireless ? partner : entry;
    const int row = slot->familyRow;
    slot->operations->Start();
    // The switch talks to the device (the mouse re-reads through the new
    // form): on the worker, after what is queued for the old form.
    PostExchange(
        row,
        [path = chosen.path, toWireless](CUlviraUSBDevice& device) {
            // A device with cable and receiver forms switches itself; any other device closes and
            // reopens its command interface on the new path, then re-reads through OnOpened. The
            // result is 1 on success and 0 on failure.
            if (devices::CableReceiverForms* forms = device.GetCableReceiverForms()) {
                return forms->UseCommandInterface(path, toWireless) ? 1 : 0;
            }
            device.CloseCommandInterface();
            if (!device.OpenCommandInterface(path, toWireless)) return 0;
            device.OnOpened();
            return 1;
        },
        [this, row, chosen, toWireless](int opened) {
            // The row is looked up again because the slot may be gone by the time the result
            // arrives.
            Slot* slot = SlotOfFamilyRow(row);
            if (!slot) return;
            if (!opened) {
                UiTrace(QStringLiteral("dual-mode switch: the other form could not be opened"));
                return;
            }
            slot->device->SetIdentity({chosen.row.vendorId, chosen.row.productId, chosen.row.type,
                                       chosen.row.interfaceNumber, chosen.row.collectionNumber, chosen.path});
            if (!slot->entry) return;
            // The one-argument Connected only asks; the row is registered only if it is not yet
            // connected.
            if (!sessions_.Connected(row)) sessions_.Connected(row, toWireless, slot->device->Traits().showsPower);
            TellSessionsWhatIsShown();
            sessions_.SwitchedForm(row, toWireless);
            ArmSessionTimer();
            emit ChildWindowsCloseRequested();
        });
}

// ---- Showing and hiding -------------------------------------------------------------

void CDeviceList::ShowDeviceEntry(int position, bool show, bool select) {
    CDeviceOptionUI* option = Entry(position);
    if (!option) return;
    option->setVisible(show);
    CUlviraUSBDevice* device = option->GetDevice();
    if (select) {
        // Built and filled before it is switched to: "device_switch" never
        // shows an empty place, and the page is first laid out filled.
        if (Slot* slot = SlotOf(device); slot && BuildPage(*slot)) {
            // What the device has read so far, after its queued exchanges
            // (as every refresh is).
            if (slot->readOut) RefreshWhenIdle(*device);
        }
        // The other entries are unchecked with signals blocked, so they do not report an
        // activation.
        for (CDeviceOptionUI* e : entries_) {
            if (e != option) e->SetDeviceSelected(false);
        }
        if (pages_ && option->GetDevicePageIndex() >= 0) pages_->setCurrentIndex(option->GetDevicePageIndex());
        if (powers_) {
            // A negative power index hides the power stack.
            if (option->GetPowerIndex() < 0) {
                powers_->hide();
            } else {
                powers_->show();
                powers_->setCurrentIndex(option->GetPowerIndex());
            }
        }
        option->SetDeviceSelected(true);
        selected_ = position;
    }
    // Sync is offered only with at least two shown entries, and all synchro marks are cleared when
    // fewer than two are checked; for example, a single checked synchro entry gets cleared.
    int shown = 0;
    int synchro = 0;
    for (CDeviceOptionUI* e : entries_) {
        if (!e->IsShown()) continue;
        ++shown;
        if (e->IsSynchroSelected()) ++synchro;
    }
    RefreshNoDevice(shown > 0);
    SetSyncAvailable(shown > 1);
    if (synchro < 2) {
        for (CDeviceOptionUI* e : entries_) e->SetSynchroSelected(false);
    }
    TellSessionsWhatIsShown();
    // Emitted only when selecting; the hide path emits on its own from HideDeviceEntry.
    if (select) emit CurrentDeviceChanged(CurrentDevice());
}

void CDeviceList::HideDeviceEntry(int position) {
    CDeviceOptionUI* option = Entry(position);
    if (!option) return;
    // The entry counts as current only when it is both shown and checked.
    const bool wasCurrent = option->IsShown() && option->IsDeviceSelected();
    int other = -1;
    if (wasCurrent) {
        emit ChildWindowsCloseRequested();
        // A recording or key capture on the leaving device ends with it, and
        // the list it locked becomes usable again.
        emit RecordingStopRequested();
        // This enables the list again (lockList and enabled are both true).
        SetBusy(true, true);
        // The next shown entry after it, else the nearest one before it.
        for (int i = position + 1; i < EntryCount() && other < 0; ++i) {
            if (entries_[static_cast<size_t>(i)]->IsShown()) other = i;
        }
        for (int i = position - 1; i >= 0 && other < 0; --i) {
            if (entries_[static_cast<size_t>(i)]->IsShown()) other = i;
        }
        option->SetDeviceSelected(false);
        if (selected_ == position) selected_ = -1;
    }
    ShowDeviceEntry(position, false, false);
    if (other >= 0) ShowDeviceEntry(other, true, true);
    else if (wasCurrent) emit CurrentDeviceChanged(nullptr);
}

// With nothing shown, the notice appears and both stacks return to index 0, the power stack
// hidden.
void CDeviceList::RefreshNoDevice(bool anyShown) {
    if (noDevice_) noDevice_->setVisible(!anyShown);
    if (pages_) pages_->setVisible(anyShown);
    if (!anyShown) {
        if (powers_ && powers_->count() > 0) powers_->setCurrentIndex(0);
        if (powers_) powers_->hide();
        if (pages_ && pages_->count() > 0) pages_->setCurrentIndex(0);
    }
}

bool CDeviceList::NoDeviceNoticeVisible() const { return noDevice_ && !noDevice_->isHidden(); }

void CDeviceList::OnLinkStateChanged(int code) {
    // The code is the one the current device read from its information block.
    CUlviraUSBDevice* device = CurrentDevice();
    // The pages show only when a current device exists, its channel is open and the code is the
    // online one.
    const bool usable = device && ChannelOpen(*device) && code == kLinkOnlineCode;
    if (noDevice_) noDevice_->setVisible(!usable);
    if (pages_) pages_->setVisible(usable);
}

void CDeviceList::SetSyncAvailable(bool available) {
    // Synchronised lighting reads the flag; leaving it when it goes away is its part.
    if (syncAvailable_ != available) {
        syncAvailable_ = available;
        emit SyncAvailabilityChanged(available);
    }
}

void CDeviceList::SetBusy(bool lockList, bool enabled) {
    // The list's enabled state changes only when lockList is set, but the signal and listEnabled_
    // are updated either way.
    if (lockList) {
        if (list_) list_->setEnabled(enabled);
    }
    emit BusyChanged(lockList, enabled);
    listEnabled_ = enabled;
}

// ---- Selection ------------------------------------------------------------------------

CUlviraUSBDevice* CDeviceList::CurrentDevice() const {
    // The current device is that of the first entry that is both shown and checked.
    for (CDeviceOptionUI* e : entries_) {
        if (e->IsShown() && e->IsDeviceSelected()) return e->GetDevice();
    }
    return nullptr;
}

CDevicePageUI* CDeviceList::CurrentPage() const { return PageOf(CurrentDevice()); }

CDevicePageUI* CDeviceList::PageOf(const CUlviraUSBDevice* device) const {
    Slot* slot = device ? SlotOf(device) : nullptr;
    return slot && slot->page ? slot->devicePage : nullptr;
}

std::vector<CDevicePageUI*> CDeviceList::Pages() const {
    std::vector<CDevicePageUI*> pages;
    for (const auto& slot : slots_) {
        if (slot->page && slot->devicePage) pages.push_back(slot->devicePage);
    }
    return pages;
}

std::vector<CUlviraUSBDevice*> CDeviceList::Devices() const {
    std::vector<CUlviraUSBDevice*> devices;
    devices.reserve(slots_.size());
    for (const auto& slot : slots_) devices.push_back(slot->device.get());
    return devices;
}

QWidget* CDeviceList::CurrentPageWidget() const {
    Slot* slot = SlotOf(CurrentDevice());
    return slot ? slot->host.data() : nullptr;
}

void CDeviceList::SelectionChanged(CDeviceOptionUI* entry) {
    // An unknown entry gives the end position and is rejected by the bounds test, as is a hidden
    // entry.
    const int position = static_cast<int>(std::find(entries_.begin(), entries_.end(), entry) - entries_.begin());
    if (position >= EntryCount() || !entry->IsShown()) return;
    ShowDeviceEntry(position, true, true);
}

bool CDeviceList::SelectPrevious() {
    // With selected_ at -1 the loop never runs, so the call returns false.
    for (int i = selected_ - 1; i >= 0; --i) {
        if (entries_[static_cast<size_t>(i)]->IsShown()) {
            ShowDeviceEntry(i, true, true);
            return true;
        }
    }
    return false;
}

bool CDeviceList::SelectNext() {
    if (selected_ < 0) return false;
    for (int i = selected_ + 1; i < EntryCount(); ++i) {
        if (entries_[static_cast<size_t>(i)]->IsShown()) {
            ShowDeviceEntry(i, true, true);
            return true;
        }
    }
    return false;
}

// ---- Reachability ---------------------------------------------------------------------

bool CDeviceList::DeviceBusy(const CUlviraUSBDevice* device) const {
    Slot* slot = SlotOf(device);
    return slot && slot->operations && slot->operations->Busy();
}

void CDeviceList::OnDeviceModeChanged(int familyIndex, bool reachable) {
    Slot* slot = SlotOfFamilyRow(familyIndex);
    if (!slot || !slot->entry) return;
    const int position = PositionOf(*slot);
    // An unreachable device's entry is hidden, moving the selection; a reachable device's hidden
    // entry is shown, and selected only when no other entry is shown.
    if (!reachable) {
        UiTrace(QStringLiteral("2.4gcesvdfherhue 1"));
        HideDeviceEntry(position);
    } else if (!slot->entry->IsShown()) {
        ShowDeviceEntry(position, true, ShownCount() == 0);
    }
}

// ---- Look-ups -------------------------------------------------------------------------

CDeviceOptionUI* CDeviceList::Entry(int position) const {
    return position >= 0 && position < EntryCount() ? entries_[static_cast<size_t>(position)] : nullptr;
}

CMpDevicePowerUI* CDeviceList::PowerEntry(int index) const {
    return index >= 0 && index < static_cast<int>(powerEntries_.size()) ? powerEntries_[static_cast<size_t>(index)]
                                                                        : nullptr;
}

CDeviceOptionUI* CDeviceList::EntryOf(const CUlviraUSBDevice* device) const {
    Slot* slot = SlotOf(device);
    return slot ? slot->entry.data() : nullptr;
}

CMpDevicePowerUI* CDeviceList::PowerOf(const CUlviraUSBDevice* device) const {
    Slot* slot = SlotOf(device);
    return slot ? slot->power.data() : nullptr;
}

int CDeviceList::ShownCount() const {
    // Counts the entries by their recorded visibility, not by whether they are on screen.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](auto* e) { return e->IsShown(); }));
}

CDeviceList::Slot* CDeviceList::SlotOf(const CUlviraUSBDevice* device) const {
    if (!device) return nullptr;
    // A linear search by device pointer; null gives null.
    for (const auto& slot : slots_) {
        if (slot->device.get() == device) return slot.get();
    }
    return nullptr;
}

CDeviceList::Slot* CDeviceList::SlotOfFamilyRow(int familyRow) const {
    for (const auto& slot : slots_) {
        if (slot->familyRow == familyRow) return slot.get();
    }
    return nullptr;
}

CUlviraUSBDevice* CDeviceList::DeviceOfFamilyRow(int familyRow) const {
    Slot* slot = SlotOfFamilyRow(familyRow);
    return slot ? slot->device.get() : nullptr;
}

int CDeviceList::PositionOf(const Slot& slot) const {
    const auto it = std::find(entries_.begin(), entries_.end(), slot.entry.data());
    // Returns -1 when the slot's entry is not in entries_.
    return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

}  // namespace pinecrest::ui
