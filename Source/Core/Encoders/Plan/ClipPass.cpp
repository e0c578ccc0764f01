/*
 * Fills the tracks of a plan with the notes, curve events and audio sections of a project's
 * arrangement clips. addClips first counts the notes to reserve room, then passes each arrangement
 * clip with a known track to addClip, which converts its position and length to beats and hands a
 * PlacedClip to ClipNotes, addCurves and addAudioSections. A clip that fails a position or length
 * check leaves an omitted entry and no content. The plan's tracks must exist before the pass,
 * since trackIndexById gives indices into them. One tally runs through the whole pass, so the
 * curve event limit holds for all clips together.
 */
#include "Core/Encoders/Plan/ClipPass.h"

#include "Core/Analysis/Notes/CurvesToMidi.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace tonvikExport
{
namespace
{
    constexpr double ticksPerBeat = (double) tonvik::ticksPerBeat;
    // Spacing in ticks that curveEventBudget assumes between the events of a linear segment.
    constexpr double curveSampleStep = 10;
    // The notice in wordedVelocity spells this number out, so both must change together.
    constexpr std::int32_t missingVelocity = 100;

    /** What the report calls the clip: its name, or "Clip" when it has none. An empty or blank
        name (some editors write name="") is none, else its notices and entries name no place. */
    std::string clipName (const tonvik::Clip& clip)
    {
        // The name is returned with its surrounding blanks; they matter only for deciding whether
        // there is a name.
        if (clip.name.has_value() && clip.name->find_first_not_of (" \t\r\n") != std::string::npos)
            return *clip.name;
        return "Clip";
    }

    /** The clip's length in beats from its duration text, or the first reason it has none. */
    struct ClipLength
    {
        /** True when a duration text of exactly 0 leaves a clip on a MIDI track open-ended. */
        bool zero = false;

        // Empty together with a null failure means an open-ended clip, not an error.
        std::optional<double> beats;
        const char* failure = nullptr;
    };

    // Three results are possible: a length in beats, a failure text, or neither for a clip without
    // duration text. A duration of 0 passes as open-ended on a MIDI track, while on an audio track
    // it falls through to the failure for an invalid length.
    ClipLength lengthOf (const tonvik::Clip& clip, bool audioTrack, bool seconds, double tempo)
    {
        ClipLength length;
        if (! clip.duration.has_value())
            return length;
        const auto duration = tonvik::readFiniteDouble (*clip.duration);
        if (! audioTrack && duration.has_value() && *duration == 0)
        {
            length.zero = true;
            return length;
        }
        if (! duration.has_value() || ! (*duration > 0))
        {
            length.failure = "Clip length is missing or invalid";
            return length;
        }
        // Needed only for seconds; a clip measured in beats keeps its length without any tempo.
        if (seconds && ! (tempo > 0))
        {
            length.failure = "Clip length in seconds cannot be converted without a readable tempo";
            return length;
        }
        // 3 seconds at 120 give 3 * 120 / 60 = 6 beats.
        const double beats = seconds ? *duration * tempo / 60 : *duration;
        const auto ticks = tonvik::roundHalfAway (beats * ticksPerBeat);
        // A length of 0.0004 beats is 0.384 ticks and rounds to 0, which would leave a clip of no
        // length.
        if (! ticks.has_value() || (*ticks == 0 && beats != 0))
        {
            length.failure = "Clip length is shorter than one tick";
            return length;
        }
        length.beats = beats;
        return length;
    }

    /** Ticks over which the curves are made: the clip's own length, reaching at least past the
        last curve point. */
    std::int64_t curveLengthOf (const ClipLength& length, const std::vector<tonvik::UsedClipCurve>& curves)
    {
        std::int64_t ticks = 0;
        if (length.beats.has_value())
        {
            // The limit is checked while the value is still a double, because casting one too
            // large for 64 bits is undefined. A length over the limit counts as 0 here, leaving
            // the curve points to decide.
            const double whole = std::floor (*length.beats * ticksPerBeat);
            if (std::isfinite (whole) && whole <= (double) largestPlanTick)
                ticks = (std::int64_t) whole;
        }
        // A clip of 2 beats gives 1920 ticks; a last point at tick 2000 raises that to 2001, so
        // the point lies inside the length. A point at the largest 64-bit value is passed over, as
        // adding 1 would overflow.
        for (const auto& curve : curves)
            for (const auto& point : curve.points)
                if (point.time < std::numeric_limits<std::int64_t>::max())
                    ticks = std::max (ticks, point.time + 1);
        return ticks;
    }

    // Writes the sounding notes of one clip to its track and gathers the notices about missing
    // values. The MIDI section is opened by the first note accepted, so a clip whose notes are all
    // refused leaves no empty section. It keeps references to the placed clip, the plan and the
    // tally, which must outlive it.
    class ClipNotes
    {
    public:
        ClipNotes (const PlacedClip& placed, double startTicks, std::optional<double> end, Plan& plan, ClipPassTally& tally)
            : placed (placed), startTicks (startTicks), end (end), plan (plan), tally (tally)
        {
        }

        // A copy would hold the same pending count, and both destructors would hand it to the
        // plan.
        ClipNotes (const ClipNotes&) = delete;
        ClipNotes& operator= (const ClipNotes&) = delete;

        ~ClipNotes() { flushNotice(); }

        // Notices about missing velocity or channel are recorded before the checks, so a note
        // omitted afterwards can still cause one.
        void add (const SoundingNote& note)
        {
            if (! note.hasVelocity)
                addNotice (Missing::velocity);
            if (! note.hasChannel)
                addNotice (Missing::channel);

            // The sums are made in doubles, where extreme note times cannot overflow as they would
            // in 64-bit integers.
            const double time = (double) note.time;
            const double duration = (double) note.duration;
            if (! std::isfinite (startTicks + time) || note.time < 0 || time + startTicks + duration > (double) largestPlanTick
                || ! note.readable || note.duration < 0)
            {
                plan.omitted.push_back ({ placed.name, "Note has an invalid position, pitch or velocity", {} });
                return;
            }
            // Counted here and written below with a length of one tick, so the note still sounds.
            if (note.duration == 0)
                ++tally.notesWithoutLength;

            auto& track = plan.tracks[placed.trackIndex];
            if (! section.has_value())
            {
                // The index the new section is about to get; every note added later for this clip
                // refers to it.
                section = (std::int32_t) track.midiSections.size();
                const auto& clip = *placed.clip;
                // The section starts at the rounded tick, and its end is moved by the same
                // rounding so the length stays. A start of 1.0003 beats is 960.288 ticks, becomes
                // tick 960, and a clip of 2 beats then runs from 1 to 3. An end of -1 marks an
                // open-ended clip.
                track.midiSections.push_back ({ startTicks / ticksPerBeat,
                                                end.has_value() ? (*end - placed.start) + startTicks / ticksPerBeat : -1.0,
                                                clip.name.value_or (std::string()), clip.color.value_or (std::string()),
                                                placed.muted });
            }
            track.notes.push_back ({ time / ticksPerBeat + startTicks / ticksPerBeat,
                                     note.duration == 0 ? 1.0 / ticksPerBeat : duration / ticksPerBeat, note.key,
                                     note.hasVelocity ? note.velocity : missingVelocity, note.channel, placed.muted,
                                     *section });
        }

        bool madeSection() const { return section.has_value(); }

        /** Hands the notices held back to the plan; call before the plan gets another notice. */
        void flushNotice()
        {
            // Does nothing when no notice is pending, so calling it again, as the destructor does,
            // is harmless.
            if (pendingCount > 0)
                plan.notices.append (pending == Missing::velocity ? wordedVelocity() : wordedChannel(), pendingCount);
            pendingCount = 0;
        }

    private:
        enum class Missing
        {
            velocity,
            channel
        };

        /** A clip can give a notice for every one of its notes: equal notices in a row are
            counted and handed on as one run, each worded once. */
        void addNotice (Missing missing)
        {
            // Two notes without velocity followed by one without channel give a run of 2 and a run
            // of 1. A note lacking both breaks the run each time, which keeps the notices in note
            // order.
            if (pendingCount > 0 && pending != missing)
                flushNotice();
            pending = missing;
            ++pendingCount;
        }

        // Built at the first need and kept, so a clip with thousands of such notes builds the text
        // once.
        const std::string& wordedVelocity()
        {
            if (! velocityNotice.has_value())
                velocityNotice = placed.name + ": velocity was missing; export uses 100";
            return *velocityNotice;
        }

        const std::string& wordedChannel()
        {
            if (! channelNotice.has_value())
                channelNotice = placed.name + ": MIDI channel was missing; export uses channel 0";
            return *channelNotice;
        }

        const PlacedClip& placed;
        // Already rounded to a whole tick by addClip, though held as a double; note times in ticks
        // are added to it.
        const double startTicks;
        const std::optional<double> end;
        Plan& plan;
        ClipPassTally& tally;
        // Index into the track's midiSections, empty until a note has been accepted.
        std::optional<std::int32_t> section;
        std::optional<std::string> velocityNotice, channelNotice;
        Missing pending = Missing::velocity;
        std::size_t pendingCount = 0;
    };

    // Adds the clip's curves as MIDI events, or none of them when they would pass the limit. The
    // budget is worked out first, so an oversized curve is refused before its events are made.
    void addCurves (const PlacedClip& placed, const ClipLength& length, double startTicks,
                    const std::vector<tonvik::UsedClipCurve>& curves, Plan& plan, ClipPassTally& tally)
    {
        const auto curveLength = curveLengthOf (length, curves);
        if (curveLength < 1)
            return;

        const auto budget = curveEventBudget (curves, curveLength);
        // The first test alone catches a huge budget, so the sum is formed only from two values
        // within the limit.
        if (budget > maxCurveEvents || tally.curveEvents + budget > maxCurveEvents)
        {
            plan.omitted.push_back ({ placed.name, "MIDI curves exceed the safe export event limit", {} });
            return;
        }

        auto& events = plan.tracks[placed.trackIndex].curveEvents;
        // Event ticks count from the clip's start. Those before it, or past the largest plan tick
        // once the start is added, are dropped without an entry.
        for (const auto& event : tonvik::curvesToMidi (curves, curveLength).events)
            if (event.tick >= 0 && (double) event.tick + startTicks <= (double) largestPlanTick)
                events.push_back ({ event.tick + (std::int64_t) startTicks, event.status, event.data1, event.data2 });
        // Charges the estimate, not the number of events written, so later clips are measured by
        // the same rule as this one.
        tally.curveEvents += budget;
    }

    /** The clip's notes kept apart from its analysis, or none. */
    const std::vector<SoundingNote>* notesApart (const SoundingNoteLists& soundingNotes, std::size_t clipIndex)
    {
        // Null sends the caller to the clip's analysis. A list that is present but empty is
        // returned as it is and means the clip has no notes.
        if (clipIndex >= soundingNotes.size() || ! soundingNotes[clipIndex].has_value())
            return nullptr;
        return &*soundingNotes[clipIndex];
    }

    // Checks one clip and adds all it carries. The checks run from position to length to content,
    // and the first that fails returns with a single omitted entry, before anything has been added
    // to a track.
    void addClip (const tonvik::Project& project, const SoundingNoteLists& soundingNotes, std::size_t clipIndex,
                  std::size_t trackIndex, const ClipPassSettings& settings, Plan& plan, ClipPassTally& tally,
                  VelocityTexts& velocities)
    {
        const auto& clip = project.clips[clipIndex];
        PlacedClip placed;
        placed.clip = &clip;
        placed.trackIndex = trackIndex;
        placed.name = clipName (clip);
        const auto omit = [&] (std::string_view reason, const std::string& where = {})
        { plan.omitted.push_back ({ placed.name, std::string (reason), where }); };

        const auto time = numberOf (clip.time);
        if (! time.has_value() || *time < 0 || ! clip.timeUnit.has_value())
            return omit ("Clip position is unknown or invalid");
        // One unit governs both position and length: lengthOf gets the same flag.
        const bool seconds = *clip.timeUnit == "seconds";
        // With tempo changes no single tempo turns seconds into beats, so the clip is refused
        // rather than placed wrongly.
        if (seconds && plan.tempoAutomated)
            return omit ("Clip position in seconds cannot be converted safely with tempo changes");
        if (seconds && ! (settings.tempo > 0))
            return omit ("Clip position in seconds cannot be converted without a readable tempo");
        if (! seconds && ! isBeats (clip.timeUnit))
            return omit ("Clip position unit is unknown");

        // 1.5 seconds at 120 become 1.5 * 120 / 60 = 3 beats.
        placed.start = seconds ? *time * settings.tempo / 60 : *time;
        if (! std::isfinite (placed.start))
            return omit ("Clip position overflows when converted");
        const auto startTicks = tonvik::roundHalfAway (placed.start * ticksPerBeat);
        // A position above 0 that rounds to tick 0 is refused instead of being moved silently to
        // the project's start; a true 0 is fine.
        if (! startTicks.has_value() || (placed.start != 0 && *startTicks == 0))
            return omit ("Clip position is shorter than one representable tick");

        const auto& track = plan.tracks[trackIndex];
        const bool audioTrack = track.contentType == "audio";
        placed.where = audioWhere (track, trackIndex, placed.start);
        // Length and analysis failures name a place on audio tracks only; elsewhere the entry
        // carries an empty one.
        const std::string lengthWhere = audioTrack ? placed.where : std::string();

        const auto length = lengthOf (clip, audioTrack, seconds, settings.tempo);
        if (length.failure != nullptr)
            return omit (length.failure, lengthWhere);
        std::optional<double> end;
        if (length.beats.has_value())
            end = placed.start + *length.beats;

        // A clip left with only a file it keeps beside its own (a stereo clip whose left file is
        // gone) plays nothing, as one left with no file at all.
        if (audioTrack && std::none_of (clip.contents.begin(), clip.contents.end(), tonvik::playsContent)
            && std::none_of (clip.innerClips.begin(), clip.innerClips.end(), hasAudioContent))
            return omit ("Audio clip has no readable sample", placed.where);

        // A disabled clip is not left out: its notes, MIDI section and audio sections are written
        // as muted. A missing enable text counts as enabled.
        placed.muted = ! textBool (clip.enable, true);

        // Analyses belong to clips by index, so a list shorter than the clips leaves the last ones
        // without.
        if (clipIndex >= project.clipAnalyses.size())
            return omit ("Note analysis is missing", lengthWhere);
        const auto& analysis = project.clipAnalyses[clipIndex];

        if (! analysis.usedNotes.known)
        {
            // No return here: unknown notes cost the clip its notes and curves, but its audio is
            // still tried below.
            omit (analysis.usedNotes.reason);
        }
        else
        {
            ClipNotes notes (placed, *startTicks, end, plan, tally);
            if (const auto* apart = notesApart (soundingNotes, clipIndex))
                for (const auto& note : *apart)
                    notes.add (note);
            else
                for (const auto& used : analysis.usedNotes.value)
                    notes.add (soundingNoteOf (used, velocities));
            // Must come before the notice about the length, or the held-back notices would land
            // behind it.
            notes.flushNotice();
            // Without a section there is no last note to take an end from, so nothing is reported.
            if (length.zero && notes.madeSection())
                plan.notices.push_back (placed.name + ": clip length was 0; the end of its last note is used");
            if (analysis.usedExpressions.known)
                addCurves (placed, length, *startTicks, analysis.usedExpressions.value.curves, plan, tally);
        }

        addAudioSections (placed, settings, plan, tally);
    }
} // namespace

// Estimates how many events the curves will need, from their points and the sampled ticks between
// linear points. Counting stops once the limit is passed, so a result above maxCurveEvents says
// only that it is too many, not how many.
std::int64_t curveEventBudget (const std::vector<tonvik::UsedClipCurve>& curves, std::int64_t length)
{
    std::int64_t count = 0;
    for (const auto& curve : curves)
    {
        const auto& points = curve.points;
        count += (std::int64_t) points.size();
        for (std::size_t i = 0; i + 1 < points.size() && count <= maxCurveEvents; ++i)
        {
            // Segments that are not linear add nothing beyond their points, which were counted
            // above.
            if (points[i].interpolation != "linear")
                continue;
            // In doubles: point times of a damaged packet may lie anywhere in 64 bits.
            const double span = (double) std::min (length, points[i + 1].time) - (double) points[i].time;
            // Two linear points 95 ticks apart add ceil (9.5) + 2 = 12 to their own 2, giving 14.
            // The cap keeps the cast within range and is still high enough to pass the limit.
            if (span > 0)
                count += (std::int64_t) std::min (std::ceil (span / curveSampleStep) + 2, (double) maxCurveEvents + 1);
        }
        if (count > maxCurveEvents)
            break;
    }
    return count;
}

void addClips (const tonvik::Project& project, const SoundingNoteLists& soundingNotes,
               const std::unordered_map<std::string, std::size_t>& trackIndexById, const ClipPassSettings& settings,
               Plan& plan, ClipPassTally& tally)
{
    // Room for every sounding note of a track at once: grown a note at a time, a track's list
    // was copied again at each doubling.
    std::vector<std::size_t> notesPerTrack (plan.tracks.size());
    // The conditions follow those of the main loop below, so the room matches the clips that will
    // be added. Refused notes make it too large at worst.
    for (std::size_t k = 0; k < project.clips.size() && k < project.clipAnalyses.size(); ++k)
    {
        const auto track = trackIndexById.find (project.clips[k].trackDawId);
        if (project.clips[k].placement == tonvik::Placement::arrangement && track != trackIndexById.end()
            && track->second < notesPerTrack.size())
        {
            const auto* apart = notesApart (soundingNotes, k);
            notesPerTrack[track->second] += apart != nullptr ? apart->size() : project.clipAnalyses[k].usedNotes.value.size();
        }
    }
    for (std::size_t t = 0; t < notesPerTrack.size(); ++t)
        plan.tracks[t].notes.reserve (plan.tracks[t].notes.size() + notesPerTrack[t]);

    VelocityTexts velocities;
    // Clips are taken in the project's order, which sets the order of sections, notes and entries
    // in the plan. The index itself is passed on, since analyses and separate notes are looked up
    // by it.
    for (std::size_t k = 0; k < project.clips.size(); ++k)
    {
        const auto& clip = project.clips[k];
        // Clips placed elsewhere are passed over without an entry, while an arrangement clip whose
        // track is unknown is reported.
        if (clip.placement != tonvik::Placement::arrangement)
            continue;
        const auto track = trackIndexById.find (clip.trackDawId);
        if (track == trackIndexById.end())
        {
            plan.omitted.push_back ({ clipName (clip), "Track is missing", {} });
            continue;
        }
        addClip (project, soundingNotes, k, track->second, settings, plan, tally, velocities);
    }
}
} // namespace tonvikExport
