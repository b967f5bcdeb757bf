#pragma once
// One BeginConfig ... EndConfig bracket around a write sequence. The device
// stays in its configuration state until it sees EndConfig, so every path out
// of a sequence - an early return, a failed chunk, a device gone out of reach -
// must close the bracket; the destructor does it when Finish() was not called.
//
// Usage:
//   ConfigSession session(channel_);
//   if (!session.Begun().IsWritten()) return session.Finish();
//   const WriteResult data = WriteResult::FromChannel(channel_.WriteParams(...));
//   return data.AndThen(session.Finish());
#include "core/channel/command_channel.h"
#include "core/devices/write_result.h"

namespace pinecrest::devices {

class ConfigSession {
public:
    // Sends BeginConfig when the channel is open; a closed channel is sent
    // nothing at all and Begun() says NotSent.
    explicit ConfigSession(channel::CCommandChannel& channel);
    ~ConfigSession();
    ConfigSession(const ConfigSession&) = delete;
    ConfigSession& operator=(const ConfigSession&) = delete;

    // What BeginConfig gave. Data must not be sent unless it is written: a
    // device that never entered its configuration state may take the data
    // for something else.
    WriteResult Begun() const { return begun_; }
    // Sends EndConfig (once; later calls repeat the first answer). A
    // sequence is written only when this is.
    WriteResult Finish();

private:
    channel::CCommandChannel& channel_;
    WriteResult begun_;
    WriteResult ended_ = WriteResult::NotSent();
    bool finished_ = false;
};

}  // namespace pinecrest::devices
