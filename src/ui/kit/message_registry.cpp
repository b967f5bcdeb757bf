/*
 * Gives each name, with case ignored, a stable number counting up from kFirstRegisteredMessage.
 */
#include "ui/kit/message_registry.h"

#include <mutex>

#include <QHash>

namespace pinecrest::ui {

unsigned RegisterWindowMessage(const QString& name) {
    static std::mutex mutex;
    static QHash<QString, unsigned> ids;
    std::lock_guard lock(mutex);
    const QString key = name.toLower();  // registration strings compare without case
    auto found = ids.constFind(key);
    if (found != ids.cend()) return *found;
    // The first name gets the base value, the second base + 1.
    const unsigned id = kFirstRegisteredMessage + static_cast<unsigned>(ids.size());
    ids.insert(key, id);
    return id;
}

}  // namespace pinecrest::ui
