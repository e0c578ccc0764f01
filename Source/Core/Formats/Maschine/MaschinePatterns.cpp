/*
 * Locates patterns, scenes and song sections by recognising the runs of numbers around them. While
 * a head is still being looked for, a failed candidate is skipped; once a pattern head or the song
 * has been reached, a mismatch throws Unreadable. The calls build on one another: readScenes
 * starts at the end of the last pattern from readPatterns, and readSong at the end readScenes
 * stored in the last scene. Scene and pattern class numbers are not fixed, so classBefore takes
 * them from the headers.
 */
#include "Core/Formats/Maschine/MaschinePatterns.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace tonvik::maschine
{
namespace
{
constexpr std::int64_t longestLength = 100000000;
constexpr std::uint64_t longestName = 80;
// Checked before the section loop, so that a damaged count cannot drive it.
constexpr std::uint64_t mostSections = 10000;

/** The encoded numbers k - m .. k - 1 (and a zero byte in the new generation) stand right
    before `pos`; gives the head's length. */
std::optional<std::uint64_t> objectHeadBefore (Bytes bytes, std::uint64_t pos, std::int64_t k, int m, bool g)
{
    // With k = 13 and m = 3 the bytes must be the encodings of 10, 11 and 12, then the zero byte
    // if g is set.
    std::string head;
    for (int i = m; i >= 1; --i)
        head += encoded (k - i);
    if (g)
        head.push_back ('\0');
    if (head.size() > pos)
        return std::nullopt;
    if (std::memcmp (bytes.data + pos - head.size(), head.data(), head.size()) != 0)
        return std::nullopt;
    return head.size();
}

// Moves `at` behind the number it reads, so chained calls walk through a record.
std::optional<std::int64_t> probe (Bytes bytes, std::uint64_t& at)
{
    return numberAt (bytes, at, at);
}

bool probeIs (Bytes bytes, std::uint64_t& at, std::int64_t value)
{
    const auto found = probe (bytes, at);
    return found && *found == value;
}

// Does not throw on a mismatch, because text elsewhere in the payload is a candidate too. The
// numbers confirm the name: k behind it continues with k + 1 and k + 2 (also k + 3 with g), and
// the m numbers below k stand in front. `after` is set on success alone.
std::optional<PatternRead> patternHead (Bytes bytes, std::uint64_t i, bool g, int m, std::uint64_t& after)
{
    std::uint64_t at = i;
    const auto name = plainTextAt (bytes, at, longestName, at);
    if (! name || name->empty())
        return std::nullopt;
    const auto k = probe (bytes, at);
    // The lower bound keeps the id k - m positive, the upper one keeps k + 4 from overflowing.
    if (! k || *k <= 9 || *k > INT64_MAX - 8)
        return std::nullopt;
    for (int step = 1; step <= (g ? 3 : 2); ++step)
        if (! probeIs (bytes, at, *k + step))
            return std::nullopt;
    if (g && ! probeIs (bytes, at, 0))
        return std::nullopt;
    const auto length = probe (bytes, at);
    if (! length || *length < 1 || *length > longestLength || ! probeIs (bytes, at, *length))
        return std::nullopt;
    const auto third = probe (bytes, at);
    if (! third || *third < 0 || *third > longestLength)
        return std::nullopt;
    if (! probeIs (bytes, at, 0) || ! probeIs (bytes, at, 0) || ! probeIs (bytes, at, *k + (g ? 4 : 3)))
        return std::nullopt;
    const auto headLength = objectHeadBefore (bytes, i, *k, m, g);
    if (! headLength)
        return std::nullopt;
    PatternRead read;
    // The id is the first number of the head: k = 13 with m = 3 gives 10. The record starts there,
    // not at the name.
    read.pattern.id = *k - m;
    read.pattern.name = std::string (*name);
    read.pattern.length = *length;
    read.start = i - *headLength;
    after = at;
    return read;
}

/** Slot heads [class, 1, 0..9, > 0] or [class, > 0] ending at q. */
bool slotHeadBefore (Bytes bytes, std::uint64_t q, std::int64_t slotClass)
{
    if (q < 2)
        return false;
    // Encoded numbers vary in length, so several starts are tried, 2 to 16 bytes back; min keeps q
    // - h from wrapping.
    for (std::uint64_t h = 2; h <= std::min<std::uint64_t> (q, 16); ++h)
    {
        bytes.spend (1);
        std::vector<std::int64_t> values;
        auto at = q - h;
        while (at < q && values.size() < 4)
        {
            const auto value = numberAt (bytes, at, at);
            if (! value)
                break;
            values.push_back (*value);
        }
        // A start whose numbers overshoot q, or need more than four to reach it, is no head.
        if (at != q)
            continue;
        if (values.size() == 4 && values[0] == slotClass && values[1] == 1 && values[2] >= 0 && values[2] <= 9 && values[3] > 0)
            return true;
        if (values.size() == 2 && values[0] == slotClass && values[1] > 0)
            return true;
    }
    return false;
}
} // namespace

std::vector<PatternRead> readPatterns (Bytes bytes, int archiveVersion, std::int64_t listClass)
{
    const bool g = newGeneration (archiveVersion);
    const int m = g ? 3 : 2;
    std::vector<PatternRead> found;
    std::uint64_t i = 0, steps = 0;
    while (i < bytes.size)
    {
        // A head begins with its name, whose length is written in one byte.
        i = nextTextAt (bytes, i, bytes.size, 1, 1, longestName, steps);
        bytes.spend (steps);
        steps = 0;
        if (i >= bytes.size)
            break;
        bytes.spend (1);
        std::uint64_t after = 0;
        auto read = patternHead (bytes, i, g, m, after);
        if (! read)
        {
            // Moves on by a single byte, as a real head may begin inside the text that failed.
            ++i;
            continue;
        }
        // From here on the record counts as a pattern, so a value out of place throws instead of
        // resuming the search.
        Cursor cursor (bytes, after);
        const auto state = cursor.number();
        // The cast makes a negative state huge, so one comparison rejects both -1 and 256.
        if (static_cast<std::uint64_t> (state) > 255)
            throw Unreadable ("pattern state");
        cursor.expect (1);
        cursor.number();
        cursor.expect (0);
        cursor.number();
        cursor.expect (-1);
        cursor.expect (-1);
        // A zero byte tells the layouts apart, as the other one continues with 16. The flag also
        // decides whether the first slot carries four extra numbers.
        const bool newLayout = cursor.pos < bytes.size && bytes.data[cursor.pos] == 0;
        if (newLayout)
        {
            for (const auto v : { 0, 0, 0, 0, 16, 0, 0, 0 })
                cursor.expect (v);
        }
        else
        {
            cursor.expect (16);
            cursor.expect (0);
        }
        std::int64_t soundClass = 0, slotClass = 0;
        // A slot holds sound class, sound, slot class, an unchecked number and a list reference.
        // The first slot sets both classes, and the other fifteen must repeat them.
        for (int s = 0; s < 16; ++s)
        {
            const auto sc = cursor.number();
            const auto sound = cursor.number();
            if (s == 0 && newLayout)
            {
                cursor.expect (0);
                cursor.expect (1);
            }
            const auto c = cursor.number();
            if (s == 0 && newLayout)
            {
                cursor.expect (1);
                cursor.expect (0);
            }
            cursor.number();
            if (s == 0)
            {
                soundClass = sc;
                slotClass = c;
            }
            else if (sc != soundClass)
                throw Unreadable ("sound class changes within a pattern");
            else if (c != slotClass)
                throw Unreadable ("slot class changes within a pattern");
            const auto reference = cursor.number();
            auto& slot = read->pattern.slots[static_cast<std::size_t> (s)];
            slot.sound = sound;
            // -1 marks a slot without a list; otherwise the list class precedes the number kept in
            // slot.list.
            if (reference != -1)
            {
                if (reference != listClass)
                    throw Unreadable ("list class in a pattern");
                slot.list = cursor.number();
            }
        }
        read->soundClass = soundClass;
        read->end = cursor.pos;
        found.push_back (std::move (*read));
        // Resuming behind the record keeps its contents from being tested as heads, and the
        // patterns in file order, which readScenes needs for patterns.back().
        i = cursor.pos;
    }
    return found;
}

// A number can be misread from its middle, so starts 3 to 9 bytes before a are tried, for a = 20
// those from 17 down to 11. Exactly one may give a positive class, 1 and a version from 0 to 9
// ending at a; none or several throw.
std::int64_t classBefore (Bytes bytes, std::uint64_t a)
{
    int candidates = 0;
    std::int64_t result = 0;
    if (a >= 3)
    {
        const auto lowest = a < 9 ? std::uint64_t { 0 } : a - 9;
        for (auto p = a - 3;; --p)
        {
            std::uint64_t at = p;
            const auto c = probe (bytes, at);
            const auto t = c ? probe (bytes, at) : std::nullopt;
            const auto v = t ? probe (bytes, at) : std::nullopt;
            if (v && *c > 0 && *t == 1 && *v >= 0 && *v <= 9 && at == a)
            {
                ++candidates;
                result = *c;
            }
            // Leaves before --p, which would wrap if lowest is 0.
            if (p == lowest)
                break;
        }
    }
    if (candidates != 1)
        throw Unreadable ("class header not unique");
    return result;
}

// Works in passes: collect the scene heads, find the end of the list, learn the class numbers,
// then gather the patterns scene by scene. Until that last pass a scene's end is just the end of
// its head, and the searches start from it.
std::vector<SceneRead> readScenes (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns)
{
    std::vector<SceneRead> scenes;
    if (patterns.empty())
        return scenes;
    const bool g = newGeneration (archiveVersion);
    const int m = g ? 3 : 2;
    for (auto i = patterns.back().end; i < bytes.size; ++i)
    {
        if (bytes.data[i] > 1)
            continue;
        bytes.spend (1);
        std::uint64_t at = i;
        const auto name = plainTextAt (bytes, at, longestName, at);
        if (! name)
            continue;
        const auto k = probe (bytes, at);
        if (! k || *k < m + 1)
            continue;
        const auto a = probe (bytes, at);
        if (! a || *a < 0 || *a > 15)
            continue;
        const auto b = probe (bytes, at);
        if (! b || (*b != 0 && *b != 1))
            continue;
        const auto c = probe (bytes, at);
        if (! c || *c < 0 || *c > 100)
            continue;
        const auto headLength = objectHeadBefore (bytes, i, *k, m, g);
        if (! headLength)
            continue;
        scenes.push_back ({ { *k - m, std::string (*name), {} }, i - *headLength, at });
    }
    if (scenes.empty())
        throw Unreadable ("no scene");

    // The first scene has the full class header in front; for later ones the encoded class number
    // directly before the start is enough.
    const auto sceneClass = classBefore (bytes, scenes.front().start);
    const auto sceneKey = encoded (sceneClass);
    for (std::size_t s = 1; s < scenes.size(); ++s)
    {
        const auto start = scenes[s].start;
        if (start < sceneKey.size() || std::memcmp (bytes.data + start - sceneKey.size(), sceneKey.data(), sceneKey.size()) != 0)
            throw Unreadable ("scene class");
    }
    std::set<std::int64_t> sceneIds;
    for (const auto& scene : scenes)
        sceneIds.insert (scene.scene.id);

    // The list ends at a scene class followed by the id of a collected scene.
    std::optional<std::uint64_t> reference;
    for (const auto q : findAll (bytes, sceneKey, scenes.back().end, bytes.size))
    {
        std::uint64_t at = q + sceneKey.size();
        const auto id = probe (bytes, at);
        if (id && sceneIds.count (*id) != 0)
        {
            reference = q;
            break;
        }
    }
    if (! reference)
        throw Unreadable ("end of the scene list");

    const auto patternClass = classBefore (bytes, patterns.front().start);
    std::map<std::int64_t, const PatternRead*> patternsById;
    for (const auto& pattern : patterns)
        patternsById.emplace (pattern.pattern.id, &pattern);
    auto knownPattern = [&] (std::uint64_t& at)
    {
        if (! probeIs (bytes, at, patternClass))
            return false;
        const auto id = probe (bytes, at);
        return id && patternsById.count (*id) != 0;
    };

    // The slot class is learned from the first scene: a positive class, 1, a number from 0 to 9
    // and a positive number, followed by -1 or a reference to a known pattern.
    const auto slotSearchEnd = scenes.size() > 1 ? scenes[1].start : *reference;
    std::optional<std::int64_t> slotClass;
    for (auto p = scenes.front().end; p < slotSearchEnd && ! slotClass; ++p)
    {
        bytes.spend (1);
        std::uint64_t at = p;
        const auto a = probe (bytes, at);
        if (! a || *a <= 0 || ! probeIs (bytes, at, 1))
            continue;
        const auto c = probe (bytes, at);
        if (! c || static_cast<std::uint64_t> (*c) > 9)
            continue;
        const auto d = probe (bytes, at);
        if (! d || *d <= 0)
            continue;
        // probeIs moves its position, so the test for -1 gets a copy and knownPattern still starts
        // behind d.
        auto behind = at;
        if (probeIs (bytes, behind, -1) || knownPattern (at))
            slotClass = *a;
    }
    if (! slotClass)
        throw Unreadable ("class of the scene slots");

    const auto patternKey = encoded (patternClass);
    for (std::size_t s = 0; s < scenes.size(); ++s)
    {
        const auto regionEnd = s + 1 < scenes.size() ? scenes[s + 1].start : *reference;
        auto& scene = scenes[s];
        // Sound sets already used in this scene; two patterns with equal sets count as one group.
        std::set<std::vector<std::int64_t>> groups;
        for (const auto q : findAll (bytes, patternKey, scene.end, regionEnd))
        {
            std::uint64_t at = q + patternKey.size();
            const auto v = probe (bytes, at);
            if (! v)
                continue;
            // The key's bytes can turn up by chance, so a hit needs both a known id and a slot
            // head before it. With neither it is ignored; with just one the scene is ambiguous and
            // the read throws.
            const bool known = patternsById.count (*v) != 0;
            const bool slot = slotHeadBefore (bytes, q, *slotClass);
            if (known && slot)
            {
                scene.scene.patterns.push_back (*v);
                std::vector<std::int64_t> sounds;
                for (const auto& patternSlot : patternsById[*v]->pattern.slots)
                    sounds.push_back (patternSlot.sound);
                // Sorted and without repeats, so sounds 5, 3, 3 and 3, 5, 5 compare as equal.
                std::sort (sounds.begin(), sounds.end());
                sounds.erase (std::unique (sounds.begin(), sounds.end()), sounds.end());
                if (! groups.insert (sounds).second)
                    throw Unreadable ("group twice in one scene");
            }
            else if (known)
                throw Unreadable ("pattern reference without a scene slot");
            else if (slot)
                throw Unreadable ("scene slot with an unknown pattern");
        }
        scene.end = regionEnd;
    }
    return scenes;
}

std::vector<MaschineSection> readSong (Bytes bytes, const std::vector<SceneRead>& scenes)
{
    std::vector<MaschineSection> sections;
    if (scenes.empty())
        return sections;
    const auto sceneClass = classBefore (bytes, scenes.front().start);
    std::set<std::int64_t> sceneIds;
    for (const auto& scene : scenes)
        sceneIds.insert (scene.scene.id);
    // This position is the song's scene reference only after readScenes has replaced the last
    // scene's end.
    Cursor cursor (bytes, scenes.back().end);
    cursor.expect (sceneClass);
    if (sceneIds.count (cursor.number()) == 0)
        throw Unreadable ("scene reference before the song");
    for (int k = 0; k < 8; ++k)
        cursor.expect (0);
    const auto n = cursor.number();
    if (n == 0)
    {
        cursor.expect (0);
        cursor.expect (-1);
        return sections;
    }
    if (static_cast<std::uint64_t> (n) > mostSections)
        throw Unreadable ("number of sections");
    for (int k = 0; k < 5; ++k)
        cursor.expect (0);
    // Sections take nine object numbers each: o = 100 is followed by 101 to 104 and 105 to 108,
    // and the next section starts at 109.
    std::int64_t sectionClass = 0, o = 0;
    std::set<std::int64_t> objects;
    for (std::int64_t i = 0; i < n; ++i)
    {
        bytes.spend (1);
        cursor.expect (1);
        const auto d = cursor.number();
        if (i == 0)
        {
            sectionClass = d;
            cursor.expect (1);
            cursor.expect (0);
            o = cursor.number();
        }
        else
        {
            if (d != sectionClass)
                throw Unreadable ("section class");
            o += 9;
            cursor.expect (o);
        }
        objects.insert (o);
        MaschineSection section;
        const auto part = cursor.number();
        // -1 marks a section without a scene, so section.scene stays unset.
        if (part != -1)
        {
            if (part != sceneClass)
                throw Unreadable ("scene class in a section");
            const auto id = cursor.number();
            if (sceneIds.count (id) == 0)
                throw Unreadable ("section with an unknown scene");
            section.scene = id;
        }
        for (int k = 1; k <= 4; ++k)
            cursor.expect (o + k);
        cursor.expect (0);
        section.length = cursor.number();
        cursor.expect (section.length);
        if (section.length < 1 || section.length > longestLength)
            throw Unreadable ("section length");
        cursor.number();
        cursor.expect (0);
        cursor.expect (0);
        for (int k = 5; k <= 8; ++k)
            cursor.expect (o + k);
        for (int k = 0; k < 6; ++k)
            cursor.number();
        sections.push_back (section);
    }
    // The list closes with the section class and the object number of a section already read,
    // which confirms that the loop stopped in the right place.
    cursor.expect (sectionClass);
    if (objects.count (cursor.number()) == 0)
        throw Unreadable ("end of the section list");
    return sections;
}
} // namespace tonvik::maschine
