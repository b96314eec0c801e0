#include "AudioTestSupport.h"

#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/MidiEndpoint.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/RtMidiBackEnd.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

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
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_DEFAULT_SERVER", "brevant-no-such-server");
    RtMidiBackEnd jack("jack");
    EXPECT_EQ(jack.destinationCount(), 0);
    EXPECT_FALSE(jack.open(0));
    EXPECT_FALSE(jack.send(0, {0x90, 60, 100}));
}

TEST(RtMidiBackEnd, DefaultNamesNameNoProduct)
{
    qputenv("JACK_NO_START_SERVER", "1");
    RtMidiBackEnd system;
    EXPECT_EQ(system.clientName(), "MIDI client");
    MidiIO io(std::make_unique<RtMidiBackEnd>("jack"));
    io.createVirtualInputPort();
    EXPECT_EQ(io.virtualInputName(), "virtual input");
}

// Through RtMidi's JACK API to a virtual port of a JACK server this test
// starts itself (the dummy driver needs no sound card).
TEST(MidiIOThroughJack, SendsTheExactBytesToAVirtualPort)
{
    const QString jackd = QStringLiteral(BREVANT_JACKD);
    if (jackd.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("jackd is not installed (scripts/setup.sh installs jackd2)");
    const QString server = QStringLiteral("brevant-test-%1").arg(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", server.toUtf8());
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    QProcess process;
    process.start(jackd, {"-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
    ASSERT_TRUE(process.waitForStarted(10000));
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } stop{process};

    struct Received {
        std::mutex mutex;
        std::vector<std::vector<unsigned char>> messages;
    } received;
    // jack_wait (from jackd2 too) returns once the server answers.
    QDeadlineTimer deadline(20000);
    const QString jackWait = QFileInfo(jackd).dir().filePath("jack_wait");
    QProcess wait;
    wait.start(jackWait, {"-w", "-s", server, "-t", "15"});
    ASSERT_TRUE(wait.waitForFinished(20000));
    ASSERT_EQ(wait.exitCode(), 0) << "the JACK server did not come up";
    std::unique_ptr<RtMidiIn> sink;
    try {
        sink = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "brevanttest");
        sink->setCallback(
            [](double, std::vector<unsigned char>* message, void* data) {
                auto* r = static_cast<Received*>(data);
                std::lock_guard lock(r->mutex);
                r->messages.push_back(*message);
            },
            &received);
        sink->openVirtualPort("sink");
    } catch (const RtMidiError& error) {
        FAIL() << error.getMessage();
    }
    ASSERT_TRUE(sink) << "the JACK server did not come up";

    MidiIO io(std::make_unique<RtMidiBackEnd>("jack", "brevantout"));
    int destination = -1;
    while (!deadline.hasExpired() && destination < 0) {
        for (int i = 0; i < io.destinationCount(); ++i)
            if (io.destinationName(i).contains("sink"))
                destination = i;
        if (destination < 0)
            QThread::msleep(100);
    }
    ASSERT_GE(destination, 0) << "the virtual port is not listed";
    ASSERT_TRUE(io.openOutput(destination));
    QThread::msleep(200); // let JACK finish connecting the ports
    io.sendEvent(MidiEvent::noteOn(60, 100, 1));
    io.sendEvent(MidiEvent::noteOff(60, 0, 1));
    io.sendEvent(MidiEvent::noteOff(100, 0, 13));
    while (!deadline.hasExpired()) {
        {
            std::lock_guard lock(received.mutex);
            if (received.messages.size() >= 3)
                break;
        }
        QThread::msleep(20);
    }
    std::lock_guard lock(received.mutex);
    ASSERT_EQ(received.messages.size(), 3u);
    EXPECT_EQ(received.messages[0], (std::vector<unsigned char>{0x91, 60, 100}));
    EXPECT_EQ(received.messages[1], (std::vector<unsigned char>{0x81, 60, 0}));
    EXPECT_EQ(received.messages[2], (std::vector<unsigned char>{0x8D, 100, 0}));
}

} // namespace
