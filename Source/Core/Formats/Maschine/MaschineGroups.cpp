/*
 * Rebuilds groups from patterns and finds fader and pan values in the raw bytes. Each distinct set
 * of slot sounds becomes a group; readGroups looks for its name and levels between its last sound
 * and its first pattern. Levels carry no fixed position: blockAt searches for a key derived from a
 * sound's reference and accepts a single match only, for groupLevels and addSoundLevels alike.
 * Whatever is missing or ambiguous leaves the field empty. faderGain stands apart and turns a raw
 * position into linear gain.
 */
#include "Core/Formats/Maschine/MaschineGroups.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Formats/Maschine/MaschineNameWalk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace tonvik::maschine
{
namespace
{
// A little above 1 so that a full value with a rounding error still passes; 1.00005 is kept as it
// is, not clamped.
constexpr float levelLimit = 1.0001f;

// Looks for the encoded key followed by a zero byte and reads the float behind it. The value must
// be stored twice in a row, bit for bit the same; that and the single match keep chance hits out.
std::optional<float> blockAt (Bytes bytes, std::int64_t key, std::uint64_t from, std::uint64_t to)
{
    to = std::min (to, bytes.size);
    auto needle = encoded (key);
    needle.push_back ('\0');
    const auto found = findAll (bytes, needle, from, to);
    if (found.size() != 1)
        return std::nullopt;
    const auto o = found.front() + needle.size();
    // Twelve bytes must follow the key although eight are read. Testing `to < 12` first keeps the
    // unsigned subtraction from wrapping.
    if (to < 12 || o > to - 12)
        return std::nullopt;
    const auto a = readLe32 (bytes.data + o);
    const auto b = readLe32 (bytes.data + o + 4);
    if (a != b)
        return std::nullopt;
    float value;
    std::memcpy (&value, &a, 4);
    return value;
}

std::optional<double> volumeOf (std::optional<float> v)
{
    if (v && std::isfinite (*v) && *v >= 0.0f && *v <= levelLimit)
        return static_cast<double> (*v);
    return std::nullopt;
}

std::optional<double> panOf (std::optional<float> p)
{
    if (p && std::isfinite (*p) && std::fabs (*p) <= levelLimit)
        return static_cast<double> (*p);
    return std::nullopt;
}
} // namespace

void addSoundLevels (Bytes bytes, int archiveVersion, const SoundRead& soundRead, std::map<std::int64_t, MaschineSound>& sounds)
{
    if (archiveVersion != 20)
        return;
    for (auto& [reference, sound] : sounds)
    {
        const auto span = soundRead.soundSpans.find (reference);
        if (span == soundRead.soundSpans.end())
            continue;
        // Both keys are offsets from the sound's reference: a sound with reference 100 has its
        // volume at key 126 and its pan at key 130. A block not found overwrites the field with
        // none.
        sound.volume = volumeOf (blockAt (bytes, reference + 26, span->second.first, span->second.second));
        sound.pan = panOf (blockAt (bytes, reference + 30, span->second.first, span->second.second));
    }
}

GroupLevels groupLevels (Bytes bytes, int archiveVersion, std::int64_t base, std::uint64_t from, std::uint64_t to)
{
    GroupLevels levels;
    if (archiveVersion != 20)
        return levels;
    std::optional<std::int64_t> chosen;
    int candidates = 0;
    // The keys may be shifted by 0 to 4, so each shift is tried and counts only if all three
    // blocks exist. With base 1000 and shift 2 they are 1722, 1726 and 1736. The third block only
    // confirms the shift; two fitting shifts give no levels.
    for (std::int64_t i = 0; i <= 4; ++i)
        if (blockAt (bytes, base + 720 + i, from, to) && blockAt (bytes, base + 724 + i, from, to)
            && blockAt (bytes, base + 734 + i, from, to))
        {
            ++candidates;
            chosen = i;
        }
    if (candidates != 1)
        return levels;
    levels.volume = volumeOf (blockAt (bytes, base + 720 + *chosen, from, to));
    levels.pan = panOf (blockAt (bytes, base + 724 + *chosen, from, to));
    return levels;
}

std::vector<MaschineGroup> readGroups (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns,
                                       const SoundRead& soundRead)
{
    // Keyed by the sorted sounds without duplicates, so slots 7, 3, 7 and 3, 7 are the same set.
    // emplace keeps the pattern that came first in `patterns` for each set.
    std::map<std::vector<std::int64_t>, const PatternRead*> sets;
    for (const auto& pattern : patterns)
    {
        std::vector<std::int64_t> sounds;
        for (const auto& slot : pattern.pattern.slots)
            sounds.push_back (slot.sound);
        std::sort (sounds.begin(), sounds.end());
        sounds.erase (std::unique (sounds.begin(), sounds.end()), sounds.end());
        sets.emplace (std::move (sounds), &pattern);
    }
    std::vector<std::pair<std::vector<std::int64_t>, const PatternRead*>> work (sets.begin(), sets.end());
    std::stable_sort (work.begin(), work.end(), [] (const auto& a, const auto& b) { return a.second->start < b.second->start; });
    std::set<std::int64_t> seen;
    // A sound may belong to one group only. Sets {1, 2} and {2, 3} share sound 2, so the whole
    // result is empty rather than a guess.
    for (const auto& entry : work)
        for (const auto sound : entry.first)
            if (! seen.insert (sound).second)
                return {};

    // Every group's walk for its name runs over the same stretch before the patterns; it is walked once.
    std::uint64_t namesFrom = bytes.size, namesTo = 0;
    for (const auto& [sounds, pattern] : work)
        if (! sounds.empty())
            if (const auto start = soundRead.soundStarts.find (sounds.back()); start != soundRead.soundStarts.end())
            {
                namesFrom = std::min (namesFrom, start->second);
                namesTo = std::max (namesTo, pattern->start);
            }
    std::optional<NameWalk> names;

    std::vector<MaschineGroup> groups;
    for (const auto& item : work)
    {
        // Named, not bound: older clang cannot capture a structured binding in the lambda below.
        const auto& sounds = item.first;
        const auto& pattern = item.second;
        MaschineGroup group;
        group.sounds = sounds;
        if (! sounds.empty())
        {
            const auto last = sounds.back();
            const auto start = soundRead.soundStarts.find (last);
            if (start != soundRead.soundStarts.end() && soundRead.nameOffset && pattern->start > start->second
                && pattern->pattern.id > last)
            {
                // Built at the first group that needs it, over the joint stretch computed above,
                // which covers each group's own range.
                if (! names)
                    names.emplace (bytes, archiveVersion, namesFrom, namesTo);
                std::vector<std::string> kept;
                names->walk (bytes, start->second, pattern->start,
                             [&] (const NamedText& name)
                             {
                                 // A group's name has an object number strictly between its last
                                 // sound and its pattern and ends before the pattern starts. The
                                 // number at nameOffset from the last sound is left out, as it
                                 // would otherwise be a second candidate.
                                 if (name.after <= pattern->start && name.objectNumber > last && name.objectNumber < pattern->pattern.id
                                     && name.objectNumber != last + *soundRead.nameOffset)
                                     kept.push_back (name.text);
                             });
                if (kept.size() == 1 && ! isPath (kept.front()))
                    group.name = kept.front();
            }
            // Levels need only a known start before the pattern, not the name offset or the
            // ordering of ids that the name needs.
            if (start != soundRead.soundStarts.end() && start->second < pattern->start)
            {
                const auto levels = groupLevels (bytes, archiveVersion, last, start->second, pattern->start);
                group.volume = levels.volume;
                group.pan = levels.pan;
            }
        }
        groups.push_back (std::move (group));
    }
    return groups;
}

std::optional<double> faderGain (double x)
{
    // Fader positions with their level in decibels, ascending as lower_bound needs. Position 0.75
    // is 0 dB, a gain of 1; the top is 10 dB, a gain of 3.162278.
    static const std::array<std::pair<double, double>, 11> table { {
        { 18.0 / 99, -31.752 },
        { 34.0 / 99, -19.831 },
        { 37.0 / 99, -18.085 },
        { 52.0 / 99, -10.244 },
        { 53.0 / 99, -9.755 },
        { 62.0 / 99, -5.487 },
        { 63.0 / 99, -5.025 },
        { 65.0 / 99, -4.11 },
        { 68.0 / 99, -2.755 },
        { 0.75, 0 },
        { 1.0, 10 },
    } };
    if (! std::isfinite (x) || x > 1.0001)
        return std::nullopt;
    if (std::fabs (x) <= 0.0001)
        return 0.0;
    // Between silence and the first table point the curve is unknown, so nothing is returned;
    // negative positions end here too.
    if (x < 18.0 / 99 - 0.0001)
        return std::nullopt;
    const auto a = std::min (x, 1.0);
    // The search starts 0.0001 lower so that a position just above a point still lands on that
    // point. An entry is always found, since `a` is at most 1.
    const auto point = std::lower_bound (table.begin(), table.end(), a - 0.0001,
                                         [] (const auto& entry, double value) { return entry.first < value; });
    auto level = point->second;
    if (point != table.begin() && std::fabs (point->first - a) > 0.0001)
    {
        const auto& previous = *(point - 1);
        // Linear in decibels, not in gain: 0.875 lies halfway between 0 and 10 dB, giving 5 dB and
        // a gain of 1.778279.
        level = previous.second + (point->second - previous.second) * (a - previous.first) / (point->first - previous.first);
    }
    const auto gain = std::pow (10.0, level / 20.0);
    return std::round (gain * 1e6) / 1e6;
}
} // namespace tonvik::maschine
