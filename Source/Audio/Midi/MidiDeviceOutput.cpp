/*
 * Turns a clip programme into time-stamped blocks for an opened MIDI port. start() converts the
 * events to milliseconds in two lists, one for the first pass from the start position and one for
 * whole loop repeats, and topUp() sends from both as the look-ahead window moves on. Each Pass
 * points into one of these lists, so stop() empties lists and passes together. Unless
 * queueNextLoop() keeps being called, the port runs out of messages after about a second.
 */
#include "Audio/Midi/MidiDeviceOutput.h"

#include "Audio/Players/ProgrammeLocate.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint32 startDelayMs = 50;

juce::int32 signedDifference (juce::uint32 later, juce::uint32 earlier)
{
    // The subtraction wraps, so the order survives the counter's overflow while the two times are
    // less than about 24 days apart: later 5 and earlier 4294967291 give 10.
    return (juce::int32) (later - earlier);
}

juce::uint32 millisecondsOf (double seconds)
{
    // The detour through int64 keeps a negative time defined. With a loop of 4 s started at 6 s,
    // -2000 wraps so that adding it to startMs moves 2000 ms back.
    return (juce::uint32) (juce::int64) std::trunc (seconds * 1000.0);
}
} // namespace

MidiDeviceOutput::MidiDeviceOutput (juce::MidiDeviceInfo info, AudioSetup*, MidiPorts& devices, MillisecondClock now)
    : device (std::move (info)), ports (devices), clock (std::move (now))
{
}

MidiDeviceOutput::~MidiDeviceOutput()
{
    stop();
    if (port != nullptr)
        port->stopBackgroundThread();
}

juce::String MidiDeviceOutput::open()
{
    if (device.identifier.isEmpty())
        return openError = noDeviceText;

    if (port != nullptr)
    {
        stop();
        port->stopBackgroundThread();
        port.reset();
    }
    auto opened = ports.open (device.identifier);
    if (opened == nullptr)
        return openError = notOpenedText;

    openedName = opened->name();
    opened->startBackgroundThread();
    port = std::move (opened);
    openError.clear();
    return {};
}

void MidiDeviceOutput::start (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, double startSeconds, bool loop)
{
    if (port == nullptr || programme == nullptr)
        return;
    stop();

    if (startSeconds > 0.0)
        for (const auto& event : tonvikAudio::controllerStateBefore (*programme, startSeconds))
            startEvents.push_back ({ 0, event });

    for (const auto& event : programme->events)
    {
        // Leaving the loop here relies on the programme's events being in time order.
        if (event.seconds > maxSeconds)
            break;
        loopEvents.push_back ({ millisecondsOf (event.seconds), event });
        if (event.seconds >= startSeconds)
            startEvents.push_back ({ millisecondsOf (event.seconds - startSeconds), event });
        // Events before startSeconds count too, since the controller state sent at the start
        // touches their channels.
        usedChannels[(size_t) (event.status & 0x0f)] = true;
    }

    const juce::uint32 startMs = clock() + startDelayMs;
    looping = loop && programme->loopSeconds > 0.0;
    loopLength = programme->loopSeconds;
    nextLoopTime = startMs + millisecondsOf (programme->loopSeconds - startSeconds);
    endTime = startMs + millisecondsOf (std::min (maxSeconds, programme->lengthSeconds - startSeconds) + 1.5);
    scheduled = true;

    passes.push_back ({ &startEvents, startMs, 0 });
    topUp();
}

void MidiDeviceOutput::send (Pass& pass, juce::uint32 now)
{
    juce::MidiBuffer block;
    const auto& events = *pass.events;
    for (; pass.next < events.size(); ++pass.next)
    {
        const auto& item = events[pass.next];
        // An event just outside the window stays at pass.next, where the next top-up resumes.
        if (signedDifference (pass.base + item.ms, now) >= lookAheadMs)
            break;
        const auto& e = item.event;
        const int size = juce::MidiMessage::getMessageLengthFromFirstByte (e.status);
        const juce::uint8 bytes[] = { e.status, e.data1, e.data2 };
        // Positions are milliseconds, which is why the block is sent at 1000 samples per second.
        block.addEvent (bytes, size, (int) item.ms);
    }
    if (! block.isEmpty())
        port->sendBlockOfMessages (block, (double) pass.base, 1000.0);
}

void MidiDeviceOutput::topUp()
{
    const juce::uint32 now = clock();
    for (auto& pass : passes)
        send (pass, now);
    passes.erase (std::remove_if (passes.begin(), passes.end(), [] (const Pass& p) { return p.next >= p.events->size(); }),
                  passes.end());

    if (! looping)
        return;
    // At least 1 ms, so the division below is defined and the while loop advances.
    const auto loopMs = (juce::uint32) std::trunc (std::max (1.0, loopLength * 1000.0));
    // Jumps to the first repeat still ahead: with nextLoopTime 1000, now 5500 and loopMs 2000,
    // three lengths are added, giving 7000.
    if (signedDifference (nextLoopTime, now) < 0)
        nextLoopTime += loopMs * ((now - nextLoopTime) / loopMs + 1);
    while (signedDifference (nextLoopTime, now) < lookAheadMs)
    {
        Pass pass { &loopEvents, nextLoopTime, 0 };
        send (pass, now);
        if (pass.next < loopEvents.size())
            passes.push_back (pass);
        nextLoopTime += loopMs;
    }
}

void MidiDeviceOutput::queueNextLoop()
{
    if (port != nullptr && scheduled)
        topUp();
}

void MidiDeviceOutput::stop()
{
    if (port == nullptr)
        return;
    // Cleared before the resets, or a note still queued could sound after them.
    port->clearAllPendingMessages();
    for (int channel = 0; channel < 16; ++channel)
    {
        if (! usedChannels[(size_t) channel])
            continue;
        port->sendMessageNow (juce::MidiMessage::controllerEvent (channel + 1, 123, 0));
        port->sendMessageNow (juce::MidiMessage::controllerEvent (channel + 1, 120, 0));
        port->sendMessageNow (juce::MidiMessage::controllerEvent (channel + 1, 121, 0));
        port->sendMessageNow (juce::MidiMessage::pitchWheel (channel + 1, 8192));
    }
    usedChannels = {};
    scheduled = false;
    endTime = 0;
    looping = false;
    startEvents.clear();
    loopEvents.clear();
    passes.clear();
}

bool MidiDeviceOutput::isPlaying() const
{
    return looping || (scheduled && signedDifference (endTime, clock()) > 0);
}

juce::String MidiDeviceOutput::name() const
{
    return openedName.isNotEmpty() ? openedName : juce::String ("Not available");
}
