#pragma once
#include "Platform/audio/MidiBackEnd.h"

#include <QStringList>
#include <mutex>
#include <set>

namespace plat {

// Destinations that live in memory: a fixed list of names, and a record of
// every message sent to each. Thread-safe.
class InProcessMidiBackEnd : public MidiBackEnd {
public:
    struct Sent {
        int destination;
        std::vector<quint8> bytes;
    };

    explicit InProcessMidiBackEnd(QStringList destinationNames = {});

    int destinationCount() override;
    QString destinationName(int index) override;
    bool open(int index) override;
    void close(int index) override;
    bool send(int index, const std::vector<quint8>& bytes) override;

    std::vector<Sent> sentMessages() const;
    void clearSent();
    std::set<int> openDestinations() const;

private:
    mutable std::mutex mutex;
    QStringList names;
    std::set<int> opened;
    std::vector<Sent> sent;
};

} // namespace plat
