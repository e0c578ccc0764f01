/*
 * Turns tracks of clips into one play programme. A single Builder reads the tempo once, then walks
 * the tracks in order: note clips are shifted by their start tick and gathered into one list per
 * track, which becomes that track's programme, while audio clips go straight into a shared list of
 * sections in seconds. Whatever cannot play is counted instead of raised as an error. The event
 * budget is checked twice, on an estimate while gathering and on the real events after each build,
 * and passing it empties the whole result at the end.
 */
#include "Audio/Arrangement/ArrangementProgrammeBuild.h"

#include "Audio/Arrangement/AudioOnTempoMap.h"
#include "Audio/Players/ClipProgrammeBuild.h"
#include "Audio/Midi/InstrumentGuess.h"
#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Analysis/Uses/InnerAudioClip.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"
#include "Core/Music/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tonvikAudio
{
namespace
{
    // Up to here a double holds each whole number exactly, so a rounded tick survives the cast to
    // an integer unchanged.
    constexpr std::int64_t largestStartTick = 9007199254740991; // 2^53 - 1
    const std::string defaultTempo = "120";

    using Counter = std::int32_t ArrangementCounters::*;

    // The sum, or nothing where it would overflow; a plain signed addition would be undefined
    // there. Callers use it to reject a clip before any of its times are shifted.
    std::optional<std::int64_t> added (std::int64_t a, std::int64_t b) noexcept
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow (a, b, &sum))
            return std::nullopt;
        return sum;
    }

    // Only the exact texts "0" and "false" switch a clip off; an absent value or any other text
    // leaves it on.
    bool isDisabled (const std::optional<std::string>& enable)
    {
        return enable && (*enable == "0" || *enable == "false");
    }

    /** The notes and curves of one track on one timeline. */
    struct Gathered
    {
        /** With their per-note expressions; they serve as the expression list too. */
        std::vector<tonvik::UsedNote> notes;
        std::vector<tonvik::UsedClipCurve> curves;
        // The largest note end or curve point gathered so far, and 0 before the first; it is
        // handed to the programme build with the notes.
        std::int64_t latestTick = 0;
    };

    // Good for one run: `run` moves the result out, and the input is held by reference, so it must
    // outlive the builder.
    class Builder
    {
    public:
        explicit Builder (const ArrangementInput& in) : input (in)
        {
            // The text and the number of the tempo are set together, since some calls take one and
            // some the other. Both fall back to 120 when the text cannot be read.
            const auto bpm = tonvik::tempoBpm (input.tempo);
            tempo = bpm.known ? input.tempo : defaultTempo;
            tempoValue = bpm.known ? bpm.value : 120.0;
            out.tempoDefaulted = ! bpm.known;

            if (bpm.known && input.tempoVaries && input.tempoMapValid)
            {
                // Tried as a candidate first, so `map` is only ever set to a valid map. The rest
                // of the class takes an empty `map` to mean one constant tempo.
                tonvik::TempoMap candidate (tempoValue, input.tempoChanges);
                if (candidate.valid())
                    map.emplace (std::move (candidate));
            }
        }

        ArrangementProgramme run()
        {
            out.tracks.reserve (input.tracks.size());
            for (std::size_t t = 0; t < input.tracks.size(); ++t)
                buildTrack (static_cast<std::int32_t> (t), input.tracks[t]);

            // Left to the end because tracks built before the budget was passed already hold
            // events, and they must fall silent too.
            if (out.overBudget)
                emptyEverything();
            return std::move (out);
        }

    private:
        const ArrangementInput& input;
        ArrangementProgramme out;
        std::string tempo;
        double tempoValue = 120.0;
        std::optional<tonvik::TempoMap> map;
        // Events expected from the clips gathered so far, over all tracks; `total` below is the
        // number really built.
        std::int64_t estimate = 0;
        std::int64_t total = 0;

        const tonvik::TempoMap* mapOrNull() const { return map ? &*map : nullptr; }

        // Raises the same counter on the track and on the whole arrangement, so the totals stay
        // the sum of the tracks.
        void count (ArrangementTrackProgramme& track, Counter counter, std::int32_t by = 1)
        {
            track.*counter += by;
            out.*counter += by;
        }

        void buildTrack (std::int32_t index, const ArrangementTrackInput& in)
        {
            // Added before any early return, so the entry at an index belongs to the input track
            // at that index, even when it stays silent. Audio sections refer to their track by
            // this index.
            out.tracks.push_back ({});
            auto& track = out.tracks.back();
            track.key = in.key;
            track.name = in.name;
            if (out.overBudget || ! in.sounds)
                return;

            Gathered gathered;
            for (const auto& clip : in.clips)
            {
                readClip (index, track, clip, gathered);
                if (out.overBudget)
                    break;
            }

            // Needs the notes of all the track's clips, since a second key in a later clip rules
            // the change out.
            applyDrumKeyFromName (in, gathered);

            // A track with audio clips alone ends here with an empty programme; its sections were
            // already added while its clips were read.
            if (out.overBudget || (gathered.notes.empty() && gathered.curves.empty()))
                return;

            bool defaulted = false;
            track.programme = buildUsedClipProgramme (gathered.notes, gathered.latestTick, tempo, in.instrument, &defaulted,
                                                      gathered.curves, mapOrNull());
            // Only ever set, never cleared, so a later track cannot hide that an earlier one, or
            // the constructor, used the default.
            if (defaulted)
                out.tempoDefaulted = true;

            const auto& built = track.programme;
            if (built.unreadableNotes > 0)
                count (track, &ArrangementCounters::unknownNotes, built.unreadableNotes);
            else if (built.problem == "no notes" || built.problem == "too many notes")
                // A track too large for one programme stays silent; it must not vanish unsaid.
                count (track, &ArrangementCounters::unknownNotes);

            // Counts real events, as the estimate may differ from what the build produced. The
            // track that passes the budget gives up its events at once; the others are emptied
            // when `run` ends.
            total += static_cast<std::int64_t> (built.events.size());
            if (total > arrangementEventBudget)
            {
                out.overBudget = true;
                track.programme = {};
            }
        }

        /** A one-shot drum track (all notes on one key) plays the drum its name names. */
        static void applyDrumKeyFromName (const ArrangementTrackInput& in, Gathered& gathered)
        {
            // Kind 2 keeps its keys. Kind 1 goes on, and any other kind does so only when its
            // `autoKind` is 1.
            const auto& choice = in.instrument;
            if (gathered.notes.empty() || choice.kind == 2 || (choice.kind != 1 && choice.autoKind != 1))
                return;
            // One note on a different key is enough to leave the track as it is. Otherwise each
            // note gets the named drum's key, if the name yields one.
            const auto key = gathered.notes.front().key;
            if (! std::all_of (gathered.notes.begin(), gathered.notes.end(), [key] (const tonvik::UsedNote& n) { return n.key == key; }))
                return;
            if (const auto drum = drumKeyFromName (in.name))
                for (auto& note : gathered.notes)
                    note.key = *drum;
        }

        // The clip's start in ticks, or nothing when its time or unit is absent, unreadable,
        // negative or too large. At a constant 120, a start of "2" seconds is 4 beats, so 3840
        // ticks.
        std::optional<std::int64_t> startTickOf (const ArrangementClipInput& clip) const
        {
            if (! clip.time || ! clip.timeUnit)
                return std::nullopt;

            if (*clip.timeUnit == "beats")
            {
                const auto ticks = tonvik::beatsToTicks (*clip.time);
                if (! ticks.known || ticks.value < 0)
                    return std::nullopt;
                return ticks.value;
            }

            if (*clip.timeUnit != "seconds")
                return std::nullopt;

            const auto seconds = tonvik::readFiniteDouble (*clip.time);
            if (! seconds || *seconds < 0.0)
                return std::nullopt;

            double ticks = 0.0;
            // With a map the tempo changes before the clip count too, so the seconds must go
            // through it; the constant tempo serves only without one.
            if (map)
            {
                ticks = map->beatAtSeconds (*seconds) * static_cast<double> (tonvik::ticksPerBeat);
            }
            else
            {
                const auto t = tonvik::secondsToTicks (*seconds, tempo);
                if (! t.known)
                    return std::nullopt;
                ticks = t.value;
            }

            // The range is tested before the cast, because casting a double that does not fit the
            // integer is undefined.
            const auto rounded = tonvik::roundHalfAway (ticks);
            if (! rounded || *rounded < 0.0 || *rounded > static_cast<double> (largestStartTick))
                return std::nullopt;
            return static_cast<std::int64_t> (*rounded);
        }

        void readClip (std::int32_t index, ArrangementTrackProgramme& track, const ArrangementClipInput& clip, Gathered& gathered)
        {
            // A clip that is switched off is silent by choice, so it raises no counter; the
            // failures below do.
            if (isDisabled (clip.enable))
                return;

            const auto start = startTickOf (clip);
            if (! start)
            {
                count (track, &ArrangementCounters::unreadablePositions);
                return;
            }

            if (clip.isAudio)
            {
                placeAudio (index, track, clip, *start);
                return;
            }

            if (clip.notes.empty() && clip.curves.empty())
            {
                count (track, &ArrangementCounters::unknownNotes);
                return;
            }

            // Checked before anything is copied, so a clip that does not fit leaves the
            // gathered lists as they were.
            std::int64_t latest = gathered.latestTick;
            std::int64_t clipEstimate = 0;
            for (const auto& note : clip.notes)
            {
                // Note times count from the clip's start. Both the shifted start and the shifted
                // end must fit, and a single note that does not drops the whole clip, counted
                // once.
                const auto noteStart = added (note.time, *start);
                const auto noteEnd = noteStart ? added (*noteStart, note.duration) : std::nullopt;
                if (! noteEnd)
                {
                    count (track, &ArrangementCounters::unreadablePositions);
                    return;
                }
                latest = std::max (latest, *noteEnd);
                clipEstimate += 2;
            }
            for (const auto& curve : clip.curves)
            {
                for (const auto& point : curve.points)
                {
                    const auto at = added (point.time, *start);
                    if (! at)
                    {
                        count (track, &ArrangementCounters::unreadablePositions);
                        return;
                    }
                    latest = std::max (latest, *at);
                }
                // A note adds 2 and a curve its points plus 2: three notes and one curve of five
                // points give 6 + 7 = 13.
                clipEstimate += static_cast<std::int64_t> (curve.points.size()) + 2;
            }

            estimate += clipEstimate;
            // Exactly the budget still passes. The estimate runs on across tracks, so many small
            // clips reach the limit just as one large clip does.
            if (estimate > arrangementEventBudget)
            {
                // Nothing of this arrangement will play; copying the clip would only cost memory.
                out.overBudget = true;
                return;
            }

            gathered.latestTick = latest;
            gathered.notes.reserve (gathered.notes.size() + clip.notes.size());
            for (const auto& note : clip.notes)
            {
                gathered.notes.push_back (note);
                // Cannot overflow: the same sum was checked in the first pass.
                gathered.notes.back().time += *start;
            }
            for (const auto& curve : clip.curves)
            {
                gathered.curves.push_back (curve);
                for (auto& point : gathered.curves.back().points)
                    point.time += *start;
            }
        }

        void placeAudio (std::int32_t index, ArrangementTrackProgramme& track, const ArrangementClipInput& audio, std::int64_t startTick)
        {
            const auto missing = [&] { count (track, &ArrangementCounters::audioMissing); };

            // Without a usable map there is no telling which tempo holds at the clip, so it is
            // left out rather than placed wrongly.
            if (! map && input.tempoVaries)
            {
                count (track, &ArrangementCounters::audioDuringTempoChanges);
                return;
            }
            if (audio.sample.empty())
                return missing();

            // A copy, because an outer clip is replaced by its resolved inner clip further down.
            tonvik::Clip clip = audio.clip;
            double beatOffset = 0.0;
            double secondsOffset = 0.0;
            bool hasBeatOffset = false;
            if (! clip.innerClips.empty())
            {
                auto resolved = tonvik::resolveInnerAudioClip (clip, map ? 0.0 : tempoValue);
                if (! resolved)
                    return missing();

                const auto outerTime = clip.time ? tonvik::readFiniteDouble (*clip.time) : std::nullopt;
                const auto innerTime = resolved->time ? tonvik::readFiniteDouble (*resolved->time) : std::nullopt;
                if (outerTime && innerTime && *outerTime != *innerTime)
                {
                    // The inner clip may start later or earlier than the outer one, whose start
                    // tick is all the caller knows. An outer time of 4 beats and an inner time of
                    // 6 give an offset of 2 beats.
                    const double offset = *innerTime - *outerTime;
                    if (clip.timeUnit == "beats")
                    {
                        beatOffset = offset;
                        hasBeatOffset = true;
                    }
                    else if (clip.timeUnit == "seconds" && ! map)
                    {
                        secondsOffset = offset;
                    }
                    else
                    {
                        return missing();
                    }
                }
                // Only now, since the offset above is read in the outer clip's unit.
                clip = std::move (*resolved);
            }

            // Used only with a map. An offset in seconds is missing here because it is accepted
            // only without one.
            const double startBeat = static_cast<double> (startTick) / static_cast<double> (tonvik::ticksPerBeat) + beatOffset;

            std::string clipTempo = tempo;
            double clipBpm = tempoValue;
            if (map)
            {
                // The audio timing takes one tempo as text, so a clip under changing tempo is
                // worked out at its average. The number is kept as well, to turn the resulting
                // seconds back into beats later.
                const auto average = averageBpmOverClip (clip, startBeat, *map);
                const auto text = average ? tonvik::shortestNumberText (*average, true) : std::nullopt;
                if (! text)
                    return missing();
                clipBpm = *average;
                clipTempo = *text;
            }

            const auto use = tonvik::audioAsUsed (clip, clipTempo, false);

            const auto startSeconds = tonvik::ticksToSeconds (startTick, tempo);
            // At 120, an offset of 2 beats becomes 1 second.
            if (hasBeatOffset)
                secondsOffset += beatOffset * 60.0 / tempoValue;
            if (! map && ! startSeconds.known)
                return missing();

            if (! use.known)
                return missing();

            ArrangementAudioSection base;
            base.track = index;
            base.sample = audio.sample;
            base.repitch = ! clip.contents.empty() && clip.contents.front().audioAlgorithm == "repitch";
            const bool followsBeats = audioFollowsBeats (clip);

            for (const auto& section : use.value.sections)
            {
                if (section.certainty == tonvik::AudioCertainty::unknown)
                {
                    count (track, &ArrangementCounters::audioUnknownTiming);
                    continue;
                }

                // Source seconds per timeline second: 4 seconds of source in 2 seconds give 2.
                // Values from 0.25 to 4 are kept; a timeline span of zero gives no finite ratio
                // and is dropped here.
                const double ratio = (section.sourceEnd - section.sourceStart) / (section.timelineEnd - section.timelineStart);
                if (! std::isfinite (ratio) || ratio > 4.0 || ratio < 0.25)
                {
                    count (track, &ArrangementCounters::audioStretchedTooFar);
                    continue;
                }

                // An estimated position still plays; the counter only tells that it was guessed.
                if (section.certainty == tonvik::AudioCertainty::estimated)
                    count (track, &ArrangementCounters::audioGuessedPosition);

                if (map)
                {
                    appendSectionOnTempoMap (out.audioSections, base, section, followsBeats, startBeat, clipBpm, *map);
                    continue;
                }

                auto placed = base;
                // Section times count from the clip's start, so the clip's own start and the inner
                // offset are added to both ends.
                placed.start = startSeconds.value + secondsOffset + section.timelineStart;
                placed.end = startSeconds.value + secondsOffset + section.timelineEnd;
                placed.sourceStart = section.sourceStart;
                placed.sourceEnd = section.sourceEnd;
                out.audioSections.push_back (std::move (placed));
            }
        }

        void emptyEverything()
        {
            out.audioSections.clear();
            for (auto& track : out.tracks)
            {
                // The reset wipes the whole programme, so the problem text must be set after it.
                // Keys, names and counters stay.
                track.programme = {};
                track.programme.problem = "memory_budget";
            }
        }
    };
} // namespace

ArrangementProgramme buildArrangementProgramme (const ArrangementInput& input)
{
    return Builder (input).run();
}
} // namespace tonvikAudio
