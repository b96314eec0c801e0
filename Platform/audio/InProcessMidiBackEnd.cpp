/*
 * Back end kept entirely in memory. The fixed name list defines the valid indexes, open and close
 * keep a set of open ones, and send records each message to an open index. Every method takes the
 * one mutex, and the accessors return copies, so tests can inspect them while sending goes on.
 */
#include "Platform/audio/InProcessMidiBackEnd.h"

namespace plat {

InProcessMidiBackEnd::InProcessMidiBackEnd(QStringList destinationNames)
    : names(std::move(destinationNames))
{
}

int InProcessMidiBackEnd::destinationCount()
{
    std::lock_guard lock(mutex);
    return int(names.size());
}

QString InProcessMidiBackEnd::destinationName(int index)
{
    std::lock_guard lock(mutex);
    // An index outside the list gives an empty name rather than failing.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

bool InProcessMidiBackEnd::open(int index)
{
    std::lock_guard lock(mutex);
    // Only indexes inside the list can be opened; opening one twice leaves a single entry.
    if (index < 0 || index >= names.size())
        return false;
    opened.insert(index);
    return true;
}

void InProcessMidiBackEnd::close(int index)
{
    std::lock_guard lock(mutex);
    // Closing an index that was never opened does nothing.
    opened.erase(index);
}

bool InProcessMidiBackEnd::send(int index, const std::vector<quint8>& bytes)
{
    std::lock_guard lock(mutex);
    // A message to an index that is not open is refused and not recorded.
    if (!opened.count(index))
        return false;
    sent.push_back({index, bytes});
    return true;
}

std::vector<InProcessMidiBackEnd::Sent> InProcessMidiBackEnd::sentMessages() const
{
    std::lock_guard lock(mutex);
    return sent;
}

void InProcessMidiBackEnd::clearSent()
{
    std::lock_guard lock(mutex);
    sent.clear();
}

std::set<int> InProcessMidiBackEnd::openDestinations() const
{
    std::lock_guard lock(mutex);
    return opened;
}

} // namespace plat
