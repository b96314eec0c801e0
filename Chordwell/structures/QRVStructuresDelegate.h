#pragma once
#include <QString>

// Receives the structure catalogue's loading messages.
class QRVStructuresDelegate {
public:
    virtual ~QRVStructuresDelegate() = default;
    // A progress text, sent synchronously at each loading step and once per
    // mode family read.
    virtual void structuresLoadingStatus(const QString& status) { }
    // Once per loading, later, on the main queue.
    virtual void structuresDidFinishLoading() { }
};
