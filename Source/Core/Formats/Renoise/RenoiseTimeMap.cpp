/*
 * Turns a song's lines-per-beat commands into the beat offset of every line. makeRenoiseTimeMap
 * first walks the sequence in playing order and hands one running value from play to play, so an
 * entry's beats depend on the entries before it. It then plays every pattern once more by itself,
 * from the value that the first walk stored for its first play, so the two loops cannot change
 * places. lineBeat and lpb only read the per-pattern lists.
 */
#include "Core/Formats/Renoise/RenoiseTimeMap.h"

#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tonvik
{
namespace
{
/** The lines-per-beat commands of one pattern, by line; the first track and line to name a
    line wins. Line -1 stands for lines whose index does not read. */
std::map<std::int32_t, double> lpbCommands (const RenoiseSong& song, std::size_t pattern, const XmlNode& element)
{
    std::map<std::int32_t, double> commands;
    const auto tracks = renoise::patternTracks (element).size();
    for (std::size_t t = 0; t < tracks; ++t)
    {
        for (const auto* line : renoise::entryTrackLines (song, pattern, t).lines)
        {
            for (const auto* column : renoise::effectColumns (*line))
            {
                const auto* number = renoise::firstChild (*column, "Number");
                const auto* amount = renoise::firstChild (*column, "Value");
                if (number == nullptr || amount == nullptr || number->text.size() != 2 || amount->text.size() != 2
                    || ! renoise::isCommand (number->text, "ZL", "F1", song.docVersion))
                    continue;
                const auto lpb = renoise::hexCell (&amount->text);
                // A value of 0 does not count as a command, so the line's next effect column still
                // gets its chance.
                if (! lpb || *lpb < 1)
                    continue;
                // Both readers of the map look up lines from 0 on, so what is stored under -1
                // changes no beat.
                commands.try_emplace (renoise::lineIndex (*line).value_or (-1), *lpb);
                break;
            }
        }
    }
    return commands;
}

struct Play
{
    std::vector<double> beats;
    std::vector<double> lpbs;
};

/** One play of a pattern from a running lines per beat, which it hands on. */
Play play (std::int32_t lines, const std::map<std::int32_t, double>& commands, double& running, bool& changes)
{
    Play result;
    result.beats.push_back (0);
    for (std::int32_t k = 0; k < lines; ++k)
    {
        if (const auto command = commands.find (k); command != commands.end())
        {
            running = command->second;
            changes = true;
        }
        result.lpbs.push_back (running);
        result.beats.push_back (result.beats.back() + (running > 0 ? 1.0 / running : 0.0));
    }
    result.lpbs.push_back (running);
    return result;
}
} // namespace

double RenoiseTimeMap::lineBeat (std::size_t pattern, std::int32_t line) const
{
    // A line equal to the pattern's line count is valid and gives the pattern's length.
    if (line < 0 || pattern >= patternLineBeats.size() || static_cast<std::size_t> (line) >= patternLineBeats[pattern].size())
        return 0;
    return patternLineBeats[pattern][static_cast<std::size_t> (line)];
}

double RenoiseTimeMap::lpb (std::size_t pattern, std::int32_t line) const
{
    // The test for an empty list also keeps the clamp below from getting an upper bound of -1.
    if (pattern >= patternLineLpbs.size() || patternLineLpbs[pattern].empty())
        return songLpb;
    const auto& list = patternLineLpbs[pattern];
    return list[static_cast<std::size_t> (std::clamp<std::int64_t> (line, 0, static_cast<std::int64_t> (list.size()) - 1))];
}

RenoiseTimeMap makeRenoiseTimeMap (const RenoiseSong& song)
{
    RenoiseTimeMap map;
    if (const auto* global = renoise::firstChild (song.root, "GlobalSongData"))
        map.songLpb = renoise::value (*global, "LinesPerBeat").value_or (0);

    const auto pool = renoise::patterns (song);
    map.patternStartLpb.assign (pool.size(), map.songLpb);
    map.patternEntryLpbs.assign (pool.size(), {});
    std::vector<bool> played (pool.size(), false);

    auto running = map.songLpb;
    std::optional<bool> startVerified;
    for (const auto& entry : renoise::sequenceEntries (song))
    {
        if (entry.pattern < 0 || static_cast<std::size_t> (entry.pattern) >= pool.size())
        {
            // Empty lists keep the entry lists in step with the sequence; the running value passes
            // over such an entry unchanged.
            map.entryLineBeats.emplace_back();
            map.entryLineLpbs.emplace_back();
            continue;
        }

        const auto p = static_cast<std::size_t> (entry.pattern);
        const auto commands = lpbCommands (song, p, *pool[p]);
        const auto onFirstLine = commands.find (0);
        if (onFirstLine != commands.end())
            running = onFirstLine->second;
        // Just the first entry that plays a pattern decides whether the song's starting value is
        // confirmed or replaced by a command.
        if (! startVerified)
        {
            startVerified = onFirstLine != commands.end();
            if (*startVerified)
                map.songLpb = onFirstLine->second;
        }
        map.patternEntryLpbs[p].push_back (running);
        if (! played[p])
        {
            map.patternStartLpb[p] = running;
            played[p] = true;
        }

        auto lines = play (renoise::lineCount (*pool[p]), commands, running, map.lpbChanges);
        map.entryLineBeats.push_back (std::move (lines.beats));
        map.entryLineLpbs.push_back (std::move (lines.lpbs));
    }

    for (std::size_t p = 0; p < pool.size(); ++p)
    {
        // A copy, because play moves the value on and patternStartLpb has to keep the start.
        auto own = map.patternStartLpb[p];
        auto lines = play (renoise::lineCount (*pool[p]), lpbCommands (song, p, *pool[p]), own, map.lpbChanges);
        map.patternLineBeats.push_back (std::move (lines.beats));
        map.patternLineLpbs.push_back (std::move (lines.lpbs));
    }

    map.lpbStartUnverified = map.lpbChanges && ! startVerified.value_or (false);
    return map;
}
} // namespace tonvik
