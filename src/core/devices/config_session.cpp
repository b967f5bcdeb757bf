#include "core/devices/config_session.h"

namespace pinecrest::devices {

ConfigSession::ConfigSession(channel::CCommandChannel& channel)
    : channel_(channel),
      begun_(channel.IsOpen() ? WriteResult::FromChannel(channel.BeginConfig()) : WriteResult::NotSent()) {}

ConfigSession::~ConfigSession() { Finish(); }

WriteResult ConfigSession::Finish() {
    if (finished_) return ended_;
    finished_ = true;
    // Nothing was sent when the channel was closed at the start; otherwise the
    // bracket is closed even when BeginConfig's reply was lost, since the
    // device may well have entered its configuration state.
    if (begun_.Status() == WriteStatus::NotSent) return ended_;
    ended_ = channel_.IsOpen() ? WriteResult::FromChannel(channel_.EndConfig()) : WriteResult::NotSent();
    return ended_;
}

}  // namespace pinecrest::devices
