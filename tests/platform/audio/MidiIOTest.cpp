#include "AudioTestSupport.h"

#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/MidiEndpoint.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/RtMidiBackEnd.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <mutex>
#include <optional>

using namespace plat;

namespace {

TEST(MidiIO, VirtualInputPassesNoteMessagesToEveryListener)
{
    MidiIO io(std::make_unique<InProcessMidiBackEnd>());
    io.createVirtualInputPort();
    EXPECT_EQ(io.virtualInputUniqueID(), 2000000u);
    auto first = std::make_shared<audiotest::RecordingListener>();
    auto second = std::make_shared<audiotest::RecordingListener>();
    io.addListener(first);
    io.addListener(second);
    MidiEndpoint::virtualInput(&io).deliver(MidiEvent::noteOn(60, 100, 14));
    io.receiveOnVirtualInput(MidiEvent::noteOff(60, 0, 14));
    io.receiveOnVirtualInput(MidiEvent{{0xB0, 7, 100}}); // a controller: not passed on
    ASSERT_EQ(first->all().size(), 2u);
    EXPECT_TRUE(first->all()[0].on);
    EXPECT_EQ(first->all()[0].channel, 14);
    EXPECT_FALSE(first->all()[1].on);
    EXPECT_EQ(second->all().size(), 2u);
    second.reset(); // a listener that is gone is skipped
    EXPECT_EQ(io.listenerCount(), 1u);
    io.receiveOnVirtualInput(MidiEvent::noteOn(62, 100, 1));
    EXPECT_EQ(first->all().size(), 3u);
    io.removeAllListeners();
    EXPECT_EQ(io.listenerCount(), 0u);
    io.receiveOnVirtualInput(MidiEvent::noteOn(61, 100, 1));
    EXPECT_EQ(first->all().size(), 3u);
}

TEST(MidiIO, SendsExactBytesToOpenDestinationsOnly)
{
    auto backEnd = std::make_unique<InProcessMidiBackEnd>(QStringList{"One", "Two"});
    auto* system = backEnd.get();
    MidiIO io(std::move(backEnd));
    EXPECT_EQ(io.destinationCount(), 2);
    EXPECT_EQ(io.destinationName(1), "Two");
    io.sendEvent(MidiEvent::noteOn(60, 70, 1)); // nothing open yet
    EXPECT_TRUE(system->sentMessages().empty());
    EXPECT_FALSE(io.openOutput(2));
    ASSERT_TRUE(io.openOutput(1));
    io.sendEvent(MidiEvent::noteOn(60, 70, 1));
    io.sendEvent(MidiEvent::noteOff(60, 0, 1));
    ASSERT_EQ(system->sentMessages().size(), 2u);
    EXPECT_EQ(system->sentMessages()[0].bytes, (std::vector<quint8>{0x91, 60, 70}));
    EXPECT_EQ(system->sentMessages()[1].bytes, (std::vector<quint8>{0x81, 60, 0}));
    io.closeOutput("One"); // not the open one
    EXPECT_EQ(io.openOutputIndexes(), std::vector<int>{1});
    io.closeOutput();
    EXPECT_TRUE(io.openOutputIndexes().empty());
    // Sending to a destination opens it.
    EXPECT_TRUE(io.sendEvent(MidiEvent::noteOn(1, 2, 9), 0));
    EXPECT_FALSE(io.sendEvent(MidiEvent::noteOn(1, 2, 9), 5));
}

TEST(MidiEvent, BytesOfNoteMessages)
{
    EXPECT_EQ(MidiEvent::noteOn(60, 100, 1).data, (std::vector<quint8>{0x91, 60, 100}));
    EXPECT_EQ(MidiEvent::noteOff(72, 0, 14).data, (std::vector<quint8>{0x8E, 72, 0}));
    EXPECT_EQ(MidiEvent::noteOn(200, 200, 17).data, (std::vector<quint8>{0x91, 72, 72}));
}

TEST(RtMidiBackEnd, WithoutAMidiSystemThereAreNoDestinationsAndNothingThrows)
{
    const testenv::ScopedEnvironmentVariable noStart("JACK_NO_START_SERVER", "1");
    const testenv::ScopedEnvironmentVariable noServer("JACK_DEFAULT_SERVER", "brevant-no-such-server");
    RtMidiBackEnd jack("jack");
    EXPECT_EQ(jack.destinationCount(), 0);
    EXPECT_FALSE(jack.open(0));
    EXPECT_FALSE(jack.send(0, {0x90, 60, 100}));
}

// Without an ALSA sequencer or a JACK server the libraries would print their
// complaints at every start of the program.
TEST(RtMidiBackEnd, AMachineWithoutAMidiSystemPrintsNothing)
{
    const testenv::ScopedEnvironmentVariable noStart("JACK_NO_START_SERVER", "1");
    const testenv::ScopedEnvironmentVariable noServer("JACK_DEFAULT_SERVER", "brevant-no-such-server");
    testing::internal::CaptureStderr();
    {
        RtMidiBackEnd jack("jack");
        EXPECT_EQ(jack.destinationCount(), 0);
        EXPECT_FALSE(jack.open(0));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RtMidiBackEnd, DefaultNamesNameNoProduct)
{
    const testenv::ScopedEnvironmentVariable noStart("JACK_NO_START_SERVER", "1");
    RtMidiBackEnd system;
    EXPECT_EQ(system.clientName(), "MIDI client");
    MidiIO io(std::make_unique<RtMidiBackEnd>("jack"));
    io.createVirtualInputPort();
    EXPECT_EQ(io.virtualInputName(), "virtual input");
}

// A MIDI input port of a JACK client that records what reaches it. Written
// on JACK's own API rather than RtMidi's input: the port exists before the
// client is activated and the client is deactivated before it is closed, so
// the process callback never runs against a port being taken away (RtMidi's
// JACK input unregisters its port while the callback may still run, which
// crashed this test now and then on a loaded machine).
class JackMidiSink {
public:
    ~JackMidiSink()
    {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }

    bool open(const char* clientName, const char* portName)
    {
        client = jack_client_open(clientName, JackNoStartServer, nullptr);
        if (!client)
            return false;
        port = jack_port_register(client, portName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!port || jack_set_process_callback(client, &JackMidiSink::process, this) != 0)
            return false;
        return jack_activate(client) == 0;
    }

    // True once another client's port is connected to the sink's.
    bool connected() const { return client && port && jack_port_connected(port) > 0; }

    std::vector<std::vector<unsigned char>> messages()
    {
        std::lock_guard lock(mutex);
        return received;
    }

private:
    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackMidiSink*>(arg);
        void* buffer = jack_port_get_buffer(self->port, frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0)
                continue;
            std::lock_guard lock(self->mutex);
            self->received.emplace_back(event.buffer, event.buffer + event.size);
        }
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::mutex mutex;
    std::vector<std::vector<unsigned char>> received;
};

// A JACK server of the test's own (the dummy driver needs no sound card),
// a sink client listening on it, and the program's MIDI output through
// RtMidiBackEnd's JACK API.
class MidiIOThroughJack : public testing::Test {
protected:
    void SetUp() override
    {
        const QString jackd = QStringLiteral(BREVANT_JACKD);
        if (jackd.isEmpty())
            BREVANT_SKIP_UNLESS_IN_CI("jackd is not installed (scripts/setup.sh installs jackd2)");
        const QString server = QStringLiteral("brevant-test-%1").arg(QCoreApplication::applicationPid());
        ownServer.emplace("JACK_DEFAULT_SERVER", server.toUtf8());
        // Synchronous (-S): the server waits for every client each cycle. In
        // its default asynchronous mode a client that runs late on a loaded
        // machine has its cycle's output read before it is written, and a
        // message is lost.
        process.start(jackd, {"-S", "-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
        ASSERT_TRUE(process.waitForStarted(10000));

        // jack_wait (from jackd2 too) returns once the server answers.
        QProcess wait;
        wait.start(QFileInfo(jackd).dir().filePath("jack_wait"), {"-w", "-s", server, "-t", "15"});
        ASSERT_TRUE(wait.waitForFinished(20000));
        ASSERT_EQ(wait.exitCode(), 0) << "the JACK server did not come up";
        sink = std::make_unique<JackMidiSink>();
        ASSERT_TRUE(sink->open("brevanttest", "sink")) << "the JACK server did not take the sink's port";

        io = std::make_unique<MidiIO>(std::make_unique<RtMidiBackEnd>("jack", "brevantout"));
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && destination < 0) {
            for (int i = 0; i < io->destinationCount(); ++i)
                if (io->destinationName(i) == QLatin1String("brevanttest:sink"))
                    destination = i;
            if (destination < 0)
                QThread::msleep(100);
        }
        ASSERT_GE(destination, 0) << "the sink's port is not listed";
    }

    void TearDown() override
    {
        // The clients go while the server still runs.
        io.reset();
        sink.reset();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }

    // Opens the output and waits until JACK has connected it to the sink:
    // events sent before are lost (a busy machine connects slowly).
    void openAndWaitForTheConnection()
    {
        ASSERT_TRUE(io->openOutput(destination));
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !sink->connected())
            QThread::msleep(5);
        ASSERT_TRUE(sink->connected()) << "JACK did not connect the ports";
    }

    std::vector<std::vector<unsigned char>> waitForMessages(size_t count)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && sink->messages().size() < count)
            QThread::msleep(5);
        return sink->messages();
    }

    const testenv::ScopedEnvironmentVariable noStart{"JACK_NO_START_SERVER", "1"};
    const testenv::ScopedEnvironmentVariable noReservation{"JACK_NO_AUDIO_RESERVATION", "1"};
    std::optional<testenv::ScopedEnvironmentVariable> ownServer;
    QProcess process;
    std::unique_ptr<JackMidiSink> sink;
    std::unique_ptr<MidiIO> io;
    int destination = -1;
};

TEST_F(MidiIOThroughJack, SendsTheExactBytesToAVirtualPort)
{
    openAndWaitForTheConnection();
    io->sendEvent(MidiEvent::noteOn(60, 100, 1));
    io->sendEvent(MidiEvent::noteOff(60, 0, 1));
    io->sendEvent(MidiEvent::noteOff(100, 0, 13));
    const auto messages = waitForMessages(3);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], (std::vector<unsigned char>{0x91, 60, 100}));
    EXPECT_EQ(messages[1], (std::vector<unsigned char>{0x81, 60, 0}));
    EXPECT_EQ(messages[2], (std::vector<unsigned char>{0x8D, 100, 0}));
}

// RtMidi's JACK output took its port and buffers away while JACK's process
// thread could still use them: closing an output crashed the program now and
// then on a loaded machine. Open, play and close many times while the
// server runs; every message arrives and nothing crashes.
TEST_F(MidiIOThroughJack, RegressionClosingAnOutputRacedJacksProcessThread)
{
    constexpr int rounds = 25;
    for (int round = 0; round < rounds; ++round) {
        openAndWaitForTheConnection();
        io->sendEvent(MidiEvent::noteOn(round, 64, 0));
        ASSERT_EQ(waitForMessages(size_t(round + 1)).size(), size_t(round + 1)) << "round " << round;
        io->closeOutput();
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && sink->connected())
            QThread::msleep(2);
        ASSERT_FALSE(sink->connected()) << "the closed output stayed connected";
    }
    const auto messages = sink->messages();
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(messages[size_t(round)], (std::vector<unsigned char>{0x90, (unsigned char)round, 64}));
}

} // namespace
