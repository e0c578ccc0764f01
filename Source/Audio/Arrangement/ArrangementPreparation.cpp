/*
 * Turns a request into everything playback needs to start: audio clips loaded from the library are
 * merged into the input tracks, a scene is repeated into one common loop, and the programme is
 * built from the result. The channel plan, the automatic instruments and the audio sections are
 * then read off the finished programme, so the merge and the loop layout must come before the
 * build. The link from a section back to its audio file is an index written as text into the
 * clip's sample and parsed again after the build. The functions share no state beyond their
 * arguments and results.
 */
#include "Audio/Arrangement/ArrangementPreparation.h"

#include "Audio/Arrangement/ArrangementProgrammeBuild.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace tonvikAudio
{
namespace
{
    constexpr double ticksPerBeat = 960.0;

    double tempoOf (const ArrangementInput& input)
    {
        // The programme build plays an unreadable or non-positive tempo at 120; the scene
        // loop must agree with it, or the loop would not match what sounds.
        const auto bpm = tonvik::tempoBpm (input.tempo);
        return bpm.known ? bpm.value : 120.0;
    }

    // Two seconds at tempo 120 are 4 beats, hence 3840 ticks. A missing, unreadable, non-positive
    // or too long duration and an unknown unit give nothing. A tiny positive duration can still
    // round to 0 ticks, so callers must test for a length above 0 as well.
    std::optional<std::int64_t> durationTicks (const tonvik::Clip& clip, double tempo)
    {
        if (! clip.duration)
            return std::nullopt;
        const auto value = tonvik::readFiniteDouble (*clip.duration);
        if (! value || *value <= 0.0)
            return std::nullopt;

        double beats = *value;
        if (clip.timeUnit && *clip.timeUnit == "seconds")
        {
            // Written as a negated comparison so that a NaN tempo is refused too.
            if (! (tempo > 0.0))
                return std::nullopt;
            beats = *value * tempo / 60.0;
        }
        else if (clip.timeUnit && *clip.timeUnit != "beats")
            return std::nullopt;

        const auto ticks = tonvik::roundHalfAway (beats * ticksPerBeat);
        if (! ticks || std::abs (*ticks) >= static_cast<double> (tonvik::tickLimit))
            return std::nullopt;
        return static_cast<std::int64_t> (*ticks);
    }

    // Strips factors of two by shifting and subtracts the smaller odd number from the larger until
    // nothing is left. For 12 and 18 the shared shift is 1, the odd part ends at 3, and 3 << 1
    // gives 6. The zero cases return early because __builtin_ctzll is undefined for 0.
    std::uint64_t binaryGcd (std::uint64_t a, std::uint64_t b)
    {
        if (a == 0)
            return b;
        if (b == 0)
            return a;
        const int shift = __builtin_ctzll (a | b);
        a >>= __builtin_ctzll (a);
        do
        {
            b >>= __builtin_ctzll (b);
            if (a > b)
                std::swap (a, b);
            b -= a;
        } while (b != 0);
        return a << shift;
    }

    /** What the programme build will estimate for one copy of a clip input; audio copies
        count as two so that their number is bounded too. */
    std::int64_t copyEstimate (const ArrangementClipInput& clip)
    {
        if (clip.isAudio)
            return 2;
        // Three notes and one curve of five points give 6 + 7 = 13.
        std::int64_t estimate = 2 * static_cast<std::int64_t> (clip.notes.size());
        for (const auto& curve : clip.curves)
            estimate += static_cast<std::int64_t> (curve.points.size()) + 2;
        // At least 1, so that repeats of an empty clip also use up the budget.
        return std::max<std::int64_t> (estimate, 1);
    }

    // An explicit length wins, and only audio falls back on its duration. A note clip without a
    // length gives nothing and is therefore not repeated.
    std::optional<std::int64_t> clipInputLength (const ArrangementClipInput& clip, double tempo)
    {
        if (clip.lengthTicks > 0)
            return clip.lengthTicks;
        if (clip.isAudio && clip.clip.duration)
            return durationTicks (clip.clip, tempo);
        return std::nullopt;
    }

    /** Lays the clips of a scene out as one loop. False when the repeats would pass the event
        budget: the arrangement is then refused as too large without making the copies. */
    bool layOutSceneLoop (ArrangementInput& input, double tempo, ArrangementPrepared& result)
    {
        std::vector<std::int64_t> lengths;
        for (const auto& track : input.tracks)
            for (const auto& clip : track.clips)
                if (const auto length = clipInputLength (clip, tempo))
                {
                    lengths.push_back (*length);
                    if (clip.clipId != 0)
                        result.clipLengthTicks[clip.clipId] = *length;
                }

        const auto loop = sceneLoopTicks (lengths);
        // Without any usable length there is nothing to repeat, so the tracks stay as they came.
        if (! loop)
            return true;
        result.loopLengthTicks = *loop;
        result.loopLengthSeconds = static_cast<double> (*loop) / ticksPerBeat * 60.0 / tempo;

        // The whole scene is counted before the first copy is made, so on refusal the tracks are
        // still unchanged, although the loop length already stands in the result.
        std::int64_t estimate = 0;
        for (const auto& track : input.tracks)
            for (const auto& clip : track.clips)
                if (const auto length = clipInputLength (clip, tempo); length && *length > 0)
                {
                    estimate += (*loop / *length) * copyEstimate (clip);
                    if (estimate > arrangementEventBudget)
                        return false;
                }

        for (auto& track : input.tracks)
        {
            std::vector<ArrangementClipInput> laidOut;
            for (auto& clip : track.clips)
            {
                const auto length = clipInputLength (clip, tempo);
                if (! length || *length <= 0)
                {
                    // A clip without a usable length sounds once per loop, at its own time.
                    laidOut.push_back (std::move (clip));
                    continue;
                }

                const bool seconds = clip.timeUnit && *clip.timeUnit == "seconds";
                // Only whole repeats are laid out: a 300 tick clip in a 1000 tick loop starts at
                // 0, 300 and 600, and the last 100 ticks stay silent. sceneClipPlayhead follows
                // the same rule, so change both together.
                for (std::int64_t k = 0; (k + 1) * *length <= *loop; ++k)
                {
                    // The clip's original time is replaced, so the first repeat starts at 0. The
                    // new time is written in the clip's own unit, because the copy keeps its
                    // timeUnit.
                    double position = static_cast<double> (k * *length) / ticksPerBeat;
                    if (seconds)
                        position = position * 60.0 / tempo;
                    const auto text = tonvik::shortestNumberText (position, true);
                    if (! text)
                        break;
                    auto copy = clip;
                    copy.time = *text;
                    if (copy.isAudio)
                        copy.clip.time = *text;
                    laidOut.push_back (std::move (copy));
                }
            }
            track.clips = std::move (laidOut);
        }
        return true;
    }

    // Sums up a track's events for the channel plan: the channels used, the first program change
    // and the number of notes started.
    ChannelTrackInput channelInputOf (const ArrangementTrackProgramme& track)
    {
        ChannelTrackInput in;
        std::set<std::int32_t> channels;
        bool programFound = false;
        for (const auto& e : track.programme.events)
        {
            // System and meta messages from 0xF0 up carry no channel in their low four bits.
            if (e.status > 0xEF)
                continue;
            channels.insert (e.status & 0x0F);
            if (! programFound && (e.status & 0xF0) == 0xC0)
            {
                in.program = e.data1;
                programFound = true;
            }
            // A note-on with velocity 0 is a note-off in MIDI and is not counted.
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                ++in.noteOns;
        }
        in.channels.assign (channels.begin(), channels.end());
        // Channel 9 counted from zero is the General MIDI percussion channel. A track that also
        // uses another channel does not count as drums.
        in.drums = in.channels.size() == 1 && in.channels.front() == 9;
        return in;
    }

    // The whole text must be a number: "12" gives 12, while "", "12a" and "-1" give nothing. The
    // caller still has to check the index against its list.
    std::optional<std::size_t> loadedIndexOf (const std::string& sample)
    {
        std::size_t value = 0;
        const auto* end = sample.data() + sample.size();
        const auto [at, error] = std::from_chars (sample.data(), end, value);
        if (sample.empty() || error != std::errc() || at != end)
            return std::nullopt;
        return value;
    }

    // Empties the programme but keeps its track entries, so the channel plan built afterwards
    // still has one input per track.
    void refuseAsTooLarge (ArrangementProgramme& programme)
    {
        programme.overBudget = true;
        programme.audioSections.clear();
        for (auto& track : programme.tracks)
        {
            track.programme = {};
            // Set after the reset above, which would otherwise wipe it.
            track.programme.problem = "memory_budget";
        }
    }
} // namespace

// Project id 0 skips the library and prepares the input alone. If the query fails, the result
// carries only the error text.
ArrangementPrepared prepareArrangement (ArrangementRequest request, ChannelTargetKind kind)
{
    std::vector<TonvikQueries::ArrangementAudioClip> loaded;
    if (request.projectId != 0)
    {
        const auto error = TonvikQueries::loadArrangementAudio (request.databaseFile, request.projectId, loaded,
                                                                request.sceneId);
        if (error.isNotEmpty())
        {
            ArrangementPrepared failed;
            failed.error = error.toStdString();
            return failed;
        }
    }
    return prepareLoadedArrangement (std::move (request), std::move (loaded), kind);
}

ArrangementPrepared prepareLoadedArrangement (ArrangementRequest request,
                                              std::vector<TonvikQueries::ArrangementAudioClip> loaded,
                                              ChannelTargetKind kind)
{
    ArrangementPrepared result;
    auto& input = request.input;
    const bool scene = request.sceneId != 0;
    const double tempo = tempoOf (input);

    std::set<std::int64_t> loadedIds;
    for (const auto& clip : loaded)
        loadedIds.insert (clip.clipId);

    // The page adds a placeholder for every clip whose notes it does not hold; those the
    // library gave audio for are replaced by that audio.
    for (auto& track : input.tracks)
        std::erase_if (track.clips, [&] (const ArrangementClipInput& clip) {
            return clip.clipId != 0 && ! clip.isAudio && loadedIds.count (clip.clipId) > 0;
        });

    std::unordered_map<std::int64_t, std::size_t> trackIndex;
    // Position j in trackIds stands for input track j. With a repeated id, emplace keeps the first
    // position.
    for (std::size_t j = 0; j < request.trackIds.size(); ++j)
        trackIndex.emplace (request.trackIds[j], j);

    for (std::size_t j = 0; j < loaded.size(); ++j)
    {
        const auto& audio = loaded[j];
        const auto found = trackIndex.find (audio.trackId);
        // Audio of a track that the request does not list, or that has no input track at its
        // position, is left out.
        if (found == trackIndex.end() || found->second >= input.tracks.size())
            continue;

        ArrangementClipInput clip;
        clip.isAudio = true;
        clip.time = audio.clip.time;
        clip.timeUnit = audio.clip.timeUnit;
        clip.enable = audio.clip.enable;
        clip.clip = audio.clip;
        if (scene)
        {
            // The length goes into the map under the library's clip id here, because the new clip
            // input is not given that id and layOutSceneLoop could not record it.
            clip.lengthTicks = durationTicks (audio.clip, tempo).value_or (0);
            if (clip.lengthTicks > 0)
                result.clipLengthTicks[audio.clipId] = clip.lengthTicks;
        }
        // The index into this preparation's list, not a database id: it finds the file below.
        if (audio.sampleId != 0)
            clip.sample = std::to_string (j);
        input.tracks[found->second].clips.push_back (std::move (clip));
    }

    bool fits = true;
    if (scene)
        fits = layOutSceneLoop (input, tempo, result);

    // The build also runs for a refused scene, on the clips that were not repeated, because
    // refuseAsTooLarge needs the track entries it creates.
    auto programme = buildArrangementProgramme (input);
    if (! fits)
        refuseAsTooLarge (programme);

    std::vector<ChannelTrackInput> channelInputs;
    channelInputs.reserve (programme.tracks.size());
    for (const auto& track : programme.tracks)
        channelInputs.push_back (channelInputOf (track));
    result.plan = buildChannelPlan (channelInputs, ChannelTarget { kind, 32 });
    result.autoInstruments = arrangementAutoInstruments (programme);

    for (const auto& section : programme.audioSections)
    {
        ArrangementAudioSourceSection source;
        source.track = section.track;
        source.start = section.start;
        source.end = section.end;
        source.sourceStart = section.sourceStart;
        source.sourceEnd = section.sourceEnd;
        source.repitch = section.repitch;

        const auto j = loadedIndexOf (section.sample);
        if (j && *j < loaded.size())
        {
            const auto& audio = loaded[*j];
            source.embedded = ! audio.external;
            // File and path are captured by copy because the loaded list ends with this function,
            // while the opener is called later. No sample is opened during preparation.
            source.open = [file = audio.projectFile, path = audio.samplePath.toStdString(), external = audio.external] {
                return tonvik::sampleStream (file, path, external);
            };
        }
        else
        {
            // A section without a loaded sample also gets an opener, which reports the error in
            // its stream, so each section can be opened in the same way.
            source.open = [] {
                tonvik::SampleStream none;
                none.error = "no sample";
                return none;
            };
        }
        result.sections.push_back (std::move (source));
    }

    // Moved last, since the plan, the instruments and the sections above are all read from it.
    result.programme = std::make_shared<const ArrangementProgramme> (std::move (programme));
    return result;
}

// The earliest note-on with a velocity above 0 or audio section start, found by scanning
// everything, so the events need not be sorted. Gives nothing when no sound exists or the time
// found is not finite.
std::optional<double> firstArrangementSound (const ArrangementProgramme& programme)
{
    std::optional<double> first;
    auto consider = [&first] (double seconds) {
        if (! first || seconds < *first)
            first = seconds;
    };
    for (const auto& track : programme.tracks)
        for (const auto& e : track.programme.events)
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                consider (e.seconds);
    for (const auto& section : programme.audioSections)
        consider (section.start);

    if (first && ! std::isfinite (*first))
        return std::nullopt;
    return first;
}

// The least common multiple of the positive lengths, so every clip ends together with the loop:
// 1920 and 2880 give 5760. When that would overflow or pass 64 times the longest clip, the longest
// clip is the loop: 3840 and 3841 would need 14749440 ticks, so the result is 3841.
std::optional<std::int64_t> sceneLoopTicks (const std::vector<std::int64_t>& lengths)
{
    std::int64_t longest = 0;
    for (const auto length : lengths)
        longest = std::max (longest, length);
    if (longest <= 0)
        return std::nullopt;

    // Below 2^57 the product 64 * longest stays under 2^63. From there on the signed 64-bit limit
    // is already the tighter bound.
    constexpr std::int64_t spreadLimit = std::int64_t { 1 } << 57;
    std::uint64_t result = 1;
    for (const auto length : lengths)
    {
        if (length <= 0)
            continue;
        const auto l = static_cast<std::uint64_t> (length);
        // Dividing before multiplying keeps the intermediate value no larger than the multiple
        // itself.
        const auto reduced = result / binaryGcd (result, l);
        std::uint64_t next = 0;
        if (__builtin_mul_overflow (reduced, l, &next) || next > static_cast<std::uint64_t> (std::numeric_limits<std::int64_t>::max()))
            return longest;
        if (longest < spreadLimit && next > 64 * static_cast<std::uint64_t> (longest))
            return longest;
        result = next;
    }
    return static_cast<std::int64_t> (result);
}

// The fraction from 0 to below 1 of the current repeat. With a loop of 1000 and a clip of 300
// ticks, position 450 gives 150 / 300 = 0.5.
std::optional<double> sceneClipPlayhead (double positionTicks, std::int64_t loopTicks, std::int64_t clipTicks)
{
    if (clipTicks < 1 || loopTicks < clipTicks || ! std::isfinite (positionTicks) || positionTicks < 0.0)
        return std::nullopt;
    // The end of the last whole repeat, 900 in that example. Position 950 lies in the silent rest
    // and gives nothing, as does a position at or past the loop's end.
    const auto lastRepeat = loopTicks - loopTicks % clipTicks;
    if (positionTicks >= static_cast<double> (lastRepeat))
        return std::nullopt;
    return std::fmod (positionTicks, static_cast<double> (clipTicks)) / static_cast<double> (clipTicks);
}
} // namespace tonvikAudio
