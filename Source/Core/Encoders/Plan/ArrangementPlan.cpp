/*
 * Turns a project into a Plan of tracks, clips, markers and samples for export. The public
 * overloads choose the project to read, the original or a copy with inner clips split, and hand it
 * on to buildFrom. That first checks tempo, signature and tempo changes and stops with a single
 * "Project" omission when one is unusable. Otherwise it creates the tracks, since samples and
 * clips are placed through an index of track ids, then adds markers, cleans the names and sets
 * complete last.
 */
#include "Core/Encoders/Plan/ArrangementPlan.h"

#include "Core/Encoders/Plan/ClipPass.h"
#include "Core/Encoders/Plan/ControlCharacters.h"
#include "Core/Encoders/Plan/InnerAudioClipSplit.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/MusicDna/CalcList.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace tonvikExport
{
namespace
{
    constexpr const char* unusableTiming = "Tempo or time signature is missing, invalid or changes";
    constexpr const char* unknownChanges = "Tempo changes are not known for this project";
    constexpr const char* notWholeSignature = "Time signature is not a positive whole number";

    // The largest std::int32_t, so that the casts in buildFrom stay in range.
    constexpr double largestSignature = 2147483647.0;

    // What the plan holds so far is kept; complete is not set.
    Plan stopped (Plan plan, const char* reason)
    {
        plan.omitted.push_back ({ "Project", reason, {} });
        return plan;
    }

    // Fractions pass here and are caught in buildFrom: 3.5 is truncated to 3, differs from it and
    // stops with notWholeSignature. The negated test also refuses a NaN.
    std::optional<double> signaturePart (const std::optional<std::string>& text)
    {
        const auto value = numberOf (text);
        if (! value.has_value() || ! (*value > 0) || *value > largestSignature)
            return std::nullopt;
        return value;
    }

    Track trackOf (const tonvik::Track& source)
    {
        Track track;
        track.name = source.name.value_or (std::string());
        track.muted = textBool (source.muted, false);
        track.contentType = source.contentType.value_or (std::string());
        track.id = source.dawId;
        track.color = source.color.value_or (std::string());
        track.parent = source.parentDawId.value_or (std::string());
        track.destination = source.destination.value_or (std::string());
        track.volume = numberOf (source.volume);
        track.pan = numberOf (source.pan);
        return track;
    }

    void addInstrumentSamples (const tonvik::Project& project, const std::unordered_map<std::string, std::size_t>& trackIndexById,
                               Plan& plan)
    {
        constexpr const char* invalidSample = "Instrument sample has an invalid path or key range";
        for (const auto& sample : project.instrumentSamples)
        {
            // A sample that names an archive is passed over without an entry in the plan.
            if (sample.archive.has_value() && ! sample.archive->empty())
                continue;

            // A missing track id and an id no track has both end as unplaced.
            const auto found = sample.trackDawId.has_value() ? trackIndexById.find (*sample.trackDawId) : trackIndexById.end();
            if (found != trackIndexById.end())
            {
                auto& track = plan.tracks[found->second];
                if (! sample.path.empty())
                    track.instrumentSamples.push_back ({ sample.path, sample.device, sample.part, sample.keyLow, sample.keyHigh });
                else
                    plan.omitted.push_back ({ sample.part.empty() ? track.name : sample.part, invalidSample, {} });
                continue;
            }

            // Listed by part name, or by path where that is empty. Only a sample that did name a
            // track is also reported as omitted when its path is empty.
            plan.unplacedSamples.push_back (sample.part.empty() ? sample.path : sample.part);
            if (sample.trackDawId.has_value() && sample.path.empty())
                plan.omitted.push_back ({ sample.part, invalidSample, {} });
        }
    }

    void addMarkers (const tonvik::Project& project, Plan& plan)
    {
        for (const auto& marker : project.markers)
        {
            const auto beat = tonvik::readFiniteDouble (marker.time);
            // Minus zero passes this test, and adding 0.0 turns it into plain zero.
            if (beat.has_value() && *beat >= 0)
                plan.markers.push_back ({ *beat + 0.0, marker.name.value_or (std::string()) });
            else
                plan.omitted.push_back ({ "Marker", "Position is unknown or invalid", {} });
        }
    }

    void cleanNames (Plan& plan)
    {
        for (auto& track : plan.tracks)
        {
            replaceControlCharacters (track.name);
            for (auto& section : track.midiSections)
                replaceControlCharacters (section.name);
        }
        for (auto& marker : plan.markers)
            replaceControlCharacters (marker.name);
        // An absent channel name stays absent rather than becoming an empty one.
        for (auto& channel : plan.channels)
            if (channel.name.has_value())
                replaceControlCharacters (*channel.name);
    }

    Plan buildFrom (const tonvik::Project& project, const SoundingNoteLists& soundingNotes, const PlanSwitches& switches)
    {
        Plan plan;

        const auto tempo = numberOf (project.tempo);
        const bool tempoUsable = tempo.has_value() && *tempo > 0;
        if (! tempoUsable && ! switches.allowMissingTempo)
            return stopped (std::move (plan), unusableTiming);

        const auto numerator = signaturePart (project.timeSigNum);
        const auto denominator = signaturePart (project.timeSigDen);
        if (! numerator.has_value() || ! denominator.has_value())
            return stopped (std::move (plan), unusableTiming);
        if (project.tempoAutomated && ! switches.allowTempoChanges)
            return stopped (std::move (plan), unusableTiming);
        // Signature changes must be known already here, while unknown tempo changes pass on to the
        // check below and get the reason unknownChanges.
        if (project.timeSigAutomated && (! switches.allowTempoChanges || ! tempoChangesKnown (project)))
            return stopped (std::move (plan), unusableTiming);

        // A tempo of 0 or less is no tempo: writers only test for a value above 0.
        plan.baseTempo = tempoUsable ? *tempo : 0;
        plan.tempoAutomated = project.tempoAutomated;
        plan.signatureAutomated = project.timeSigAutomated;
        if (plan.tempoAutomated || plan.signatureAutomated)
        {
            // An empty list stops the plan even when the course was read, since a project marked
            // as changing must bring its changes.
            if ((plan.tempoAutomated && ! tempoChangesKnown (project)) || project.tempoChanges.empty())
                return stopped (std::move (plan), unknownChanges);
            plan.tempoChanges = project.tempoChanges;
        }

        plan.numerator = (std::int32_t) std::trunc (*numerator);
        plan.denominator = (std::int32_t) std::trunc (*denominator);
        plan.channels = project.channels;
        // The key is taken over only when it parses; otherwise it is left unset and the plan goes
        // on.
        if (project.declaredKey.known && tonvik::parseKeyName (project.declaredKey.value))
            plan.key = project.declaredKey.value;
        if (plan.numerator < 1 || plan.denominator < 1 || *numerator != std::trunc (*numerator)
            || *denominator != std::trunc (*denominator))
            return stopped (std::move (plan), notWholeSignature);

        std::unordered_map<std::string, std::size_t> trackIndexById;
        plan.tracks.reserve (project.tracks.size());
        for (std::size_t i = 0; i < project.tracks.size(); ++i)
        {
            plan.tracks.push_back (trackOf (project.tracks[i]));
            // Both track lists share the index i. emplace keeps the first track where an id occurs
            // twice, so clips and samples go to that one.
            trackIndexById.emplace (project.tracks[i].dawId, i);
        }

        addInstrumentSamples (project, trackIndexById, plan);

        ClipPassSettings settings;
        settings.tempoText = project.tempo;
        settings.tempo = plan.baseTempo;
        settings.tempoAutomated = plan.tempoAutomated;
        // Changes of signature alone leave the tempo map unset, although plan.tempoChanges is
        // filled.
        if (plan.tempoAutomated)
            settings.tempoMap.emplace (plan.baseTempo, plan.tempoChanges);
        settings.allowStretchedAudio = switches.allowStretchedAudio;
        ClipPassTally tally;
        addClips (project, soundingNotes, trackIndexById, settings, plan, tally);

        if (tally.notesWithoutLength > 0)
            plan.notices.push_back (std::to_string (tally.notesWithoutLength)
                                    + " notes with no length were written with the shortest possible length");
        if (tally.assumedAudioClips > 0)
            plan.notices.push_back (std::to_string (tally.assumedAudioClips)
                                    + " audio clips use a sample position assumed beyond the warp markers");

        addMarkers (project, plan);
        // Runs after tracks, clips and markers are in place, so that the names they bring are
        // covered.
        cleanNames (plan);
        plan.complete = true;
        return plan;
    }
} // namespace

// For formats that tempoCourseFormat accepts only the read flag counts, so a filled list without
// it still means unknown; for other formats a non-empty list is enough.
bool tempoChangesKnown (const tonvik::Project& project)
{
    if (tonvik::tempoCourseFormat (project.sourceFormat))
        return project.tempoCourseRead;
    return project.tempoCourseRead || ! project.tempoChanges.empty();
}

Plan buildArrangementPlan (const tonvik::Project& project, PlanSwitches switches)
{
    if (! switches.splitInnerClips)
        return buildFrom (project, {}, switches);

    // The split works on a copy, so the caller's project keeps its clips.
    auto copy = project;
    splitInnerAudioClips (copy);
    return buildFrom (copy, {}, switches);
}

Plan buildArrangementPlan (const tonvik::Project& project, const SoundingNoteLists& soundingNotes, PlanSwitches switches)
{
    // A split would renumber the clips, and the lists follow the project's own numbering.
    return buildFrom (project, soundingNotes, switches);
}

Plan buildArrangementPlan (const tonvik::Project& project, bool allowTempoChanges, bool allowStretchedAudio,
                           bool allowMissingTempo, bool splitInnerClips)
{
    // The initializer is positional: all four values are bools, so a changed field order in
    // PlanSwitches would still compile and swap switches silently.
    return buildArrangementPlan (project, PlanSwitches { allowTempoChanges, allowStretchedAudio, allowMissingTempo, splitInnerClips });
}
} // namespace tonvikExport
