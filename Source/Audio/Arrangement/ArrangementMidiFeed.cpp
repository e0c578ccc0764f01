/*
 * Turns a programme's events into MIDI messages with millisecond due times, using the engine's
 * clock as the link between timeline seconds and device time. open() has to succeed before
 * start(), which resets the per-track state, starts the engine and sends the controller state that
 * holds at the start position. planAhead() then moves one cursor per track through the sorted
 * events, collects messages in `planned` and hands them to the sink in blocks. Track controls are
 * kept here and in the engine, and sharedGains() folds them into one gain per channel for
 * controller 7.
 */
#include "Audio/Arrangement/ArrangementMidiFeed.h"

#include "Audio/Players/ProgrammeLocate.h"
#include "Audio/Arrangement/TrackGains.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tonvikAudio
{
namespace
{
    constexpr const char* midiOutputUnavailable = "midi_output_unavailable";
    constexpr const char* audioDeviceRequired = "audio_device_required";

    /** A device with a negative offset gets its clock this much before the start, so its
        first notes can go out ahead of time. */
    constexpr double earlyStartSeconds = 0.5;

    /** Messages handed to the sink in one block at most: a block finds the place of every
        message it takes by walking the ones before it, so one large block costs the square
        of its size. */
    constexpr std::size_t messagesPerBlock = 64;

    // Builds a message of the length its status byte calls for: 0xC2 takes one data byte, so
    // `data2` is dropped, while 0x92 keeps both.
    juce::MidiMessage messageOf (std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        if (juce::MidiMessage::getMessageLengthFromFirstByte (status) == 2)
            return juce::MidiMessage (status, data1);
        return juce::MidiMessage (status, data1, data2);
    }

    // Masks out the channel, so 0xB0 and 0xB5 both match when `data1` is 7. Volumes are singled
    // out because their value is scaled by the channel's gain on its way to the device.
    bool isVolume (std::uint8_t status, std::uint8_t data1)
    {
        return (status & 0xF0) == 0xB0 && data1 == 7;
    }
} // namespace

ArrangementMidiFeed::ArrangementMidiFeed (ArrangementEngine& e, ArrangementMidiSink& s) : engine (e), sink (s)
{
    controllerVolume.fill (arrangementBaseControllerVolume);
    // Minus infinity lies before any event time, so the first volume event found for a channel
    // replaces the base value.
    controllerVolumeTime.fill (-std::numeric_limits<double>::infinity());
}

ArrangementMidiFeed::~ArrangementMidiFeed()
{
    stop();
}

bool ArrangementMidiFeed::open (const juce::String& deviceName, double extra)
{
    error.clear();
    profile = midiDeviceProfile (deviceName);
    // A NaN or infinite delay would spoil the timestamp of each event it goes into.
    extraMs = std::isfinite (extra) ? extra : 0.0;
    sinkOpen = sink.open();
    if (! sinkOpen)
        error = midiOutputUnavailable;
    return sinkOpen;
}

// Ends a running playback, opens the engine for the new programme and resets the feed around it.
// `running` turns true as the last step, so a start that fails on the way leaves planAhead() and
// locate() without effect. Gains, mutes, solos and parents return to their defaults here, so a
// caller sets them after this call, not before.
bool ArrangementMidiFeed::start (std::shared_ptr<const ArrangementProgramme> newProgramme, ChannelPlan newPlan, double seconds)
{
    if (running)
    {
        // Scheduled messages go first: a note-on still waiting in the sink would otherwise sound
        // after the notes-off.
        sink.clearPending();
        sendAllNotesOff();
    }
    running = false;
    engine.detachCallback();
    programme.reset();

    if (! sinkOpen || newProgramme == nullptr)
    {
        error = midiOutputUnavailable;
        return false;
    }
    if (! engine.open (newProgramme, newPlan))
    {
        error = engine.pendingError().isNotEmpty() ? engine.pendingError() : juce::String (audioDeviceRequired);
        return false;
    }

    // Moved only after engine.open() has been given both; the routes below are built from the
    // stored plan.
    programme = std::move (newProgramme);
    plan = std::move (newPlan);
    const auto tracks = programme->tracks.size();
    routes.build (plan, tracks);
    // The per-track vectors all get the same length, which lets hasTrack() check `trackGains` on
    // behalf of the others.
    trackGains.assign (tracks, 1.0f);
    loopPasses.assign (tracks, 0);
    nextEvent.assign (tracks, 0);
    mutedTracks.assign (tracks, false);
    soloTracks.assign (tracks, false);
    parents.assign (tracks, -1);
    for (std::size_t t = 0; t < tracks; ++t)
    {
        const auto track = static_cast<std::int32_t> (t);
        engine.setTrackGain (track, 1.0f);
        engine.setTrackMuted (track, false);
        engine.setTrackSolo (track, false);
    }
    engine.setTrackParents (parents);
    controllerVolume.fill (arrangementBaseControllerVolume);
    controllerVolumeTime.fill (-std::numeric_limits<double>::infinity());

    startSeconds = std::max (std::isfinite (seconds) ? seconds : 0.0, 0.0);
    resetEvents (startSeconds);
    // The audio keeps the true start position even when startEngine() lets the clock begin
    // earlier.
    engine.setAudioStartSeconds (startSeconds);
    startEngine();

    if (! engine.isPlaying())
    {
        error = audioDeviceRequired;
        return false;
    }
    sendLocatedState (startSeconds);
    running = true;
    return true;
}

// With a negative device offset, a start at 10 s runs the clock from 9.5 s and a start at 0 from
// -0.5 s.
void ArrangementMidiFeed::startEngine()
{
    engine.start (profile.offsetMs < 0.0 ? startSeconds - earlyStartSeconds : startSeconds);
}

// Places each cursor on the first event not before `seconds`, by a binary search that relies on
// events sorted by time. With events at 1, 2 and 2 s, a value of 2 gives index 1, so an event
// exactly at the start is still played.
void ArrangementMidiFeed::resetEvents (double seconds)
{
    for (std::size_t t = 0; t < nextEvent.size(); ++t)
    {
        const auto& events = programme->tracks[t].programme.events;
        nextEvent[t] = static_cast<std::size_t> (
            std::partition_point (events.begin(), events.end(), [seconds] (const PlayEvent& e) { return e.seconds < seconds; })
            - events.begin());
    }
    std::fill (loopPasses.begin(), loopPasses.end(), 0);
}

// Brings the device to the state that holds at `seconds`: first the controller state without
// volumes, then the scaled channel volumes. The held notes are left to planAhead().
void ArrangementMidiFeed::sendLocatedState (double seconds)
{
    const auto tracks = static_cast<std::int32_t> (programme->tracks.size());
    for (std::int32_t t = 0; t < tracks; ++t)
        for (const auto& e : controllerStateBefore (programme->tracks[(std::size_t) t].programme, seconds))
            for (const auto index : routes.of (t, e.status & 0x0F))
            {
                auto status = e.status;
                rewriteMidiChannel (status, plan.assignments[index].channel);
                if (! isVolume (status, e.data1))
                    sink.sendNow (messageOf (status, e.data1, e.data2));
            }

    controllerVolume.fill (arrangementBaseControllerVolume);
    controllerVolumeTime.fill (-std::numeric_limits<double>::infinity());
    for (const auto& a : plan.assignments)
    {
        if (a.track < 0 || a.track >= tracks || a.channel < 0 || a.channel > 15)
            continue;
        for (const auto& e : programme->tracks[(std::size_t) a.track].programme.events)
        {
            // Events are in time order, so the scan ends at the first one past the start; one
            // exactly at the start still counts.
            if (! (e.seconds <= seconds))
                break;
            // Several tracks can share an output channel, so the latest event among them wins, and
            // of two at the same time the one met last.
            if (isVolume (e.status, e.data1) && (e.status & 0x0F) == a.sourceChannel
                && e.seconds >= controllerVolumeTime[(std::size_t) a.channel])
            {
                controllerVolume[(std::size_t) a.channel] = e.data2;
                controllerVolumeTime[(std::size_t) a.channel] = e.seconds;
            }
        }
    }
    sendChannelVolumes();

    // Struck once the engine's clock runs: before that the time at which they are due is
    // not known.
    heldNotesPending = true;
}

// `position` counts whole milliseconds from the step's start. Nothing reaches the sink before
// sendPlanned().
void ArrangementMidiFeed::schedule (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int position)
{
    planned.push_back ({ position, { status, data1, data2 } });
}

void ArrangementMidiFeed::sendPlanned (juce::uint32 startMs)
{
    // Stable, so that messages due together keep their order (a note-off before a note-on).
    std::stable_sort (planned.begin(), planned.end(),
                      [] (const Planned& a, const Planned& b) { return a.position < b.position; });
    // 150 messages go out as blocks of 64, 64 and 22. All carry the same start time, so the split
    // does not move a due time.
    for (std::size_t from = 0; from < planned.size(); from += messagesPerBlock)
    {
        juce::MidiBuffer block;
        const auto to = std::min (planned.size(), from + messagesPerBlock);
        for (auto i = from; i < to; ++i)
            block.addEvent (planned[i].bytes, juce::MidiMessage::getMessageLengthFromFirstByte (planned[i].bytes[0]),
                            planned[i].position);
        sink.sendBlock (block, startMs);
    }
    planned.clear();
}

// Strikes the notes already sounding at the start position, all at the due time of `startSeconds`.
// With the clock at 1000.6 ms and a due time of 1250.9 ms the position is 251, counted from 1000.
// A due time already past gives 0.
void ArrangementMidiFeed::scheduleHeldNotes (const MidiClockPair& clock)
{
    const double base = std::trunc (clock.milliseconds);
    const double ts = midiEventTimestamp (clock, startSeconds, extraMs, profile.offsetMs);
    const int position = static_cast<int> (std::max (std::floor (ts - base + 0.5), 0.0));
    const auto tracks = static_cast<std::int32_t> (programme->tracks.size());
    for (std::int32_t t = 0; t < tracks; ++t)
        for (const auto& note : heldMelodicNotes (programme->tracks[(std::size_t) t].programme, startSeconds, false))
            for (const auto index : routes.of (t, note.status & 0x0F))
            {
                auto status = note.status;
                rewriteMidiChannel (status, plan.assignments[index].channel);
                schedule (status, note.data1, note.data2, position);
            }
}

// For each track, takes events from its cursor until one lies beyond the horizon. Cursors and pass
// counters carry over, so the next call goes on where this one ended.
void ArrangementMidiFeed::planAhead()
{
    if (! running || programme == nullptr)
        return;
    if (! engine.isPlaying())
    {
        // Set before stop(), which leaves the error in place for the caller to read.
        error = audioDeviceRequired;
        stop();
        return;
    }
    // Until the clock runs, the cursors stay put and the held notes stay pending.
    if (! engine.clockRunning())
        return;

    // Read once, so that all messages of this step are timed against the same pair of seconds and
    // milliseconds.
    const auto clock = engine.clock().read();
    engine.setTrackParents (parents);
    const auto g = sharedGains();
    const double timelineHorizon = clock.seconds + planSeconds;
    const double deviceHorizon = clock.milliseconds + planSeconds * 1000.0;
    const double base = std::trunc (clock.milliseconds);
    const double loop = engine.loopSeconds();

    planned.clear();
    // Planned before the events, so that the stable sort keeps a held note ahead of an event due
    // in the same millisecond.
    if (heldNotesPending)
    {
        scheduleHeldNotes (clock);
        heldNotesPending = false;
    }

    const auto tracks = static_cast<std::int32_t> (programme->tracks.size());
    for (std::int32_t t = 0; t < tracks; ++t)
    {
        const auto& events = programme->tracks[(std::size_t) t].programme.events;
        if (events.empty())
            continue;
        auto& next = nextEvent[(std::size_t) t];
        for (;;)
        {
            // At the end of its list a looping track starts over in the next pass. Each pass adds
            // the loop length, so the times keep growing until they reach the horizon: with a loop
            // of 8 s, an event at 1.5 s in pass 2 falls at 17.5 s.
            if (loop > 0.0 && next >= events.size())
            {
                ++loopPasses[(std::size_t) t];
                next = 0;
            }
            if (next >= events.size())
                break;
            const auto& e = events[next];
            const double time = static_cast<double> (loopPasses[(std::size_t) t]) * loop + e.seconds;
            if (time > timelineHorizon)
                break;
            ++next;
            // After a start at 10 s in a loop of 8 s, the event at 1.5 s in pass 1 falls at 9.5 s
            // and is passed over.
            if (time < startSeconds)
                continue;

            const double ts = midiEventTimestamp (clock, time, extraMs, profile.offsetMs);
            // The device offset can push the due time beyond this step although the timeline time
            // is inside it. The cursor steps back so that a later step takes the event.
            if (ts > deviceHorizon)
            {
                --next;
                break;
            }
            for (const auto index : routes.of (t, e.status & 0x0F))
            {
                const auto channel = plan.assignments[index].channel;
                if (channel < 0 || channel > 15)
                    continue;
                auto status = e.status;
                rewriteMidiChannel (status, channel);
                auto value = e.data2;
                if (isVolume (status, e.data1))
                {
                    // Tracks are planned one after the other, so a shared channel can meet its
                    // volumes out of order: after one at 4.2 s, another track's at 4.1 s must not
                    // replace it. The unscaled value is kept, so that sendChannelVolumes() can
                    // scale it again when a gain changes.
                    if (time >= controllerVolumeTime[(std::size_t) channel])
                    {
                        controllerVolume[(std::size_t) channel] = e.data2;
                        controllerVolumeTime[(std::size_t) channel] = time;
                    }
                    const float gain = (std::size_t) channel < g.size() ? g[(std::size_t) channel] : 0.0f;
                    value = static_cast<std::uint8_t> (controllerVolumeGain (e.data2, gain, profile.volumeExponent));
                }
                // An event already due bypasses the blocks. For the others the fraction is cut
                // off, so 250.3 ms ahead becomes position 250.
                if (ts < clock.milliseconds)
                    sink.sendNow (messageOf (status, e.data1, value));
                else
                    schedule (status, e.data1, value, static_cast<int> (std::max (ts - clock.milliseconds, 0.0)));
            }
        }
    }

    // Goes through a 64-bit integer because converting a double beyond the 32-bit range straight
    // to juce::uint32 is undefined; this way the value wraps.
    sendPlanned (static_cast<juce::uint32> (static_cast<juce::int64> (base)));
}

// Keeps the programme, the plan and the track controls. sendLocatedState() has to come after
// sendAllNotesOff(), whose controller reset would otherwise undo the state just sent.
void ArrangementMidiFeed::locate (double seconds)
{
    if (! running || programme == nullptr)
        return;
    sink.clearPending();
    sendAllNotesOff();
    startSeconds = std::isfinite (seconds) ? std::max (seconds, 0.0) : 0.0;
    resetEvents (startSeconds);
    engine.detachCallback();
    engine.setAudioStartSeconds (startSeconds);
    startEngine();
    sendLocatedState (startSeconds);
}

// Can be called again, or without a start: `running` is then false and the device is sent nothing.
void ArrangementMidiFeed::stop()
{
    if (running)
    {
        sink.clearPending();
        sendAllNotesOff();
    }
    running = false;
    heldNotesPending = false;
    engine.detachCallback();
    programme.reset();
}

// Before the first start the vectors are empty, so no index passes and the single-track setters do
// nothing.
bool ArrangementMidiFeed::hasTrack (std::int32_t track) const noexcept
{
    return track >= 0 && static_cast<std::size_t> (track) < trackGains.size();
}

void ArrangementMidiFeed::setTrackGain (std::int32_t track, float gain)
{
    if (! hasTrack (track))
        return;
    // NaN is caught first, since std::clamp does not bring it into range; 1.7 becomes 1.
    trackGains[(std::size_t) track] = std::isnan (gain) ? 0.0f : std::clamp (gain, 0.0f, 1.0f);
    engine.setTrackGain (track, trackGains[(std::size_t) track]);
    refreshImmediateControls();
}

void ArrangementMidiFeed::setTrackMuted (std::int32_t track, bool muted)
{
    if (! hasTrack (track))
        return;
    mutedTracks[(std::size_t) track] = muted;
    engine.setTrackMuted (track, muted);
    refreshImmediateControls();
}

void ArrangementMidiFeed::setTrackSolo (std::int32_t track, bool solo)
{
    if (! hasTrack (track))
        return;
    soloTracks[(std::size_t) track] = solo;
    engine.setTrackSolo (track, solo);
    refreshImmediateControls();
}

void ArrangementMidiFeed::setTrackParent (std::int32_t track, std::int32_t parent)
{
    if (! hasTrack (track))
        return;
    parents[(std::size_t) track] = parent;
    engine.setTrackParent (track, parent);
    refreshImmediateControls();
}

void ArrangementMidiFeed::setTrackParents (const std::vector<std::int32_t>& list)
{
    // A shorter list leaves the remaining parents as they are, and surplus entries are ignored.
    for (std::size_t t = 0; t < list.size() && t < parents.size(); ++t)
        parents[t] = list[t];
    engine.setTrackParents (parents);
    refreshImmediateControls();
}

void ArrangementMidiFeed::setTrackControls (const std::vector<float>& gains, const std::vector<bool>& muted,
                                            const std::vector<bool>& solo, const std::vector<std::int32_t>& list)
{
    for (std::size_t t = 0; t < trackGains.size(); ++t)
    {
        const auto track = static_cast<std::int32_t> (t);
        if (t < gains.size())
        {
            trackGains[t] = std::isnan (gains[t]) ? 0.0f : std::clamp (gains[t], 0.0f, 1.0f);
            engine.setTrackGain (track, trackGains[t]);
        }
        if (t < muted.size())
        {
            mutedTracks[t] = muted[t];
            engine.setTrackMuted (track, muted[t]);
        }
        if (t < solo.size())
        {
            soloTracks[t] = solo[t];
            engine.setTrackSolo (track, solo[t]);
        }
        if (t < list.size())
            parents[t] = list[t];
    }
    // The parents go to the engine in one call, after the loop has stored them.
    engine.setTrackParents (parents);
    refreshImmediateControls();
}

void ArrangementMidiFeed::refreshImmediateControls()
{
    if (running && programme != nullptr)
        sendChannelVolumes();
}

// Scales the last volume known for each channel. JUCE counts channels from 1 and the arrays from
// 0, hence the added 1.
void ArrangementMidiFeed::sendChannelVolumes()
{
    const auto g = sharedGains();
    for (std::size_t c = 0; c < 16 && c < g.size(); ++c)
        sink.sendNow (juce::MidiMessage::controllerEvent (
            static_cast<int> (c) + 1, 7, static_cast<int> (controllerVolumeGain (controllerVolume[c], g[c], profile.volumeExponent))));
}

// Joins the controls of each track with the channels the plan gives it. Callers index the result
// by output channel, from 0.
std::vector<float> ArrangementMidiFeed::sharedGains() const
{
    std::vector<TrackGainInput> tracks;
    tracks.reserve (trackGains.size());
    for (std::size_t t = 0; t < trackGains.size(); ++t)
        tracks.push_back ({ trackGains[t], mutedTracks[t], soloTracks[t], parents[t] });
    std::vector<TrackChannelGain> channels;
    channels.reserve (plan.assignments.size());
    for (const auto& a : plan.assignments)
        channels.push_back ({ a.track, a.channel });
    return sharedChannelGains (tracks, channels);
}

// Sends all notes off, all sound off and reset all controllers on each of the 16 channels, 48
// messages in all. The middle one also cuts notes that are still ringing out.
void ArrangementMidiFeed::sendAllNotesOff()
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        sink.sendNow (juce::MidiMessage::controllerEvent (channel, 123, 0));
        sink.sendNow (juce::MidiMessage::controllerEvent (channel, 120, 0));
        sink.sendNow (juce::MidiMessage::controllerEvent (channel, 121, 0));
    }
}
} // namespace tonvikAudio
