/*
 * Gives each named message its process-wide number by registering a string: the product name for
 * the instance message, and fixed GUID strings for the others. RegisterGuidMessages registers the
 * five GUID messages one after another. The power state is an atomic flag, so any thread may read
 * or set it.
 */
#include "ui/shell/window_messages.h"

#include <atomic>

#include "ui/kit/message_registry.h"
#include "ui/kit/product.h"

namespace pinecrest::ui {
namespace {
// Starts true, so the machine counts as awake until it is told otherwise.
std::atomic<bool> g_powerAwake{true};
}

unsigned UwmInstanceMsg() { return RegisterWindowMessage(QString::fromUtf8(kProductName)); }
unsigned UwmUpdateStatusMsg() { return RegisterWindowMessage(QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}")); }
unsigned UwmLightOwnerMsg() { return RegisterWindowMessage(QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBF16}")); }
unsigned UwmLightRequestMsg() { return RegisterWindowMessage(QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBF17}")); }
unsigned UwmWorktoolQueryMsg() { return RegisterWindowMessage(QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBF18}")); }
// The last group really differs from the others ("EBE").
unsigned UwmAudioRecordMsg() { return RegisterWindowMessage(QStringLiteral("{4695579F-999A-41d4-9FAF-EFFCE93EBE19}")); }

void RegisterGuidMessages() {
    UwmUpdateStatusMsg();
    UwmLightOwnerMsg();
    UwmLightRequestMsg();
    UwmWorktoolQueryMsg();
    UwmAudioRecordMsg();
}

bool PowerAwake() { return g_powerAwake.load(); }
void SetPowerAwake(bool awake) { g_powerAwake.store(awake); }

}  // namespace pinecrest::ui
