#pragma once
// A settings change as one operation on the route's device: the change to the
// current profile, its save and, where the model says the device needs it
// now, the settings write all run on the device's worker, in the order the
// user made them. The profile is changed on the same thread that sends it,
// so a write never reads a profile the UI thread is changing under it; the
// UI thread only reads controls and shows what the user chose.
#include <functional>

namespace pinecrest::ui {

struct RouteContext;

// What a change operation reports besides the channel codes of a write.
inline constexpr int kChangeRefused = -1000;  // the model refused it: nothing stored
inline constexpr int kChangeStored = -1001;   // stored and saved; the device needs no write

// `change` runs on the worker and answers 1 when the device needs the settings
// written, kChangeStored when not, kChangeRefused when it took nothing.
// `shown` (may be empty) runs on the UI thread afterwards with whether the
// change was taken. A device without a running worker has no connection to
// send over: the change is then stored at once and nothing is sent.
using SettingsChange = std::function<int()>;
void PostSettingsChange(RouteContext& ctx, SettingsChange change, std::function<void(bool taken)> shown = {});
// The usual shapes of `change`'s answer.
inline int WriteWhen(bool needed) { return needed ? 1 : kChangeStored; }
inline int WriteUnlessRefused(bool taken) { return taken ? 1 : kChangeRefused; }

// The defaults button: the profile read again from its file, then the key
// table and the settings sent.
void PostDefaults(RouteContext& ctx);

}  // namespace pinecrest::ui
