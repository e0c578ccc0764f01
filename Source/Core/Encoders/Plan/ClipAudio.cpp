/*
 * Turns the audio of one placed arrangement clip into audio sections on its plan track, with
 * positions in beats and sample ranges in seconds. addAudioSections gathers the clip's audio
 * contents, settles the tempo that holds where the clip lies, lets audioAsUsed work out the
 * sections of one content at a time, then checks and places them. What fails a check becomes an
 * omitted entry with an English reason, and the rest of the clip goes on where it can. The caller
 * must have set the clip, track index, name, start, muted flag and place text of the PlacedClip
 * beforehand.
 */
#include "Core/Analysis/Uses/InnerAudioClip.h"
#include "Core/Encoders/Plan/ClipPass.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tonvikExport
{
namespace
{
    // Largest difference between timeline length and sample length that still counts as
    // unstretched, so that rounding in the subtractions does not mark a section as stretched.
    constexpr double stretchTolerance = 1e-9;

    /** A beat position that a tick grid of 960 per beat can carry: not a nonzero position that
        rounds to tick 0. */
    bool representable (double beats)
    {
        // Negative, infinite and NaN positions are refused before the rounding.
        if (! std::isfinite (beats) || beats < 0)
            return false;
        // At 960 ticks per beat, 0.0005 beats is 0.48 ticks and rounds to 0, so it is refused;
        // 0.0006 beats is 0.576 ticks, rounds to 1 and passes. Exactly 0 passes.
        const auto ticks = tonvik::roundHalfAway (beats * (double) tonvik::ticksPerBeat);
        return ticks.has_value() && (*ticks != 0 || beats == 0);
    }

    // The audio contents the clip plays, its own first. The pointers reach into the clip, which
    // must outlive them and stay unchanged meanwhile.
    std::vector<const tonvik::Content*> audioContentsOf (const tonvik::Clip& clip)
    {
        std::vector<const tonvik::Content*> contents;
        for (const auto& content : clip.contents)
            if (content.kind == tonvik::ContentKind::audio && tonvik::playsContent (content))
                contents.push_back (&content);

        // The common wrapping of one audio clip in a clip of no content of its own.
        if (clip.contents.empty() && clip.innerClips.size() == 1)
        {
            const auto& inner = clip.innerClips.front();
            if (inner.contents.size() == 1 && inner.contents.front().kind == tonvik::ContentKind::audio)
                contents.push_back (&inner.contents.front());
        }
        return contents;
    }

    /** The file the clip keeps without playing it, or empty. */
    std::string keptFileOf (const tonvik::Clip& clip)
    {
        // With several such contents, the first one in the clip's order is taken.
        for (const auto& content : clip.contents)
            if (! tonvik::playsContent (content) && content.audioExternal == "true" && ! content.audioPath.empty())
                return content.audioPath;
        return {};
    }

    // One rule that maps a German reason from the audio analysis to the English text of the
    // report.
    struct ReasonRow
    {
        std::string_view german;
        // True: the reason need only begin with the German text; false: it must equal it. So
        // "nicht_unterstuetzt: innere Clips" with more text behind it misses its own row and ends
        // at the general last one.
        bool prefix;
        std::string_view english;
    };

    constexpr std::string_view playback = "Audio playback settings cannot be resolved safely";
    constexpr std::string_view loop = "Audio loop settings cannot be resolved safely";
    constexpr std::string_view warps = "Audio warp markers are invalid";
    constexpr std::string_view structure = "Audio clip structure cannot be resolved safely";

    // First match wins: the general "nicht_unterstuetzt:" rows come last.
    constexpr ReasonRow reasonRows[] = {
        { "nicht_unterstuetzt: Tempo automatisiert", false, playback },
        { "nicht_unterstuetzt: Zeiteinheit", true, playback },
        { "nicht_unterstuetzt: Schleife mit nur einer Grenze", false, loop },
        { "nicht_unterstuetzt: playStop vor playStart", false, loop },
        { "nicht_unterstuetzt: Schleife zusammen mit playStop", false, loop },
        { "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn", false, loop },
        { "nicht_unterstuetzt: playStart hinter dem Schleifenende", false, loop },
        { "nicht_unterstuetzt: Dehnungsmarken nicht aufsteigend", false, warps },
        { "nicht_unterstuetzt: Dehnungsmarken zeigen nicht auf Sekunden im Sample", false, warps },
        { "nicht_unterstuetzt: Dehnungsmarken in ", true, warps },
        { "nicht_unterstuetzt: innere Clips", false, structure },
        { "nicht_unterstuetzt: nicht genau ein Audioinhalt", false, structure },
        { "nicht_unterstuetzt: Clip ohne duration und ohne playStop", false, "Audio clip length cannot be determined" },
        { "nicht_unterstuetzt: Clip:", true, "Audio clip contains unsupported content" },
        { "nicht_unterstuetzt:", true, "Audio position cannot be resolved safely" },
    };
} // namespace

// Takes the first matching row of reasonRows; a reason that no row matches comes back unchanged,
// so it still reaches the report.
std::string englishAudioReason (const std::string& reason)
{
    for (const auto& row : reasonRows)
    {
        if (row.prefix ? reason.starts_with (row.german) : reason == row.german)
            return std::string (row.english);
    }
    return reason;
}

bool isStretched (const tonvik::AudioSection& section)
{
    const double timeline = section.timelineEnd - section.timelineStart;
    const double sample = section.sourceEnd - section.sourceStart;
    return std::fabs (timeline - sample) > stretchTolerance;
}

void addAudioSections (const PlacedClip& placed, const ClipPassSettings& settings, Plan& plan, ClipPassTally& tally)
{
    const auto& clip = *placed.clip;
    auto& track = plan.tracks[placed.trackIndex];
    const double tempo = settings.tempo;
    // A copy that omit reads by reference: changing it further down changes the place given in the
    // entries that follow.
    std::string where = placed.where;
    const auto omit = [&] (std::string_view reason) { plan.omitted.push_back ({ placed.name, std::string (reason), where }); };

    const auto keptFile = keptFileOf (clip);
    const auto contents = audioContentsOf (clip);
    // Remembered so that the notice at the end depends on sections this clip added, not on those
    // of earlier clips on the track.
    const auto sectionsBefore = track.audioSections.size();
    // Tested before the tempo, so a clip without audio, such as a plain note clip, returns without
    // an entry even when the tempo is unreadable.
    if (contents.empty())
    {
        if (std::any_of (clip.innerClips.begin(), clip.innerClips.end(), hasAudioContent))
            omit ("Audio in an inner clip cannot be resolved safely");
        return;
    }
    // Written as a negation so that a NaN tempo is refused too.
    if (! (tempo > 0))
    {
        omit ("Audio position cannot be converted without a readable tempo");
        return;
    }

    // Under tempo changes the audio plays in seconds from the clip's start beat: its sections
    // are placed through the tempo map, and the clip's length in beats is read at the tempo it
    // has on average where it lies.
    const tonvik::TempoMap* map = nullptr;
    double localTempo = tempo;
    if (settings.tempoAutomated)
    {
        // Stays null when the map is absent or invalid; seconds then becomes NaN and the check
        // below omits the audio.
        map = settings.tempoMap.has_value() && settings.tempoMap->valid() ? &*settings.tempoMap : nullptr;
        const auto duration = numberOf (clip.duration);
        // Without a usable duration the average is taken over one beat from the clip's start.
        const double span = duration.has_value() && *duration > 0 ? *duration : 1.0;
        const double seconds = map != nullptr ? map->secondsAtBeat (placed.start + span) - map->secondsAtBeat (placed.start) : NAN;
        if (! (std::isfinite (seconds) && seconds > 0))
        {
            omit ("Audio during tempo changes is omitted in this version");
            return;
        }
        // Average tempo over the span: 4 beats that last 2.5 seconds give 60 * 4 / 2.5 = 96.
        localTempo = 60 * span / seconds;
    }
    const double beatsPerSecond = localTempo / 60;
    // Converts seconds after a clip's start into a beat of the project. At a steady 120, a start
    // at beat 4 and 1.5 seconds give 1.5 * 2 + 4 = 7; with a map the sum is made in seconds and
    // mapped back, so tempo changes inside the clip count.
    const auto beatAt = [&] (double clipStart, double seconds)
    {
        return map != nullptr ? map->beatAtSeconds (map->secondsAtBeat (clipStart) + seconds) : seconds * beatsPerSecond + clipStart;
    };
    // audioAsUsed takes the tempo as text, so the average must be written out; a steady tempo
    // keeps the text from the settings.
    const auto tempoText = map != nullptr ? tonvik::shortestNumberText (localTempo, false) : settings.tempoText;
    // Lives outside the loop over the contents, so the clip adds at most one to the tally however
    // many estimated sections it has.
    bool countedAssumed = false;
    for (const auto* content : contents)
    {
        where = placed.where;
        double start = placed.start;
        // Refused whatever allowStretchedAudio says, since that switch is first read at the
        // sections below.
        if (content->audioAlgorithm == "repitch")
        {
            omit ("Stretched audio section is omitted in this version");
            continue;
        }

        // Work happens on a copy because the project is const and enable is overwritten below.
        tonvik::Clip copy;
        if (clip.innerClips.empty())
        {
            copy = clip;
        }
        else
        {
            auto resolved = tonvik::resolveInnerAudioClip (clip, localTempo);
            if (! resolved.has_value())
            {
                omit ("Audio in an inner clip cannot be resolved safely");
                continue;
            }
            copy = std::move (*resolved);

            // Resolving can give the clip another time than the container's; the start must move
            // by the same amount, or the audio would sit at the container's position.
            const auto resolvedTime = numberOf (copy.time);
            const auto ownTime = numberOf (clip.time);
            if (resolvedTime.has_value() && ownTime.has_value() && *resolvedTime != *ownTime)
            {
                // The difference is in the clip's own time unit. At 120, a shift of 0.5 seconds
                // becomes 1 beat.
                double shift = *resolvedTime - *ownTime;
                if (clip.timeUnit == "seconds")
                    shift *= beatsPerSecond;
                const double moved = start + shift;
                if (! representable (moved))
                {
                    omit ("Audio position cannot be represented safely");
                    continue;
                }
                start = moved;
                where = audioWhere (track, placed.trackIndex, start);
            }
        }

        // A disabled clip plays nothing; its sections are still written, muted.
        copy.enable = "true";
        const auto use = tonvik::audioAsUsed (copy, tempoText, false);
        if (! use.known)
        {
            omit (englishAudioReason (use.reason));
            continue;
        }

        // In seconds, hence the factor beatsPerSecond in the tick check that follows.
        const double length = use.value.length;
        if (! std::isfinite (length) || ! (length > 0))
        {
            omit ("Audio length is missing or invalid");
            continue;
        }
        if (! representable (length * beatsPerSecond))
        {
            omit ("Audio length is shorter than one tick");
            continue;
        }
        // The flag is text, and anything but exactly "true" counts as not external, a missing
        // value included.
        if (content->audioExternal != "true" || content->audioPath.empty())
        {
            omit ("Sample path is missing or inside the project archive");
            continue;
        }
        if (use.value.sections.empty())
        {
            omit ("No safe audio section is available");
            continue;
        }

        for (const auto& section : use.value.sections)
        {
            // An uncertain section carries no sample range at all (0 to 0), so its certainty
            // is the reason to give, not its range.
            if (section.certainty == tonvik::AudioCertainty::unknown)
            {
                omit ("Sample position is uncertain");
                continue;
            }
            const bool finite = std::isfinite (section.timelineStart) && std::isfinite (section.timelineEnd)
                             && std::isfinite (section.sourceStart) && std::isfinite (section.sourceEnd);
            // The negated comparisons demand a strictly positive length on the timeline and in the
            // sample; an empty range such as 3 to 3 is refused.
            if (! finite || ! (section.timelineStart < section.timelineEnd) || section.sourceStart < 0
                || ! (section.sourceStart < section.sourceEnd))
            {
                omit ("Audio section has an invalid position, length or sample range");
                continue;
            }
            if (section.certainty == tonvik::AudioCertainty::estimated && ! countedAssumed)
            {
                countedAssumed = true;
                ++tally.assumedAudioClips;
            }
            if (! settings.allowStretchedAudio && isStretched (section))
            {
                omit ("Stretched audio section is omitted in this version");
                continue;
            }

            const double startBeat = beatAt (start, section.timelineStart);
            const double endBeat = beatAt (start, section.timelineEnd);
            // The end is compared again in beats because the conversion can bring two close times
            // onto the same value.
            if (! representable (startBeat) || ! std::isfinite (endBeat) || ! (endBeat > startBeat))
            {
                omit ("Audio position cannot be represented safely");
                continue;
            }
            track.audioSections.push_back (
                { startBeat, endBeat, section.sourceStart, section.sourceEnd, content->audioPath, {}, placed.muted, keptFile });
        }
    }
    // Given when at least one section was added and the clip holds a content that is not played; a
    // clip whose sections were all omitted gets no such notice.
    if (track.audioSections.size() > sectionsBefore && ! std::all_of (clip.contents.begin(), clip.contents.end(), tonvik::playsContent))
        plan.notices.push_back (placed.name + ": " + std::string (keptFileNotice));
}
} // namespace tonvikExport
