/*
 * Reduces a project's arrangement markers to a short list of section keys. `sequenceOf` orders the
 * markers by position and passes each name to `sectionOf`, which lowers and trims it and looks up
 * what remains as a whole in the alias table. The sequence then joins equal neighbours and notes
 * contradictions at one position.
 */
#include "MusicDna/DnaSections.h"

#include <algorithm>
#include <map>

namespace DnaSections
{
namespace
{
    /** Digits, white space and punctuation as the C locale classifies them; no byte above 127. */
    bool isEdgeByte (unsigned char c)
    {
        const bool digit = c >= '0' && c <= '9';
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        const bool punctuation = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
        return digit || space || punctuation;
    }

    const std::map<std::string, std::string, std::less<>>& aliases()
    {
        // Keys must be lower case without edge bytes, as `sectionOf` looks up only such text. The
        // transparent comparison allows a lookup by string view without a new string.
        static const std::map<std::string, std::string, std::less<>> table {
            { "intro", "intro" },     { "build", "build" },     { "buildup", "build" }, { "build up", "build" },
            { "build-up", "build" },  { "riser", "build" },     { "drop", "drop" },     { "break", "break" },
            { "breakdown", "break" }, { "verse", "verse" },     { "strophe", "verse" }, { "chorus", "chorus" },
            { "hook", "chorus" },     { "refrain", "chorus" },  { "bridge", "bridge" }, { "outro", "outro" },
            { "ende", "outro" },      { "end", "outro" },
        };
        return table;
    }
} // namespace

std::string sectionOf (std::string_view name)
{
    std::string lower (name);
    // Only ASCII letters change, so the bytes of multi-byte characters stay intact.
    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');

    // "02 - Chorus" becomes "chorus". A name of edge bytes only, such as "12 -", shrinks to an
    // empty key, which the table does not hold.
    std::size_t end = lower.size();
    while (end > 0 && isEdgeByte ((unsigned char) lower[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && isEdgeByte ((unsigned char) lower[start]))
        ++start;

    const auto& table = aliases();
    const auto found = table.find (std::string_view (lower).substr (start, end - start));
    return found == table.end() ? std::string() : found->second;
}

Sequence sequenceOf (std::vector<Marker> markers)
{
    // Only positions are compared; the stable sort keeps markers at one position in their given
    // order.
    std::stable_sort (markers.begin(), markers.end(), [] (const Marker& a, const Marker& b) { return a.first < b.first; });

    Sequence sequence;
    std::map<double, std::string> seen;
    bool afterNoSection = true;
    for (const auto& [position, name] : markers)
    {
        auto section = sectionOf (name);
        if (section.empty())
        {
            afterNoSection = true;
            continue;
        }
        sequence.hasSections = true;

        // The first section at a position counts. An equal one is ignored, and a different one
        // marks the whole sequence as conflicting.
        if (const auto before = seen.find (position); before != seen.end())
        {
            if (before->second != section)
                sequence.conflicting = true;
            continue;
        }

        const bool repeats = ! afterNoSection && ! sequence.sections.empty() && sequence.sections.back() == section;
        // Copied here before the move below empties `section`.
        seen.emplace (position, section);
        if (! repeats)
            sequence.sections.push_back (std::move (section));
        afterNoSection = false;
    }

    // Cleared only after the loop, so that `hasSections` still covers every marker.
    if (sequence.conflicting)
        sequence.sections.clear();
    return sequence;
}
} // namespace DnaSections
