/*
 * Drives arrangement playback from request to sound. play() prepares on the pool's thread and
 * posts the result to the message thread, where prepared() checks it and startOutput() builds the
 * audio mix, the engine and, for a MIDI device, the sink and feed. A timer then follows the engine
 * and ends playback when it stops. Two generation counters drop results that a later call has
 * overtaken. The track controls live here, outside the engine, and are handed to every new output.
 */
#include "Audio/Arrangement/ArrangementPlayback.h"

#include "Audio/Devices/PlaybackOutput.h"
#include "Audio/Arrangement/TrackGains.h"
#include "Core/Bytes/ThreadName.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace tonvikAudio;

namespace
{
// Codes that fail() stores as the error; a text reported by the device or feed takes the place of
// the last two.
constexpr const char* queryFailed = "query_failed";
constexpr const char* memoryBudget = "memory_budget";
constexpr const char* nothingToPlay = "nothing_to_play";
constexpr const char* midiOutputUnavailable = "midi_output_unavailable";
constexpr const char* audioDeviceRequired = "audio_device_required";

/** The audio peak is shown on a scale of 48 decibels. */
constexpr double meterRangeDb = 48.0;

double positiveOrZero (double seconds)
{
    // NaN fails the comparison and infinity the finite test, so both become 0, as negative
    // positions do.
    return seconds > 0.0 && std::isfinite (seconds) ? seconds : 0.0;
}

juce::String millisecondsSince (double startMs)
{
    return juce::String (std::llround (juce::Time::getMillisecondCounterHiRes() - startMs));
}

ChannelTargetKind targetKindOf (OutputKind kind)
{
    return kind == OutputKind::midiDevice ? ChannelTargetKind::midiDevice : ChannelTargetKind::soundGenerator;
}
} // namespace

ArrangementPlayback::ArrangementPlayback (AudioSetup& audioSetup, MidiSetup& midiSetup) : audio (audioSetup), midi (midiSetup)
{
}

ArrangementPlayback::~ArrangementPlayback()
{
    // The order matters: the timer and the pool's jobs go before the output they could meet, and
    // clearing the reference last makes message callbacks that are still queued find a null
    // controller.
    stopTimer();
    pool.removeAllJobs (true, 5000);
    stopOutput();
    masterReference.clear();
}

void ArrangementPlayback::setState (State s)
{
    if (currentState == s)
        return;
    // The new state is stored before the listener runs, so a listener that asks for it gets the
    // new one.
    currentState = s;
    if (onStateChanged)
        onStateChanged();
}

void ArrangementPlayback::play (Request request, double seconds)
{
    // Read before the request is moved into the job below.
    startAtFirstSound = request.startAtFirstSound;
    startSeconds = positiveOrZero (seconds);
    error.clear();
    audioFailures = 0;
    tooManyStretched = 0;
    // Overtakes a preparation still under way. Output that is already running goes on until
    // startOutput() or fail() stops it.
    const auto generation = ++playGeneration;

    setState (State::Preparing);

    const auto kind = targetKindOf (chooseOutputKind (midi.target(), true));
    const double requested = juce::Time::getMillisecondCounterHiRes();
    // Shared ownership lets the job be copied without copying the request. The job moves the
    // contents out, so it can run only once.
    auto owned = std::make_shared<Request> (std::move (request));
    juce::WeakReference<ArrangementPlayback> self (this);

    pool.addJob ([owned, kind, generation, requested, self] {
        tonvik::nameThisThread ("Arrangement preparation");
        auto result = std::make_shared<Prepared> (prepareArrangement (std::move (*owned), kind));
        // Done on the pool's thread before the result is posted, so this loading does not hold up
        // the message thread here.
        if (kind == ChannelTargetKind::soundGenerator && result->programme != nullptr)
            ArrangementEngine::loadFontsAhead (result->plan.devices);
        juce::Logger::writeToLog ("Arrangement | prepared | ms " + millisecondsSince (requested));
        juce::MessageManager::callAsync ([self, generation, result] {
            auto* controller = self.get();
            // After two quick calls with generations 1 and 2, the result of the first finds 2 here
            // and is dropped.
            if (controller == nullptr || controller->playGeneration != generation)
                return;
            // Takes the start position as it is now, not as it was at play(), so a locate() during
            // preparation counts.
            controller->prepared (*result, controller->startSeconds);
        });
    });
}

void ArrangementPlayback::prepared (Prepared& result, double start)
{
    if (! result.error.empty())
    {
        juce::Logger::writeToLog ("Arrangement | query failed | " + juce::String (result.error));
        fail (queryFailed);
        return;
    }
    if (result.programme != nullptr && result.programme->overBudget)
    {
        // Kept although nothing will play, so that counters() and durationSeconds() can still
        // describe the refused programme.
        programme = result.programme;
        fail (memoryBudget);
        return;
    }
    if (result.programme == nullptr)
    {
        fail (nothingToPlay);
        return;
    }
    if (startAtFirstSound)
    {
        const auto first = firstArrangementSound (*result.programme);
        if (! first)
        {
            fail (nothingToPlay);
            return;
        }
        // Both values change: start goes to the output, and startSeconds is what positionSeconds()
        // reports when not playing. A position chosen during preparation is overridden.
        startSeconds = start = *first;
    }

    // Auto names still being prepared by prepareAutoInstruments() are older than these and must
    // not replace them.
    ++autoGeneration;
    if (onAutoInstruments)
        onAutoInstruments (result.autoInstruments);
    startOutput (result, start);
}

void ArrangementPlayback::startOutput (Prepared& result, double start)
{
    // Has to come first, because it also empties the meter lists that are sized for the new
    // programme below.
    stopOutput();

    programme = result.programme;
    noteMeter.reset (*programme, start);
    levels.assign (programme->tracks.size(), 0.0f);
    peaks.assign (programme->tracks.size(), 0.0f);
    peakHolds.assign (programme->tracks.size(), 0);
    plan = result.plan;
    loopLengthSeconds = result.loopLengthSeconds;
    loopLengthTicks = result.loopLengthTicks;
    clipLengthTicks = result.clipLengthTicks;

    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections (std::move (result.sections));
    mix->setLoopSeconds (loopLengthSeconds);
    // An infinite, NaN or negative loop length reaches the engine as 0.
    const double loop = std::isfinite (loopLengthSeconds) && loopLengthSeconds > 0.0 ? loopLengthSeconds : 0.0;

    if (chooseOutputKind (midi.target(), true) == OutputKind::midiDevice)
    {
        engine = std::make_unique<ArrangementEngine> (audio, 1.0, true);
        engine->setLoopSeconds (loop);
        engine->setAudioMix (std::move (mix));

        const auto device = midi.resolveDevice();
        midiSink = std::make_unique<JuceArrangementMidiSink> (device, midi.ports());
        midiFeed = std::make_unique<ArrangementMidiFeed> (*engine, *midiSink);
        // start() is reached only when open() succeeded; either failure ends in the same branch.
        if (! midiFeed->open (device.name, 0.0) || ! midiFeed->start (programme, plan, start))
        {
            // Copied before fail() runs, since that destroys the feed the text comes from.
            const auto text = midiFeed->pendingError();
            fail (text.isNotEmpty() ? text : juce::String (midiOutputUnavailable));
            return;
        }
    }
    else
    {
        engine = std::make_unique<ArrangementEngine> (audio, 2.0, false);
        engine->setLoopSeconds (loop);
        if (! engine->open (programme, plan))
        {
            const auto text = engine->pendingError();
            fail (text.isNotEmpty() ? text : juce::String (audioDeviceRequired));
            return;
        }
        engine->setAudioMix (std::move (mix));
        // Mutes, solos and gains are set before the start, so the first audio does not sound with
        // default controls.
        applyControls();
        engine->start (start);
        if (! engine->isPlaying())
        {
            fail (audioDeviceRequired);
            return;
        }
    }

    // For a MIDI device this is the first time the controls are handed over; for the sound
    // generator it repeats the call made before the start.
    applyControls();
    startTimerHz (30);
    setState (State::Playing);
}

// Tears down in reverse order of building: the feed was made from the engine and the sink, so it
// goes first, and the engine is detached from the audio callback before it is destroyed. The
// programme, plan and track controls stay, so their queries still answer after a stop.
void ArrangementPlayback::stopOutput()
{
    stopTimer();
    midiFeed.reset();
    midiSink.reset();
    if (engine != nullptr)
        engine->detachCallback();
    engine.reset();
    levels.clear();
    peaks.clear();
    peakHolds.clear();
}

void ArrangementPlayback::stop()
{
    // Without this, a preparation still under way would start to play after the stop.
    ++playGeneration;
    stopOutput();
    setState (State::Stopped);
}

void ArrangementPlayback::fail (const juce::String& code)
{
    juce::Logger::writeToLog ("Arrangement | not playable | " + code);
    stopOutput();
    // Set before the state changes, so that a listener told of Stopped already finds the reason.
    error = code;
    setState (State::Stopped);
}

void ArrangementPlayback::timerCallback()
{
    if (midiFeed != nullptr)
        midiFeed->planAhead();
    if (engine == nullptr)
        return;
    // The counts are collected before the playing test, so those from the last moments before the
    // end are still added.
    audioFailures += engine->takeAudioFailureCount();
    tooManyStretched += engine->takeTooManyStretchedCount();

    if (engine->isPlaying())
    {
        if (onPosition)
            onPosition();
        // Returns straight after the listener, which may have stopped playback and destroyed the
        // engine.
        return;
    }
    stopOutput();
    setState (State::Stopped);
}

// Moves the play position in any state. While preparing or stopped only the start position
// changes; while playing, the feed relocates itself, whereas the bare engine is detached and
// started anew.
void ArrangementPlayback::locate (double seconds)
{
    startSeconds = positiveOrZero (seconds);
    if (currentState == State::Playing)
    {
        if (midiFeed != nullptr)
            midiFeed->locate (startSeconds);
        else if (engine != nullptr)
        {
            engine->detachCallback();
            engine->start (startSeconds);
        }
    }
    if (onPosition)
        onPosition();
}

// Finds the automatic instruments without playing. It has its own counter, so it does not cancel a
// running play(). A failed or empty preparation reports nothing, and the listener keeps what it
// had.
void ArrangementPlayback::prepareAutoInstruments (Request request)
{
    const auto generation = ++autoGeneration;
    auto owned = std::make_shared<Request> (std::move (request));
    juce::WeakReference<ArrangementPlayback> self (this);

    pool.addJob ([owned, generation, self] {
        tonvik::nameThisThread ("Arrangement preparation");
        const double began = juce::Time::getMillisecondCounterHiRes();
        auto result = prepareArrangement (std::move (*owned), ChannelTargetKind::soundGenerator);
        juce::Logger::writeToLog ("Arrangement | auto names | ms " + millisecondsSince (began));
        if (! result.error.empty() || result.programme == nullptr)
            return;
        auto instruments = std::make_shared<std::vector<ArrangementAutoInstrument>> (std::move (result.autoInstruments));
        juce::MessageManager::callAsync ([self, generation, instruments] {
            auto* controller = self.get();
            if (controller == nullptr || controller->autoGeneration != generation)
                return;
            if (controller->onAutoInstruments)
                controller->onAutoInstruments (*instruments);
        });
    });
}

void ArrangementPlayback::resetControls (std::vector<bool> mutedFlags, std::vector<std::int32_t> parentList)
{
    // The mute list sets the number of tracks, so it is moved in before solo and gains take their
    // size from it.
    muted = std::move (mutedFlags);
    solo.assign (muted.size(), false);
    gains.assign (muted.size(), 1.0f);
    parents = std::move (parentList);
    startSeconds = 0.0;
    programme.reset();
    plan = {};
    error.clear();
    audioFailures = 0;
    tooManyStretched = 0;
}

void ArrangementPlayback::setTrackMuted (std::int32_t track, bool flag)
{
    if (track < 0 || static_cast<std::size_t> (track) >= muted.size())
        return;
    // Stored first, so the flag lasts while nothing plays and applyControls() passes it to the
    // next output. With a MIDI device both feed and engine exist, and the feed takes precedence;
    // the solo and gain setters work alike.
    muted[(std::size_t) track] = flag;
    if (midiFeed != nullptr)
        midiFeed->setTrackMuted (track, flag);
    else if (engine != nullptr)
        engine->setTrackMuted (track, flag);
}

void ArrangementPlayback::setTrackSolo (std::int32_t track, bool flag)
{
    if (track < 0 || static_cast<std::size_t> (track) >= solo.size())
        return;
    solo[(std::size_t) track] = flag;
    if (midiFeed != nullptr)
        midiFeed->setTrackSolo (track, flag);
    else if (engine != nullptr)
        engine->setTrackSolo (track, flag);
}

void ArrangementPlayback::setTrackGain (std::int32_t track, float gain)
{
    if (track < 0 || static_cast<std::size_t> (track) >= gains.size())
        return;
    gains[(std::size_t) track] = gain;
    if (midiFeed != nullptr)
        midiFeed->setTrackGain (track, gain);
    else if (engine != nullptr)
        engine->setTrackGain (track, gain);
}

std::vector<std::int32_t> ArrangementPlayback::parentsOfTracks() const
{
    // Brings the parents to the length of the mute list: missing entries become -1, meaning top
    // level, and surplus ones are cut.
    std::vector<std::int32_t> list (muted.size(), -1);
    for (std::size_t t = 0; t < list.size() && t < parents.size(); ++t)
        list[t] = parents[t];
    return list;
}

void ArrangementPlayback::applyControls()
{
    // Only tracks with a mute flag take part; the other lists are read no further than
    // they reach.
    const auto tracks = muted.size();
    std::vector<bool> soloFlags (tracks, false);
    std::vector<float> gainValues (tracks, 1.0f);
    for (std::size_t t = 0; t < tracks; ++t)
    {
        if (t < solo.size())
            soloFlags[t] = solo[t];
        if (t < gains.size())
            gainValues[t] = gains[t];
    }

    if (midiFeed != nullptr)
    {
        // The feed takes all controls in one call, while the engine below gets them track by
        // track.
        midiFeed->setTrackControls (gainValues, muted, soloFlags, parentsOfTracks());
        return;
    }
    if (engine == nullptr)
        return;
    engine->setTrackParents (parentsOfTracks());
    for (std::size_t t = 0; t < tracks; ++t)
    {
        const auto track = static_cast<std::int32_t> (t);
        engine->setTrackMuted (track, muted[t]);
        engine->setTrackSolo (track, soloFlags[t]);
        engine->setTrackGain (track, gainValues[t]);
    }
}

double ArrangementPlayback::positionSeconds() const
{
    if (currentState != State::Playing || engine == nullptr)
        return startSeconds;
    // Frame 96000 at 48000 Hz is 2 seconds. In MIDI device mode the result is never below the
    // engine's audio start, so with that at 2.5 the position reads 2.5.
    const double seconds = static_cast<double> (engine->playFrame()) / engine->sampleRate();
    if (engine->isMidiDeviceMode())
        return std::max (seconds, engine->audioStartSeconds());
    return seconds;
}

double ArrangementPlayback::durationSeconds() const
{
    if (programme == nullptr)
        return 0.0;
    // The longer of notes and audio decides: tracks of 8 and 12 seconds with a section ending at
    // 15 give 15.
    double longest = 0.0;
    for (const auto& track : programme->tracks)
        longest = std::max (longest, track.programme.lengthSeconds);
    for (const auto& section : programme->audioSections)
        longest = std::max (longest, section.end);
    return longest;
}

ArrangementCounters ArrangementPlayback::counters() const
{
    if (programme == nullptr)
        return {};
    return static_cast<const ArrangementCounters&> (*programme);
}

// Each call moves the meters on by one step from the stored levels, peaks and holds, and takes the
// audio peaks from the engine. A second caller would therefore disturb the display of the first.
std::pair<std::vector<float>, std::vector<float>> ArrangementPlayback::trackLevels()
{
    if (currentState != State::Playing || engine == nullptr || programme == nullptr)
        return {};

    const auto n = programme->tracks.size();
    auto noteLevels = noteMeter.levelsAt (*programme, positionSeconds());
    noteLevels.resize (n, 0.0f);

    std::vector<TrackGainInput> inputs (n);
    for (std::size_t j = 0; j < n; ++j)
    {
        inputs[j].gain = j < gains.size() ? gains[j] : 1.0f;
        inputs[j].muted = j < muted.size() && muted[j];
        inputs[j].solo = j < solo.size() && solo[j];
        inputs[j].parent = j < parents.size() ? parents[j] : -1;

        const float peak = engine->takeTrackPeak (j);
        // A peak of 0.5 is about -6 dB, so (-6 + 48) / 48 gives 0.875; full scale gives 1, and 48
        // dB below it or less gives 0.
        const float audioLevel = peak > 0.0f ? static_cast<float> (std::clamp ((20.0 * std::log10 (peak) + meterRangeDb) / meterRangeDb, 0.0, 1.0))
                                             : 0.0f;
        noteLevels[j] = std::max (noteLevels[j], audioLevel);
    }

    const auto effective = effectiveTrackGains (inputs);
    levels.resize (n, 0.0f);
    peaks.resize (n, 0.0f);
    peakHolds.resize (n, 0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const bool active = effective[i] != 0.0f;
        // A track with no effective gain drops to 0 at once instead of falling gradually.
        levels[i] = active ? updateMeterLevel (levels[i], effective[i] * noteLevels[i]) : 0.0f;
        const auto peak = updateMeterPeak (peaks[i], levels[i], peakHolds[i], active);
        peaks[i] = peak.peak;
        peakHolds[i] = peak.hold;
    }
    return { levels, peaks };
}

std::vector<bool> ArrangementPlayback::sharedTracks() const
{
    std::vector<bool> flags (plan.sharedTracks.size(), false);
    // A set per device and channel counts a track once, however many assignments it has there.
    // Tracks 0 and 3 on the same channel are both flagged; a track alone on its channel is not.
    std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::int32_t>> groups;
    for (const auto& a : plan.assignments)
        groups[{ a.device, a.channel }].insert (a.track);
    for (const auto& [channel, tracks] : groups)
        if (tracks.size() > 1)
            for (const auto t : tracks)
                if (t >= 0 && static_cast<std::size_t> (t) < flags.size())
                    flags[(std::size_t) t] = true;
    return flags;
}

std::map<std::int64_t, double> ArrangementPlayback::scenePlayheads() const
{
    std::map<std::int64_t, double> heads;
    // Written as a negated comparison so that a NaN loop length also returns no playheads.
    if (currentState != State::Playing || ! (loopLengthSeconds > 0.0))
        return heads;
    const double p = positionSeconds();
    // At 10 seconds in a 4 second loop of 3840 ticks, the remainder is 2 seconds, half the loop,
    // so x is 1920.
    const double x = static_cast<double> (loopLengthTicks) * (std::fmod (p, loopLengthSeconds) / loopLengthSeconds);
    for (const auto& [clip, length] : clipLengthTicks)
        if (const auto fraction = sceneClipPlayhead (x, loopLengthTicks, length))
            heads[clip] = *fraction;
    return heads;
}
