/*
 * Builds launchable scenes from the pattern pool and lists which tracks use which instrument. For
 * a scene, the pattern's start tempo grid is checked first, then its clip end is found from
 * pattern breaks, and patternNotes supplies the notes for each lane. Both public functions number
 * tracks by their position in `trackIndices`, so their "renoise_track_" ids agree and both must be
 * given the same list. Slots with an alias chain are passed over in both, but only makeScenes
 * counts them.
 */
#include "Core/Formats/Renoise/RenoiseScenes.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoisePatternNotes.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <map>

namespace tonvik::renoise
{
namespace
{
// Songs of exactly this document version get no scenes.
constexpr std::int32_t noScenesVersion = 10;

/** Some track of the pattern itself sets the lines per beat on a line whose index is 0. */
bool setsLpbAtStart (const XmlNode& pattern, std::int32_t docVersion)
{
    for (const auto* track : patternTracks (pattern))
        if (const auto* lines = firstChild (*track, "Lines"))
            for (const auto& line : lines->children)
                if (lineIndex (line) == 0)
                    for (const auto* column : effectColumns (line))
                        if (isCommand (commandOf (*column), "ZL", "F1", docVersion))
                            return true;
    return false;
}

bool ambiguous (const RenoiseTimeMap& timeMap, std::size_t p, const XmlNode& pattern, std::int32_t docVersion)
{
    const auto& plays = timeMap.patternEntryLpbs[p];
    if (plays.size() >= 2)
        return std::any_of (plays.begin(), plays.end(), [&] (double lpb) { return lpb != plays.front(); });
    return plays.empty() && timeMap.lpbChanges && ! setsLpbAtStart (pattern, docVersion);
}

/** The earliest pattern break shortens the scene's clip to the line after it. */
double clipEnd (const RenoiseSong& song, const RenoiseTimeMap& timeMap, std::size_t p, const XmlNode& pattern, double end)
{
    const auto tracks = patternTracks (pattern).size();
    for (std::size_t t = 0; t < tracks; ++t)
        for (const auto* line : entryTrackLines (song, p, t).lines)
            for (const auto* column : effectColumns (*line))
                if (isCommand (commandOf (*column), "ZB", "FB", song.docVersion))
                    if (const auto j = lineIndex (*line); j && static_cast<std::size_t> (*j) + 1 < timeMap.patternLineBeats[p].size())
                        end = std::min (end, timeMap.lineBeat (p, *j + 1));
    return end;
}

std::string sceneName (const XmlNode& pattern, std::size_t p)
{
    auto name = textOf (pattern, "Name");
    if (! name.empty())
        return name;
    // Unnamed patterns are called by their number with at least two digits: 3 gives "03" and 12
    // gives "12".
    return (p < 10 ? "0" : "") + std::to_string (p);
}
} // namespace

std::vector<XmlNode> makeScenes (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<const XmlNode*>& patterns,
                                 const std::vector<std::size_t>& trackIndices, FindingTally& findings)
{
    std::vector<XmlNode> scenes;
    if (song.docVersion == noScenesVersion || timeMap.songLpb <= 0)
        return scenes;

    std::int64_t skipped = 0;
    for (std::size_t p = 0; p < patterns.size() && p < timeMap.patternLineBeats.size(); ++p)
    {
        // Checked before any track is read, so a skipped pattern adds one to the count however
        // many tracks it has, and its notes add no findings.
        if (ambiguous (timeMap, p, *patterns[p], song.docVersion))
        {
            ++skipped;
            continue;
        }

        // The last entry of the beat table is the pattern's full length. It stays separate from
        // the clip end because patternNotes needs both.
        const auto length = timeMap.patternLineBeats[p].back();
        const auto end = clipEnd (song, timeMap, p, *patterns[p], length);
        const auto patternText = std::to_string (p);
        auto lanes = xmlElement ("Lanes");

        for (std::size_t k = 0; k < trackIndices.size(); ++k)
        {
            // `k` numbers the track in the output, while trackIndices[k] is its place within the
            // pattern.
            const auto slot = entryTrackLines (song, p, trackIndices[k]);
            if (slot.aliasChain)
            {
                ++findings[tonvik::finding ("renoise_alias_kette")];
                continue;
            }
            if (slot.track == nullptr || slot.track->name != "PatternTrack")
                continue;
            // No column memory is passed, since a pattern launched alone has no earlier pattern to
            // take an instrument from.
            auto notes = patternNotes (song, timeMap, p, length, end, slot, findings, true, nullptr).notes;
            if (notes.empty())
                continue;
            // The source row and column serve other uses of patternNotes and are taken off before
            // the notes enter the scene.
            for (auto& note : notes)
                std::erase_if (note.attributes, [] (const auto& attribute) {
                    return attribute.first == "renoiseSourceRow" || attribute.first == "renoiseSourceColumn";
                });
            // The clip lasts to the scene's end even when its last note stops sooner.
            auto clip = xmlElement ("Clip", { { "time", "0" }, { "duration", numberAttributeText (end) } },
                                    { xmlElement ("Notes", {}, std::move (notes)) });
            lanes.children.push_back (xmlElement ("ClipSlot",
                                                  { { "id", "renoise_scene_" + patternText + "_" + std::to_string (k) },
                                                    { "track", "renoise_track_" + std::to_string (k) },
                                                    { "name", patternText } },
                                                  { std::move (clip) }));
        }

        if (! lanes.children.empty())
            scenes.push_back (xmlElement ("Scene", { { "id", "renoise_scene_" + patternText }, { "name", sceneName (*patterns[p], p) } },
                                          { std::move (lanes) }));
    }

    if (skipped > 0)
        findings[tonvik::finding ("renoise_szene_lpb_mehrdeutig")] += skipped;
    return scenes;
}

// The result has one list per instrument, at the instrument's number; an instrument that no track
// plays keeps an empty list.
InstrumentTracks instrumentUse (const RenoiseSong& song, const std::vector<const XmlNode*>& patterns,
                                const std::vector<std::size_t>& trackIndices)
{
    const auto* list = firstChild (song.root, "Instruments");
    const auto instruments = list != nullptr ? children (*list, "Instrument").size() : 0;
    InstrumentTracks use (instruments);

    for (std::size_t k = 0; k < trackIndices.size(); ++k)
    {
        const auto t = trackIndices[k];
        const auto identifier = "renoise_track_" + std::to_string (k);
        for (std::size_t p = 0; p < patterns.size(); ++p)
        {
            // Patterns can hold fewer tracks than the song, so the index is checked before own[t]
            // is read.
            const auto own = patternTracks (*patterns[p]);
            if (t >= own.size())
                continue;
            const auto slot = entryTrackLines (song, p, t);
            if (slot.aliasChain)
                continue;
            // Falls back to the pattern's own track when the slot names none.
            const auto* track = slot.track != nullptr ? slot.track : own[t];
            const auto* lines = track->name == "PatternTrack" ? firstChild (*track, "Lines") : nullptr;
            if (lines == nullptr)
                continue;

            // Starts empty for each pattern and track, so an instrument number never carries over
            // from another pattern.
            std::map<std::size_t, std::int32_t> memory;
            for (const auto& line : lines->children)
            {
                const auto* columns = firstChild (line, "NoteColumns");
                if (columns == nullptr)
                    continue;
                for (std::size_t c = 0; c < columns->children.size(); ++c)
                {
                    const auto& column = columns->children[c];
                    const auto* note = firstChild (column, "Note");
                    const auto* cell = firstChild (column, "Instrument");
                    if (note == nullptr || note->text == "OFF" || note->text == "---" || cell == nullptr || cell->text.size() != 2)
                        continue;
                    std::int32_t number = 0;
                    // A ".." cell takes the last number read in the same column; without one the
                    // note is not attributed.
                    if (cell->text == "..")
                    {
                        const auto remembered = memory.find (c);
                        if (remembered == memory.end())
                            continue;
                        number = remembered->second;
                    }
                    else if (const auto read = hexCell (&cell->text))
                        number = memory[c] = *read;
                    else
                        continue;
                    // Numbers beyond the instrument list are ignored, which also keeps the index
                    // into `use` in range.
                    if (number >= 0 && static_cast<std::size_t> (number) < instruments)
                        use[static_cast<std::size_t> (number)].push_back (identifier);
                }
            }
        }
    }

    for (auto& tracks : use)
    {
        // std::unique removes only neighbouring repeats, so the sort must come first. Byte order
        // puts "renoise_track_10" before "renoise_track_2".
        std::sort (tracks.begin(), tracks.end());
        tracks.erase (std::unique (tracks.begin(), tracks.end()), tracks.end());
    }
    return use;
}
} // namespace tonvik::renoise
