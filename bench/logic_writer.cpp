// The Logic editors in the writer's order on the embedded base template, then the write:
//   - 64 instrument and 60 audio tracks, 2,000 MIDI regions of 16 notes, 500 audio regions,
//     levels and plug-ins on every track and 16 stacks asked for: goal at most 1 s. With that
//     many tracks the objects of the stacks lie past the mixer rows the templates hold, so the
//     stack editor refuses them; the counters say what was written;
//   - 16 stacks over 20 instrument and 20 audio tracks, which the templates can hold.
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicProjectEnd.h"
#include "Core/Encoders/Logic/LogicStrips.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Encoders/Logic/LogicTimeline.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"
#include "Core/Encoders/Logic/LogicTrackStacks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace
{
using tonvik::LogicFile;

// Times a complete Logic export, from a copy of the base template to the serialised bytes.
// exportOf() turns a few counts into an Export, the plain input lists for the editors; write()
// applies them in a fixed order and returns an Outcome; run() repeats that and shows the last
// Outcome as counters. Tracks have to be added before the names, regions, levels, plug-ins and
// stacks that refer to them by number. Those numbers start at 1 and count instrument and audio
// tracks separately.
struct Export
{
    int instruments = 0;
    int audioTracks = 0;
    std::vector<std::string> audioNames;
    std::vector<std::string> instrumentNames;
    std::vector<tonvik::LogicRegionSpec> midi;
    std::vector<tonvik::LogicAudioRegionInput> audio;
    std::vector<tonvik::LogicTrackLevel> levels;
    std::vector<tonvik::LogicInstrumentPlugin> plugins;
    std::vector<tonvik::LogicEffectPlugin> effects;
    std::vector<tonvik::LogicStackItem> stacks;
};

std::string plist()
{
    std::string text = "<plist><dict><key>type</key><integer>1635085685</integer><key>subtype</key><integer>1400467060</integer>"
                       "<key>manufacturer</key><integer>1097034085</integer>";
    // Spaces between XML elements carry no meaning here but give each state over 2,000 characters.
    // The large export holds 188 of them (64 instruments, 124 effects), so copying them is part of
    // the load.
    text.append (2000, ' ');
    return text.append ("</dict></plist>");
}

// The counts act as divisors: instruments must be above zero if there are MIDI regions,
// audioTracks if there are audio regions, and stacks always.
Export exportOf (int instruments, int audioTracks, int midiRegions, int audioRegions, int stacks)
{
    Export e;
    e.instruments = instruments;
    e.audioTracks = audioTracks;
    for (int t = 0; t < audioTracks; ++t)
        e.audioNames.push_back ("Audio track " + std::to_string (t + 1));
    for (int t = 0; t < instruments; ++t)
        e.instrumentNames.push_back ("Instrument track " + std::to_string (t + 1));
    for (int r = 0; r < midiRegions; ++r)
    {
        // With 64 instruments, r = 100 goes to track 37 at position 3840. The last of the sixteen
        // notes starts at 3600, still inside the region's 3840.
        tonvik::LogicRegionSpec spec { "Clip " + std::to_string (r), 1 + r % instruments, {}, static_cast<std::uint32_t> (3840 * (r / instruments)), 3840 };
        for (std::uint32_t n = 0; n < 16; ++n)
            spec.notes.push_back ({ 240 * n, 36 + n, 100, 200 });
        e.midi.push_back (std::move (spec));
    }
    for (int r = 0; r < audioRegions; ++r)
    {
        tonvik::LogicAudioRegionInput in;
        in.trackNumber = 1 + r % audioTracks;
        // The integer division comes first, so regions sharing a row start together: with 60
        // tracks, r = 130 is on track 11 from 8.0 to 12.0.
        in.start = 4.0 * (r / audioTracks);
        in.end = in.start + 4;
        in.sourceEnd = 2;
        // Forty names in turn, so 500 regions share 40 files and the editor meets each name
        // repeatedly.
        in.fileName = "Loop " + std::to_string (r % 40) + ".wav";
        in.container = "WAV";
        in.sampleRate = 44100;
        in.channels = 2;
        in.bitsPerSample = 24;
        in.frames = 88200;
        // Must agree with the fields above: two channels of 24 bits take 6 bytes a frame, and
        // 88,200 frames at 44,100 Hz last the 2 seconds of sourceEnd.
        in.bytes = 88200 * 6 + 44;
        e.audio.push_back (std::move (in));
    }
    for (int t = 1; t <= instruments; ++t)
    {
        // The leading true marks an instrument track; the audio loop below passes false with the
        // same numbers.
        e.levels.push_back ({ true, t, 0.8, 0.4 });
        e.plugins.push_back ({ t, "Synth", plist(), "", true });
        e.effects.push_back ({ true, t, "Reverb", plist(), true });
    }
    for (int t = 1; t <= audioTracks; ++t)
    {
        e.levels.push_back ({ false, t, 1.2, 0.6 });
        e.effects.push_back ({ false, t, "Compressor", plist(), true });
    }
    using Item = tonvik::LogicStackItem;
    // Rounded down, so some tracks stay outside: 124 tracks over 16 stacks give 7 each, which
    // takes in 64 instrument and 48 audio tracks and leaves 12 audio tracks.
    const int perStack = (instruments + audioTracks) / stacks;
    // Both counters run on across the stacks, so no track is put into two of them.
    int instrument = 1, audio = 1;
    for (int s = 0; s < stacks; ++s)
    {
        // The list is flat: a stack entry comes first and its members follow until the next stack
        // entry.
        e.stacks.push_back ({ Item::stack, 0, 0, "Group " + std::to_string (s + 1) });
        for (int m = 0; m < perStack; ++m)
            if (m % 2 == 0 && instrument <= instruments)
                e.stacks.push_back ({ Item::instrumentTrack, instrument++, 1, {} });
            else if (audio <= audioTracks)
                e.stacks.push_back ({ Item::audioTrack, audio++, 1, {} });
    }
    return e;
}

struct Outcome
{
    std::size_t bytes = 0;
    int audioWritten = 0;
    int stacksWritten = 0;
    std::string error;
};

// A failure to add tracks or MIDI regions ends the export with zero bytes. A refused stack does
// not: the error is kept and the rest is still written.
Outcome write (const Export& e)
{
    const auto& t = tonvik::logicTemplates();
    Outcome outcome;
    // A fresh copy each time, so every run starts from the same template and the copying is timed
    // too.
    auto file = t.base;
    std::string error;
    if (! tonvik::addLogicAudioTracks (file, t.plusOneAudio, e.audioTracks, e.audioNames, error)
        || ! tonvik::addLogicInstrumentTracks (file, t.oneInstrumentReference, t.twoInstrumentReference, e.instruments, error))
    {
        outcome.error = error;
        return outcome;
    }
    tonvik::setLogicInstrumentTrackNames (file, e.instrumentNames);
    if (! tonvik::fillLogicMidiRegions (file, t.regionPrototypes, e.midi, error))
    {
        outcome.error = error;
        return outcome;
    }
    outcome.audioWritten = tonvik::fillLogicAudioRegions (file, t.regionPrototypes, e.audio).written;
    std::vector<const tonvik::LogicTrackLevel*> clamped;
    tonvik::setLogicTrackLevels (file, e.levels, clamped);
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, t.pluginDonors, e.plugins, errors);
    tonvik::addLogicEffectPlugins (file, t.pluginDonors, e.effects, errors);
    const auto stacks = tonvik::dropEmptyLogicStacks (e.stacks);
    // Counts only the stack entries, not their members, and after the empty ones were dropped.
    if (tonvik::addLogicTrackStacks (file, t.stackDonor, stacks, error))
        outcome.stacksWritten = static_cast<int> (std::count_if (stacks.begin(), stacks.end(), [] (const auto& i) { return i.role == tonvik::LogicStackItem::stack; }));
    else
        outcome.error = error;
    // 153,600, beyond the last MIDI region of the large export, which ends at 122,880 (32 rows of
    // 3840).
    tonvik::extendLogicProjectEnd (file, 3840u * 40, { { 0, 4, 4 } });
    int refused = 0;
    tonvik::setLogicTimeline (file, tonvik::logicTempoPointsForPlan (120, {}, refused), 4, 4, {}, { { 0, "Start" } });
    outcome.bytes = tonvik::writeLogicFile (file).size();
    return outcome;
}

void run (benchmark::State& state, const Export& e)
{
    Outcome outcome;
    for (auto _ : state)
    {
        outcome = write (e);
        benchmark::DoNotOptimize (outcome);
    }
    state.counters["bytes"] = static_cast<double> (outcome.bytes);
    state.counters["audioRegions"] = outcome.audioWritten;
    state.counters["stacks"] = outcome.stacksWritten;
    // A label instead of SkipWithError, so the timing still counts when only the stacks were
    // refused.
    if (! outcome.error.empty())
        state.SetLabel (outcome.error);
}

void largeExport (benchmark::State& state)
{
    // Static, so the input is built once and outside the timed loop, even if the library calls the
    // function again.
    static const auto e = exportOf (64, 60, 2000, 500, 16);
    run (state, e);
}

void stacksThatFit (benchmark::State& state)
{
    // 40 tracks over 16 stacks give 2 each, one instrument and one audio track, with 4 of each
    // kind left over.
    static const auto e = exportOf (20, 20, 200, 100, 16);
    run (state, e);
}
} // namespace

BENCHMARK (largeExport)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (stacksThatFit)->Unit (benchmark::kMillisecond)->Iterations (5);
