/*
 * Spreads the playlist over channel lanes: pattern clips go first in playlist order, audio clips
 * are appended behind them, so a lane is not sorted by time. Entries that cannot be used are
 * tallied by reason and turn into one finding per reason at the end. An unwritable time or missing
 * pattern content abandons the whole arrangement, and then neither the tally nor the audio clips
 * are passed on.
 */
#include "Core/Formats/FlStudio/FlArrangement.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlFields.h"

namespace tonvik::flstudio
{
std::optional<ArrangementLanes> arrangementLanes (const FlGathered& gathered, PatternContents& patterns, std::int32_t ppq,
                                                  std::vector<std::pair<std::int32_t, XmlNode>>& audio,
                                                  std::vector<ImportFinding>& findings, std::string& error, std::int64_t noteBudget)
{
    ArrangementLanes lanes;
    Tally skipped;
    std::int64_t copied = 0;
    bool full = false;

    for (std::size_t entry = 0; entry < gathered.patternClips.size(); ++entry)
    {
        const auto& placement = gathered.patternClips[entry];
        const auto* pattern = patterns.find (placement.pattern);
        if (pattern == nullptr)
        {
            countUp (skipped, "kein solches Muster");
            continue;
        }
        if (pattern->notes.empty())
        {
            countUp (skipped, "Muster ohne Noten");
            continue;
        }
        auto time = flTicksToBeats (placement.position, ppq);
        auto duration = flTicksToBeats (placement.length, ppq);
        if (! time || ! duration)
        {
            error = "Playlist-Eintrag " + std::to_string (entry) + ": Zeit oder Dauer nicht schreibbar";
            return std::nullopt;
        }
        const auto* content = patterns.content (*pattern, error);
        if (content == nullptr)
            return std::nullopt;
        // Once one clip does not fit, the rest stay out too, so the arrangement ends rather than thins out.
        full = full || copied + content->copied > noteBudget;
        if (full)
        {
            countUp (skipped, "zu viele Noten");
            continue;
        }
        // Counted for each placement, so a pattern placed twice costs twice. With a budget of 100
        // and 90 used, a clip of 20 is left out, and so is a later one of 5.
        copied += content->copied;

        for (const auto& channel : content->channels)
        {
            XmlNode clip { "Clip", { { "time", *time }, { "duration", *duration } }, {}, {} };
            if (! pattern->name.empty())
                clip.attributes.emplace_back ("name", pattern->name);
            if (placement.muted)
                clip.attributes.emplace_back ("enable", "false");
            // The entry index keeps the ids apart when the same pattern is placed more than once.
            addContent (clip, channel, "fl_arr_notes_" + std::to_string (entry) + "_" + std::to_string (channel.channel));
            lanes[static_cast<std::int32_t> (channel.channel)].push_back (std::move (clip));
        }
    }

    // May open lanes for channels that no pattern clip has touched.
    for (auto& [channel, clip] : audio)
        lanes[channel].push_back (std::move (clip));

    for (const auto& [reason, count] : skipped.entries)
        findings.push_back ({ tonvik::finding ("playlist_zeigt_ins_leere"), reason + ": " + std::to_string (count) + " Eintraege", count });
    return lanes;
}
} // namespace tonvik::flstudio
