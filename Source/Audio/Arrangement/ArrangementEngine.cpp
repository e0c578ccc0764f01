/*
 * Plays a multi-track programme by turning its timed events into per-block MIDI messages for a set
 * of voices, then mixing their sound with an audio mix. Opening builds the voices, routes and
 * per-track state; starting places every cursor at a frame, sends the state that holds there and
 * registers the callback last. Each block then works out the track gains, sends due events,
 * renders, sums, applies the volume and advances the frame counter. Cursors, volumes and gains are
 * plain vectors shared by both threads, so the message thread removes the callback before it
 * changes them. Mute, solo, gain and group changes reach a running callback through atomics and a
 * triple buffer.
 */
#include "Audio/Arrangement/ArrangementEngine.h"

#include "Audio/Players/ProgrammeLocate.h"
#include "Audio/Midi/GmSoundFont.h"
#include "Audio/Midi/SystemSynth.h"
#include "Audio/Arrangement/TrackGains.h"
#include "Audio/Devices/AudioThreadPriority.h"
#include "Audio/Players/VolumeRamp.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tonvikAudio
{
namespace
{
    constexpr const char* audioDeviceRequired = "audio_device_required";
    // Channels count from 0 here, so this is the tenth MIDI channel, which General MIDI keeps for
    // percussion.
    constexpr std::int32_t drumChannel = 9;

    // Fits SystemSynth to the voice interface. The font copy is fixed at construction, so a voice
    // must stay on the render lane that its copy belongs to.
    class SystemArrangementVoice final : public ArrangementVoice
    {
    public:
        explicit SystemArrangementVoice (int fontCopy) : synth (fontCopy) {}

        // The synth answers with an error text, and an empty one means success; the text itself is
        // dropped here.
        bool prepare (double sampleRate, std::int32_t blockSize) override { return synth.prepare (sampleRate, blockSize).isEmpty(); }

        void sendMidi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int32_t sampleOffset) override
        {
            synth.sendMidi (status, data1, data2, sampleOffset);
        }

        void render (juce::AudioBuffer<float>& buffer, std::int32_t numSamples) override { synth.render (buffer, 0, numSamples); }
        void allNotesOff() override { synth.allNotesOff(); }
        std::int32_t takePendingError() override { return synth.takePendingError(); }

    private:
        SystemSynth synth;
    };

    /** How many threads render `devices` built-in generators: one per font copy at most, and
        no more than the processor runs at once or `most` asks (0: no limit). */
    int renderLanesFor (std::int32_t devices, std::int32_t most)
    {
        // The standard library may report 0 when the processor count is unknown, which would
        // otherwise force the minimum below to 0.
        const auto processors = (std::int32_t) std::max (1u, std::thread::hardware_concurrency());
        // Three devices on eight processors give at most 3 lanes, and a limit of 2 in `most`
        // brings that down to 2.
        auto lanes = std::min ({ devices, (std::int32_t) gmSoundFont::laneCopies, processors });
        if (most > 0)
            lanes = std::min (lanes, most);
        // Also covers zero devices: the result is never below 1, so open can take a remainder by
        // it. A single lane returns before any extra copies are loaded.
        if (lanes < 2)
            return 1;
        gmSoundFont::loadCopies (lanes);
        // Lanes use copies 0 to lanes - 1, so the highest index is tested and dropped while it is
        // absent: 4 lanes without copy 3 become 3.
        while (lanes > 1 && gmSoundFont::copy (lanes - 1) == nullptr)
            --lanes;
        return lanes;
    }

    // MIDI lets a note-on with velocity 0 stand for a note-off, so 0x93 with a second data byte of
    // 0 counts as one here.
    bool isNoteOff (const PlayEvent& e) noexcept
    {
        const auto kind = e.status & 0xF0;
        return kind == 0x80 || (kind == 0x90 && e.data2 == 0);
    }
} // namespace

ArrangementEngine::ArrangementEngine (AudioSetup& audioSetup, double exponent, bool midiMode, VoiceFactory factory)
    : setup (audioSetup), midiDeviceMode (midiMode), volumeExponent (exponent), makeVoice (std::move (factory))
{
}

ArrangementEngine::~ArrangementEngine()
{
    detachCallback();
}

// Non-finite times are passed over, since an infinite end would never be reached. With a last
// note-off at 12.0 s and an audio section ending at 14.5 s the result is 14.5, to which the
// callers add the release.
double ArrangementEngine::programmeEnd (const ArrangementProgramme& programme)
{
    double end = 0.0;
    for (const auto& track : programme.tracks)
        for (const auto& e : track.programme.events)
            if (isNoteOff (e) && std::isfinite (e.seconds))
                end = std::max (end, e.seconds);
    for (const auto& section : programme.audioSections)
        if (std::isfinite (section.end))
            end = std::max (end, section.end);
    return end;
}

// The callback goes first: once removeAudioCallback returns, no block is running and the voices
// can be touched from this thread. Calling it again, or before anything was opened, does no harm,
// so the methods that rebuild state begin with it.
void ArrangementEngine::detach()
{
    if (attached)
    {
        setup.deviceManager().removeAudioCallback (this);
        attached = false;
    }
    for (auto& voice : voices)
        voice->allNotesOff();
    if (audioMix != nullptr)
        audioMix->stop();
    playing = false;
}

void ArrangementEngine::detachCallback()
{
    detach();
}

void ArrangementEngine::loadFontsAhead (std::int32_t devices)
{
    if (devices < 1 || ! SystemSynth::existsOnThisSystem())
        return;
    // Needed on its own, because renderLanesFor returns without loading anything when one lane is
    // enough.
    gmSoundFont::shared();
    // Called for its loading alone. Without a limit it loads at least as many copies as an engine
    // with a thread limit would ask for.
    renderLanesFor (devices, 0);
}

// Leaves the engine stopped and unregistered even on success; start does the rest. A null
// programme or a negative device count returns before anything is replaced, though playback has
// been stopped by then.
bool ArrangementEngine::open (std::shared_ptr<const ArrangementProgramme> newProgramme, ChannelPlan newPlan)
{
    detach();
    openError.clear();
    if (newProgramme == nullptr || newPlan.devices < 0)
        return false;

    programme = std::move (newProgramme);
    plan = std::move (newPlan);

    auto fail = [this] {
        openError = audioDeviceRequired;
        return false;
    };
    // An empty factory compares equal to nullptr and selects the built-in generator.
    const bool systemVoices = makeVoice == nullptr;
    // The generator is demanded only where it would be used: MIDI-device mode, a plan without
    // devices and a given factory all do without it.
    if (! midiDeviceMode && plan.devices > 0 && systemVoices && ! SystemSynth::existsOnThisSystem())
        return fail();
    if (setup.open().isNotEmpty())
        return fail();

    voices.clear();
    voiceBuffers.clear();
    // Generator d renders on lane d % lanes and plays that lane's copy of the font, so no two
    // threads ever play the same copy at once.
    const auto lanes = ! midiDeviceMode && systemVoices ? renderLanesFor (plan.devices, mostRenderThreads) : 1;
    if (lanes < 2)
        renderLanes.reset();
    else if (renderLanes == nullptr || renderLanes->count() != lanes)
    {
        // The old lanes are released first; assigning directly would create the new set while the
        // old one still existed.
        renderLanes.reset();
        renderLanes = std::make_unique<VoiceRenderLanes> (lanes);
    }
    if (! midiDeviceMode)
        for (std::int32_t d = 0; d < plan.devices; ++d)
            voices.push_back (systemVoices ? std::make_unique<SystemArrangementVoice> (d % lanes) : makeVoice());

    // The rate and block size come from the device as it was really opened, and the voices must
    // exist by now because prepareVoices sizes one buffer for each of them.
    auto* device = setup.deviceManager().getCurrentAudioDevice();
    if (device == nullptr || ! prepareVoices (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples()))
        return fail();

    const auto tracks = programme->tracks.size();
    // Controls start again at gain 1 with no mute, solo or parent, so a caller that wants to keep
    // them must save them first, as setTrackInstrument does. They sit behind pointers because
    // atomics cannot be moved within a vector.
    trackControls.clear();
    for (std::size_t t = 0; t < tracks; ++t)
        trackControls.push_back (std::make_unique<TrackControls>());
    trackGain.assign (tracks, 1.0f);
    nextEvent.assign (tracks, 0);
    loopOffsetFrames.assign (tracks, 0);

    // In MIDI-device mode the plan's one device still sets the track gains of the audio mix.
    const auto slots = static_cast<std::size_t> (std::max (plan.devices, 1)) * 16;
    controllerVolume.assign (slots, arrangementBaseControllerVolume);
    // No controller value is negative, so -1 marks a slot whose volume has not been sent and makes
    // the next refresh send it.
    sentVolume.assign (slots, -1);
    channelGain.assign (slots, 0.0f);

    routes.build (plan, tracks);
    // Must follow the creation of the track controls, whose count sets the size of the parent
    // list.
    resetChains();
    endTime = programmeEnd (*programme) + releaseSeconds;
    return true;
}

// Gives each track an empty chain. It runs only from open, after the callback is removed, so
// resetting the whole triple buffer cannot disturb a reader.
void ArrangementEngine::resetChains()
{
    parentList.assign (trackControls.size(), -1);
    ParentChains none;
    none.build (parentList);
    chains.resetAll (none);
}

// Resolves the chains in the buffer the callback is not reading and then hands it over;
// updateChannelGains picks it up at its next call.
void ArrangementEngine::publishChains()
{
    chains.writable().build (parentList);
    chains.publish();
}

// Rate and block size are stored before the voices are tried, so a false result means the engine
// must not play, and the callers return without starting it.
bool ArrangementEngine::prepareVoices (double sampleRate, std::int32_t blockSize)
{
    // The rate is a divisor in the callback and in the device notification, so zero, negative and
    // non-finite values stop here.
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || blockSize < 1)
        return false;
    rate = sampleRate;
    preparedBlockSize = blockSize;

    voiceBuffers.resize (voices.size());
    for (auto& buffer : voiceBuffers)
        if (buffer.getNumChannels() != 2 || buffer.getNumSamples() != blockSize)
        {
            // Buffers that already fit are left alone. Clearing a new one also sets the flag by
            // which the callback recognises a buffer nobody has written to.
            buffer.setSize (2, blockSize);
            buffer.clear();
        }

    for (auto& voice : voices)
        if (! voice->prepare (sampleRate, blockSize))
            return false;
    return true;
}

// The order matters: the rate must be known before resetAt turns seconds into frames, and the
// cursors and controllers must be in place before the callback can run.
void ArrangementEngine::start (double seconds)
{
    if (programme == nullptr)
        return;
    detach();

    auto* device = setup.deviceManager().getCurrentAudioDevice();
    if (device == nullptr || ! prepareVoices (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples()))
        return;

    resetAt (seconds);
    // In MIDI-device mode the mix begins at the audio start, the same time sampleStartReached
    // compares with, and not at the position asked for.
    if (audioMix != nullptr)
        audioMix->start (rate.load(), midiDeviceMode ? audioStart.load() : seconds);
    if (! midiDeviceMode)
        sendLocatedState (seconds);

    // A block that arrives between these two steps stays silent, because the callback returns
    // while playing is false.
    attach();
    playing = true;
}

void ArrangementEngine::attach()
{
    // The device manager announces the running device to a callback it adds; the engine has
    // just been set up for that very device.
    attaching = true;
    // The announcement arrives during this call. With the flag set and the same rate and block
    // size, audioDeviceAboutToStart returns at once and keeps the state already sent to the
    // voices.
    setup.deviceManager().addAudioCallback (this);
    attaching = false;
    attached = true;
}

void ArrangementEngine::resetAt (double seconds)
{
    prefillConfirmed = false;
    clockStarted = false;
    const double r = rate.load();
    const auto frame = samplePosition (std::isfinite (seconds) ? seconds : 0.0, r);
    framePosition = frame;
    std::fill (loopOffsetFrames.begin(), loopOffsetFrames.end(), 0);
    for (std::size_t t = 0; t < nextEvent.size() && t < programme->tracks.size(); ++t)
    {
        const auto& events = programme->tracks[t].programme.events;
        // A binary search, so each track's events must be sorted by time. At 48000 Hz a locate to
        // 2.0 s is frame 96000: an event at 1.5 s (frame 72000) is skipped, while one at exactly
        // 2.0 s is still to be played.
        const auto first = std::partition_point (events.begin(), events.end(), [frame, r] (const PlayEvent& e) {
            return samplePosition (e.seconds, r) < frame;
        });
        nextEvent[t] = static_cast<std::size_t> (first - events.begin());
    }
    std::fill (controllerVolume.begin(), controllerVolume.end(), arrangementBaseControllerVolume);
    std::fill (sentVolume.begin(), sentVolume.end(), -1);
    // Starting from the present user volume keeps the first block from ramping up or down from an
    // older one.
    currentVolume = setup.volumeForAudioThread();
}

// Brings the voices to the state they would have had by playing up to this position. It runs after
// resetAt, which would otherwise wipe the volumes recorded here.
void ArrangementEngine::sendLocatedState (double seconds)
{
    // sendEvent scales volume controllers by the channel gains, so these must be current before
    // the first event goes out.
    updateChannelGains();
    const auto tracks = std::min (programme->tracks.size(), trackControls.size());
    // Controllers of all the tracks go out before any held note, because tracks can share a
    // channel and a note should begin with its final settings.
    for (std::size_t t = 0; t < tracks; ++t)
        for (const auto& e : controllerStateBefore (programme->tracks[t].programme, seconds))
            sendEvent (static_cast<std::int32_t> (t), e, 0);

    for (std::size_t t = 0; t < tracks; ++t)
    {
        const auto track = static_cast<std::int32_t> (t);
        const auto held = heldMelodicNotes (programme->tracks[t].programme, seconds, false);
        if (held.empty())
            continue;
        // A drum hit is over at once: striking it again after a locate would be a new hit.
        for (std::int32_t source = 0; source < 16; ++source)
        {
            const auto targets = routes.of (track, source);
            // A source channel that reaches nothing but drum channels, or has no route at all, is
            // passed over.
            const bool melodic = std::any_of (targets.begin(), targets.end(), [this] (std::uint32_t i) {
                return plan.assignments[i].channel != drumChannel;
            });
            if (! melodic)
                continue;
            for (const auto& note : held)
                if ((note.status & 0x0F) == source)
                    sendEvent (track, note, 0);
        }
    }

    updateChannelGains();
    // Channels whose track had no volume controller before this position are still marked unsent
    // and get the scaled base volume here.
    refreshScaledVolumes();
}

// Works out what each track, and from that each channel, may sound like now. Groups hand down mute
// and solo but not gain: soloing a group keeps its tracks audible, and muting it silences them.
void ArrangementEngine::updateChannelGains() noexcept
{
    const auto& resolved = chains.latest();
    const auto tracks = trackControls.size();
    bool anySolo = false;
    for (const auto& c : trackControls)
        anySolo = anySolo || c->solo.load (std::memory_order_relaxed);

    for (std::size_t t = 0; t < tracks; ++t)
    {
        const auto& own = *trackControls[t];
        bool muted = own.muted.load (std::memory_order_relaxed);
        bool solo = own.solo.load (std::memory_order_relaxed);
        for (const auto a : resolved.of (t))
        {
            const auto& group = *trackControls[(std::size_t) a];
            muted = muted || group.muted.load (std::memory_order_relaxed);
            solo = solo || group.solo.load (std::memory_order_relaxed);
        }
        const float g = own.gain.load (std::memory_order_relaxed);
        // Mute wins over solo, and one solo anywhere silences each track that has none itself or
        // through a group. With track 1 soloed, an unsoloed track 2 at gain 0.8 gets 0.
        trackGain[t] = muted || (anySolo && ! solo) ? 0.0f : (std::isnan (g) ? 0.0f : std::clamp (g, 0.0f, 1.0f));
        if (audioMix != nullptr)
            audioMix->setTrackGain (static_cast<std::int32_t> (t), trackGain[t]);
    }

    // Channels without an assigned track stay at 0.
    std::fill (channelGain.begin(), channelGain.end(), 0.0f);
    for (const auto& a : plan.assignments)
    {
        if (a.track < 0 || static_cast<std::size_t> (a.track) >= tracks || a.device < 0 || a.channel < 0 || a.channel > 15)
            continue;
        const auto slot = static_cast<std::size_t> (a.device) * 16 + static_cast<std::size_t> (a.channel);
        // A channel has a single volume, so the loudest of its tracks decides: gains of 0.3 and
        // 0.8 give 0.8, and muting one track does not silence another on the same channel.
        if (slot < channelGain.size())
            channelGain[slot] = std::max (channelGain[slot], trackGain[(std::size_t) a.track]);
    }
}

// Sends a volume only when the scaled value differs from the last one sent, so calling it every
// block costs no messages while nothing changes. Without voices, as in MIDI-device mode, there is
// nothing to visit.
void ArrangementEngine::refreshScaledVolumes() noexcept
{
    const auto slots = std::min (controllerVolume.size(), voices.size() * 16);
    for (std::size_t j = 0; j < slots; ++j)
    {
        const auto value = static_cast<std::int32_t> (controllerVolumeGain (controllerVolume[j], channelGain[j], volumeExponent));
        if (value == sentVolume[j])
            continue;
        // Slot 41 goes to voice 2 (41 / 16) on channel 9 (41 % 16), as status 0xB9.
        voices[j / 16]->sendMidi (static_cast<std::uint8_t> (0xB0 | (j % 16)), 7, static_cast<std::uint8_t> (value), 0);
        sentVolume[j] = value;
    }
}

// Sends one event to every place its track and source channel are routed to. Assignments that name
// no existing voice or no valid channel are skipped.
void ArrangementEngine::sendEvent (std::int32_t track, const PlayEvent& event, std::int32_t offset) noexcept
{
    for (const auto index : routes.of (track, event.status & 0x0F))
    {
        const auto& a = plan.assignments[index];
        if (a.device < 0 || static_cast<std::size_t> (a.device) >= voices.size() || a.channel < 0 || a.channel > 15)
            continue;
        // Copied afresh for each route, since every target may have its own channel.
        auto status = event.status;
        rewriteMidiChannel (status, a.channel);
        const auto slot = static_cast<std::size_t> (a.device) * 16 + static_cast<std::size_t> (a.channel);
        auto& voice = *voices[(std::size_t) a.device];

        std::uint8_t value = event.data2;
        const bool control = (status & 0xF0) == 0xB0;
        if (control && event.data1 == 7)
        {
            // The programme's own value is kept apart from the scaled one, so a later gain change
            // scales from the original and not from a value already reduced.
            controllerVolume[slot] = event.data2;
            value = static_cast<std::uint8_t> (controllerVolumeGain (event.data2, channelGain[slot], volumeExponent));
            sentVolume[slot] = value;
        }
        voice.sendMidi (status, event.data1, value, offset);

        // A controller reset puts the channel volume back to its start value, which must be
        // scaled like any other.
        if (control && event.data1 == 121)
        {
            controllerVolume[slot] = arrangementBaseControllerVolume;
            const auto scaled = static_cast<std::int32_t> (
                controllerVolumeGain (arrangementBaseControllerVolume, channelGain[slot], volumeExponent));
            voice.sendMidi (static_cast<std::uint8_t> (0xB0 | a.channel), 7, static_cast<std::uint8_t> (scaled), offset);
            sentVolume[slot] = scaled;
        }
    }
}

void ArrangementEngine::allVoicesOff() noexcept
{
    for (auto& voice : voices)
        voice->allNotesOff();
}

// The callback uses the mix without a lock, so this belongs in a stopped engine. The new mix
// receives the loop length but does not play until the next start.
void ArrangementEngine::setAudioMix (std::unique_ptr<ArrangementAudioMix> mix)
{
    if (audioMix != nullptr)
        audioMix->stop();
    audioMix = std::move (mix);
    if (audioMix != nullptr)
        audioMix->setLoopSeconds (loopLength.load());
}

void ArrangementEngine::setTrackGain (std::int32_t track, float gain)
{
    // NaN is caught separately because std::clamp would pass it through.
    if (track >= 0 && static_cast<std::size_t> (track) < trackControls.size())
        trackControls[(std::size_t) track]->gain = std::isnan (gain) ? 0.0f : std::clamp (gain, 0.0f, 1.0f);
}

void ArrangementEngine::setTrackMuted (std::int32_t track, bool muted)
{
    if (track >= 0 && static_cast<std::size_t> (track) < trackControls.size())
        trackControls[(std::size_t) track]->muted = muted;
}

void ArrangementEngine::setTrackSolo (std::int32_t track, bool solo)
{
    if (track >= 0 && static_cast<std::size_t> (track) < trackControls.size())
        trackControls[(std::size_t) track]->solo = solo;
}

void ArrangementEngine::setTrackParent (std::int32_t track, std::int32_t parent)
{
    if (track < 0 || static_cast<std::size_t> (track) >= trackControls.size())
        return;
    trackControls[(std::size_t) track]->parent = parent;
    // An unchanged parent needs no new chains. To set many tracks, setTrackParents resolves them
    // once instead of once for each track.
    if (parentList[(std::size_t) track] == parent)
        return;
    parentList[(std::size_t) track] = parent;
    publishChains();
}

void ArrangementEngine::setTrackParents (const std::vector<std::int32_t>& parents)
{
    bool changed = false;
    // A shorter list changes only the tracks it covers: 3 parents for 5 tracks leave the last two
    // as they were.
    const auto count = std::min (parents.size(), trackControls.size());
    for (std::size_t t = 0; t < count; ++t)
    {
        trackControls[t]->parent = parents[t];
        changed = changed || parentList[t] != parents[t];
        parentList[t] = parents[t];
    }
    if (changed)
        publishChains();
}

// Takes a short path when routing is unchanged, and otherwise opens the engine anew and puts the
// controls back. Either way playback begins at `seconds`, even if the engine was stopped.
void ArrangementEngine::setTrackInstrument (std::shared_ptr<const ArrangementProgramme> newProgramme, ChannelPlan newPlan,
                                            std::int32_t track, double seconds)
{
    // The track must exist in both programmes; if not, nothing changes and whatever is playing
    // goes on.
    if (programme == nullptr || newProgramme == nullptr || track < 0
        || static_cast<std::size_t> (track) >= programme->tracks.size()
        || static_cast<std::size_t> (track) >= newProgramme->tracks.size())
        return;

    auto drumsOf = [track] (const ChannelPlan& p) {
        return std::any_of (p.assignments.begin(), p.assignments.end(), [track] (const TrackChannel& a) {
            return a.track == track && a.channel == drumChannel;
        });
    };

    // Only program changes differ: the voices and controls can stay. The track count must
    // stay too, since the controls and cursors are kept per track.
    if (! drumsOf (plan) && ! drumsOf (newPlan) && plan.devices == newPlan.devices && plan.assignments == newPlan.assignments
        && programme->tracks.size() == newProgramme->tracks.size())
    {
        detach();
        programme = std::move (newProgramme);
        plan = std::move (newPlan);
        endTime = programmeEnd (*programme) + releaseSeconds;
        // A full locate, so that the controller state before this position is taken from the new
        // programme.
        resetAt (seconds);
        if (! midiDeviceMode)
            sendLocatedState (seconds);
        if (audioMix != nullptr)
            audioMix->start (rate.load(), seconds);
        attach();
        playing = true;
        return;
    }

    struct Saved
    {
        float gain;
        bool muted, solo;
        std::int32_t parent;
    };
    std::vector<Saved> saved;
    // open replaces every control with its defaults, so the values are copied out before it.
    for (const auto& c : trackControls)
        saved.push_back ({ c->gain.load(), c->muted.load(), c->solo.load(), c->parent.load() });

    detach();
    if (! open (std::move (newProgramme), std::move (newPlan)))
        return;
    std::vector<std::int32_t> parents (trackControls.size(), -1);
    // Tracks are matched by index; those beyond the old count keep their defaults.
    for (std::size_t t = 0; t < saved.size() && t < trackControls.size(); ++t)
    {
        trackControls[t]->gain = saved[t].gain;
        trackControls[t]->muted = saved[t].muted;
        trackControls[t]->solo = saved[t].solo;
        parents[t] = saved[t].parent;
    }
    // Parents go in together so that the chains are resolved once, after all of them are known.
    setTrackParents (parents);
    start (seconds);
}

float ArrangementEngine::takeTrackPeak (std::size_t track)
{
    // Checked before the cast, which would turn a larger index into a wrong or negative one.
    if (audioMix == nullptr || track > static_cast<std::size_t> (std::numeric_limits<std::int32_t>::max()))
        return 0.0f;
    return audioMix->takeTrackPeak (static_cast<std::int32_t> (track));
}

std::int32_t ArrangementEngine::takePendingError()
{
    // Voices after the first one with an error are not asked, so their errors stay pending for a
    // later call.
    for (auto& voice : voices)
        if (const auto error = voice->takePendingError(); error != 0)
            return error;
    return 0;
}

std::int32_t ArrangementEngine::takeTooManyStretchedCount()
{
    return audioMix != nullptr ? audioMix->takeTooManyStretched() : 0;
}

std::int32_t ArrangementEngine::takeAudioFailureCount()
{
    return audioMix != nullptr ? audioMix->takeAudioFailures() : 0;
}

std::int32_t ArrangementEngine::takeAudioUnderrunCount()
{
    return audioMix != nullptr ? audioMix->takeUnderruns() : 0;
}

std::int64_t ArrangementEngine::takeEmbeddedReadMilliseconds()
{
    // Whole milliseconds only: 1999 microseconds count as 1, and 999 as 0.
    return audioMix != nullptr ? static_cast<std::int64_t> (audioMix->takeEmbeddedReadMicroseconds() / 1000) : 0;
}

bool ArrangementEngine::sampleStartReached (std::int64_t frame) const noexcept
{
    return frame >= samplePosition (audioStart.load(), rate.load());
}

void ArrangementEngine::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                          int numOutputChannels, int numSamples,
                                                          const juce::AudioIODeviceCallbackContext&)
{
    // The generators take a good part of the block; a normal thread would lose the processor
    // to other programs in the middle of one often enough to be heard.
    runThisThreadInRealTime();

    // Done before anything else because each early return below must leave silence, and the device
    // may pass buffers with old contents or null channels.
    for (int c = 0; c < numOutputChannels; ++c)
        if (outputChannelData[c] != nullptr && numSamples > 0)
            juce::FloatVectorOperations::clear (outputChannelData[c], numSamples);
    if (numSamples < 1 || programme == nullptr || ! playing.load())
        return;

    const double r = rate.load();
    const auto frame = framePosition.load();
    const auto blockEnd = frame + numSamples;
    const double endSecondsOfBlock = static_cast<double> (blockEnd) / r;
    const double loop = loopLength.load();
    const auto loopFrames = loop > 0.0 ? samplePosition (loop, r) : std::int64_t { 0 };

    // A MIDI device plays what the feed planned from this clock: the clock must not run
    // before the audio clips can follow it.
    if (midiDeviceMode && audioMix != nullptr && ! prefillConfirmed)
    {
        // Returning here leaves the frame counter where it is, so the next block tries the same
        // position again.
        if (! audioMix->isPrefilled())
            return;
        prefillConfirmed = true;
    }
    // The position is stored before the flag, so a reader that finds the clock running also finds
    // a position for it.
    positionClock.store (static_cast<double> (frame) / r, static_cast<double> (juce::Time::getMillisecondCounter()));
    clockStarted.store (true);

    // Buffers and voices were prepared for a fixed size. A larger block stays silent, but the
    // position still moves on below.
    const bool oversized = numSamples > preparedBlockSize;
    if (! oversized)
    {
        updateChannelGains();

        // Tested against the block's end, so the wait begins before the first clip is due. It must
        // come before the event loop: returning later would leave the cursors advanced while the
        // position stood still.
        if (audioMix != nullptr && ! prefillConfirmed && sampleStartReached (blockEnd))
        {
            if (! audioMix->isPrefilled())
                return;
            prefillConfirmed = true;
        }

        // Refers to the device's own channel memory, so whatever is added to it is already in the
        // output.
        juce::AudioBuffer<float> output (outputChannelData, numOutputChannels, numSamples);
        if (! midiDeviceMode)
        {
            refreshScaledVolumes();

            const auto tracks = std::min (programme->tracks.size(), nextEvent.size());
            // Events go out track by track, so the offsets a voice receives can step back when the
            // next track begins.
            for (std::size_t t = 0; t < tracks; ++t)
            {
                const auto& events = programme->tracks[t].programme.events;
                // With a loop, the wrap below would otherwise read the first event of an empty
                // list.
                if (events.empty())
                    continue;
                for (;;)
                {
                    if (nextEvent[t] >= events.size())
                    {
                        if (loopFrames <= 0)
                            break;
                        // Each pass shifts the track by one loop length, so an event at 0.5 s in a
                        // 2 s loop at 48000 Hz falls on frames 24000, 120000, 216000 and so on.
                        // The growing shift also ends this inner loop.
                        loopOffsetFrames[t] += loopFrames;
                        nextEvent[t] = 0;
                    }
                    const auto& e = events[nextEvent[t]];
                    const auto pos = loopOffsetFrames[t] + samplePosition (e.seconds, r);
                    // The block's end is exclusive: with frame 96000 and 512 samples, an event at
                    // 96100 is sent at offset 100, while one at 96512 waits for the next block.
                    if (pos >= blockEnd)
                        break;
                    ++nextEvent[t];
                    if (pos >= frame)
                        sendEvent (static_cast<std::int32_t> (t), e,
                                   static_cast<std::int32_t> (std::min<std::int64_t> (pos - frame, numSamples - 1)));
                }
            }

            if (renderLanes != nullptr)
            {
                auto renderLane = [this, numSamples] (int lane) noexcept { renderVoices (lane, renderLanes->count(), numSamples); };
                renderLanes->run (renderLane);
            }
            else
            {
                renderVoices (0, 1, numSamples);
            }

            // Summed in voice order whichever lane rendered them: the same samples as one thread.
            for (std::size_t v = 0; v < voices.size(); ++v)
            {
                const auto& buffer = voiceBuffers[v];
                // The flag is still set when a voice wrote nothing, and such a buffer need not be
                // added.
                if (buffer.hasBeenCleared())
                    continue;
                // A mono device gets the first voice channel alone, and outputs beyond the second
                // get nothing from the voices.
                for (int c = 0; c < std::min (numOutputChannels, buffer.getNumChannels()); ++c)
                    if (outputChannelData[c] != nullptr)
                        output.addFrom (c, 0, buffer, c, 0, numSamples);
            }
        }

        if (audioMix != nullptr && sampleStartReached (frame))
            audioMix->addTo (output, numSamples, frame);

        // Applied to the finished sum so that voices and audio mix follow the user volume alike.
        // Clipping comes last because the sum can exceed full scale: 0.8 + 0.7 at full volume is
        // cut from 1.5 to 1.0.
        applyVolumeRamp (output, numSamples, currentVolume, setup.volumeForAudioThread());
        for (int c = 0; c < numOutputChannels; ++c)
            if (outputChannelData[c] != nullptr)
                juce::FloatVectorOperations::clip (outputChannelData[c], outputChannelData[c], -1.0f, 1.0f, numSamples);
    }

    framePosition = blockEnd;
    // A looping programme has no end of its own; it plays until it is stopped.
    if (loopFrames > 0)
        return;
    if (endSecondsOfBlock > endTime)
    {
        allVoicesOff();
        // The callback stays registered and puts out silence until a new start or detach.
        playing = false;
    }
}

// Takes every `lanes`-th voice from `lane` on: with 5 voices and 2 lanes, lane 0 renders 0, 2 and
// 4 and lane 1 renders 1 and 3. No two lanes share a voice or a buffer, and the step matches the
// font copies given out in open.
void ArrangementEngine::renderVoices (int lane, int lanes, std::int32_t numSamples) noexcept
{
    for (auto v = (std::size_t) lane; v < voices.size(); v += (std::size_t) lanes)
    {
        auto& buffer = voiceBuffers[v];
        if (! buffer.hasBeenCleared())
            buffer.clear();
        voices[v]->render (buffer, numSamples);
    }
}

void ArrangementEngine::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;
    if (attaching && device->getCurrentSampleRate() == rate.load() && device->getCurrentBufferSizeSamples() == preparedBlockSize)
        return;
    // Must be worked out before prepareVoices replaces the rate. Frame 96000 at 48000 Hz is 2.0 s,
    // which becomes frame 88200 on a 44100 Hz device.
    const double seconds = static_cast<double> (framePosition.load()) / rate.load();
    if (! prepareVoices (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples()))
        return;
    if (programme == nullptr)
        return;
    resetAt (seconds);
    if (audioMix != nullptr)
        audioMix->resetAt (rate.load(), midiDeviceMode ? audioStart.load() : seconds);
    if (! midiDeviceMode)
        sendLocatedState (seconds);
    // audioDeviceStopped cleared this flag, so a device that comes back resumes without a call to
    // start.
    playing = true;
}

// The frame counter is left alone, which lets audioDeviceAboutToStart carry on from the same
// position.
void ArrangementEngine::audioDeviceStopped()
{
    playing = false;
    allVoicesOff();
    if (audioMix != nullptr)
        audioMix->stop();
}
} // namespace tonvikAudio
