/*
 * Silences the MIDI libraries while an instance lives. The constructor takes a process-wide lock
 * and points std::cerr at a buffer that discards output. It then installs empty ALSA and JACK
 * handlers, saving the previous cerr buffer and JACK callbacks. The destructor undoes these steps
 * in reverse and releases the lock. The lock is held from construction to destruction, so an
 * instance must be destroyed on the thread that made it.
 */
#include "Platform/audio/MidiSystemQuiet.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <iostream>
#include <mutex>
#include <streambuf>

namespace plat {

namespace {

// A stream buffer that takes everything and keeps nothing.
class NullBuffer : public std::streambuf {
protected:
    // Reporting success keeps std::cerr from entering a failed state.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void quietAlsa(const char*, int, const char*, int, const char*, ...) { }
void quietJack(const char*) { }

// The libraries' handlers are process-wide: one silence at a time.
std::recursive_mutex& silenceMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

MidiSystemQuiet::MidiSystemQuiet()
    : nothing(std::make_unique<NullBuffer>())
{
    // Another thread's instance waits here until this one is destroyed; the same thread can nest.
    silenceMutex().lock();
    savedCerr = std::cerr.rdbuf(nothing.get());
    snd_lib_error_set_handler(&quietAlsa);
    savedJackError = jack_error_callback;
    savedJackInfo = jack_info_callback;
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
}

MidiSystemQuiet::~MidiSystemQuiet()
{
    jack_set_info_function(savedJackInfo);
    jack_set_error_function(savedJackError);
    // A null handler makes ALSA use its default one.
    snd_lib_error_set_handler(nullptr);
    std::cerr.rdbuf(savedCerr);
    silenceMutex().unlock();
}

} // namespace plat
