/*
 * Works out which groups the studio shows and, in the same pass, the counts for the filter panel.
 * For each group, select records the failed filters as facet bits; a facet's tally then ignores
 * that facet's own bit, so alternatives to the current choice are still counted. The tallies are
 * arrays and small helper classes during the loop and become the maps of Counts afterwards, before
 * sortGroups orders the result. The returned pointers lead into the model's groups, so they hold
 * only while those stay unchanged.
 */
#include "FilterStudio/FilterStudioModel.h"
#include "FilterStudio/StudioIdMarks.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Analysis/Names/TypeLabels.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace
{
// The sections of the filter panel, as bits of the predicates a group fails.
enum Facet : std::uint32_t
{
    contentFacet = 1 << 0,
    lengthFacet = 1 << 1,
    pitchFacet = 1 << 2,
    tempoFacet = 1 << 3,
    keyFacet = 1 << 4,
    programFacet = 1 << 5,
    severalFacet = 1 << 6,
    nameFacet = 1 << 7,
    typeFacet = 1 << 8
};

// A count of zero makes no entry, so the maps hold just the keys that occur. Equal keys add up, as
// when several tempos fall into one tempo band.
template <typename Key>
void addTally (std::map<Key, std::int32_t>& counts, const Key& key, std::int32_t count)
{
    if (count > 0)
        counts[key] += count;
}

/** Counts by a text of few distinct values (content kinds, DAW keys): neighbouring groups
    mostly share them, so the last hit is tried first. */
class TextTally
{
public:
    void add (std::string_view text)
    {
        if (last < entries.size() && entries[last].first == text)
        {
            ++entries[last].second;
            return;
        }
        // The loop counts with the member itself: on a hit it marks the entry for the next call,
        // and after a miss it equals the old size, which is the index of the entry appended below.
        for (last = 0; last < entries.size(); ++last)
            if (entries[last].first == text)
            {
                ++entries[last].second;
                return;
            }
        entries.emplace_back (text, 1);
    }

    void addTo (std::map<std::string, std::int32_t>& counts) const
    {
        for (const auto& [text, count] : entries)
            counts[std::string (text)] += count;
    }

private:
    // The views point at strings owned by the groups, so a tally must not outlive them; addTo
    // makes the copies.
    std::vector<std::pair<std::string_view, std::int32_t>> entries;
    std::size_t last = 0;
};

/** Counts by tempo; the groups of one project come together and share theirs. */
class TempoTally
{
public:
    void add (double bpm)
    {
        if (lastCount == nullptr || bpm != lastBpm)
        {
            // An unordered_map does not move its elements when it rehashes, so this pointer stays
            // valid while further tempos are added.
            lastCount = &counts[bpm];
            lastBpm = bpm;
        }
        ++*lastCount;
    }

    const std::unordered_map<double, std::int32_t>& all() const { return counts; }

private:
    std::unordered_map<double, std::int32_t> counts;
    std::int32_t* lastCount = nullptr;
    double lastBpm = 0;
};

/** Calls f for each element of a set. Most groups hold one project and one DAW; stepping
    past the last element would cost a tree walk for each of them. */
template <typename Set, typename F>
void forEachIn (const Set& set, const F& f)
{
    auto it = set.begin();
    for (auto left = set.size(); left > 0; --left)
    {
        f (*it);
        if (left > 1)
            ++it;
    }
}

template <typename Ids>
bool anyIn (const Ids& ids, const std::set<std::int64_t>& allowed)
{
    return std::any_of (ids.begin(), ids.end(), [&] (std::int64_t id) { return allowed.count (id) != 0; });
}

/** Orders the shown groups; every order ends in the group id, so the order is complete. The
    sort keys are gathered first, so that comparing does not reach into the groups. */
void sortGroups (std::vector<const FilterStudioModel::Group*>& groups, FilterStudioModel::Sort sort,
                 const std::map<std::int64_t, std::int32_t>& similarScores)
{
    using Group = FilterStudioModel::Group;
    using Sort = FilterStudioModel::Sort;

    if (sort == Sort::name)
    {
        std::sort (groups.begin(), groups.end(), [] (const Group* a, const Group* b) {
            if (const auto order = a->name.compare (b->name); order != 0)
                return order < 0;
            return a->id < b->id;
        });
        return;
    }

    // Ranks sort ascending, so the orders that put the largest first negate their value: 5 clips
    // give -5 and come before 2 clips at -2. The maximum puts groups without a known length or a
    // score behind the others.
    constexpr auto last = std::numeric_limits<std::int64_t>::max();
    const auto rankOf = [&] (const Group& group) -> std::int64_t {
        switch (sort)
        {
            case Sort::mostUsed: return -static_cast<std::int64_t> (group.clipIds.size());
            case Sort::shortestFirst: return group.length.known ? static_cast<std::int64_t> (group.length.value) : last;
            case Sort::longestFirst: return group.length.known ? -static_cast<std::int64_t> (group.length.value) : last;
            case Sort::similarity:
            {
                // Groups without a score only come along outside the similar view; they go
                // last, since placing them by id among scored groups would be no order at all.
                const auto found = similarScores.find (group.id);
                return found == similarScores.end() ? last : -static_cast<std::int64_t> (found->second);
            }
            case Sort::name:
            case Sort::newestFirst:
            case Sort::oldestFirst:
            default: return 0;
        }
    };

    struct Ranked
    {
        std::int64_t rank;
        std::int64_t id;
        const Group* group;
    };
    std::vector<Ranked> ranked;
    ranked.reserve (groups.size());
    for (const auto* group : groups)
        ranked.push_back ({ rankOf (*group), group->id, group });
    std::sort (ranked.begin(), ranked.end(), [] (const Ranked& a, const Ranked& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.id < b.id;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        groups[i] = ranked[i].group;
}
} // namespace

//==============================================================================
std::vector<const FilterStudioModel::Group*> FilterStudioModel::select (const Filters& filters, Sort sort, Counts& counts) const
{
    counts = {};
    std::vector<const Group*> result;

    // Counted in plain tallies first and turned into the keyed maps at the end.
    std::array<std::int32_t, 7> lengths {};
    std::array<std::int32_t, 4> pitches {};
    std::array<std::int32_t, 24> keys {};
    std::array<std::int32_t, 2> several {};
    std::array<std::int32_t, tonvik::typeLabels.size()> types {};
    TextTally contents, programs;
    TempoTally tempos;
    std::vector<std::int64_t> projects;

    // Parsed once for the whole loop. A key text that cannot be parsed leaves this empty, and the
    // key test below then fails every group instead of ignoring the filter.
    const auto keyFilter = filters.key ? tonvik::parseKeyName (*filters.key) : std::nullopt;
    const bool tempoSet = filters.tempo || filters.tempoBand;

    for (const auto& group : groups)
    {
        // Groups outside the search or the similar view leave before any tally, so no count
        // includes them. An active search without hits therefore leaves nothing to show or count.
        if (filters.searchActive && ! anyIn (group.clipIds, filters.searchClipIds))
            continue;
        if (filters.similarActive && filters.similarScores.count (group.id) == 0)
            continue;

        // One bit per failed facet. With length 2 chosen, a group of length 4 that passes the rest
        // ends with lengthFacet alone: it is not shown, but it still adds to lengths[4], which
        // tells the user what choosing 4 would give. It adds to no other facet's tally.
        std::uint32_t fails = 0;
        if (filters.content && *filters.content != group.content)
            fails |= contentFacet;
        if (filters.length && ! (group.length.known && static_cast<std::int32_t> (group.length.value) == *filters.length))
            fails |= lengthFacet;
        if (filters.pitch && ! (group.pitch.known && static_cast<std::int32_t> (group.pitch.value) == *filters.pitch))
            fails |= pitchFacet;
        if (tempoSet)
        {
            // An exact tempo and a tempo band combine by OR. An unknown tempo fails both, whatever
            // number its value holds.
            const bool exact = filters.tempo && group.tempo.value == *filters.tempo;
            const bool band = filters.tempoBand && tonvik::tempoBand (group.tempo.value) == *filters.tempoBand;
            if (! group.tempo.known || ! (exact || band))
                fails |= tempoFacet;
        }
        if (filters.key
            && ! (keyFilter && group.keyFits.known && ((group.keyFits.value >> tonvik::keyBit (*keyFilter)) & 1) != 0))
            fails |= keyFacet;
        if (filters.program && group.daws.count (*filters.program) == 0)
            fails |= programFacet;
        if (filters.several && group.projectCount < 2)
            fails |= severalFacet;
        if (filters.hideUnnamed && group.name.empty())
            fails |= nameFacet;
        if (! typeOk (filters, group.typeBits, group.typeKnown))
            fails |= typeFacet;

        // Hidden empty groups reach neither the tallies nor the project list; emptyHidden counts
        // those that pass every facet.
        if (group.empty && ! filters.showEmpty)
        {
            if (fails == 0)
                ++counts.emptyHidden;
            continue;
        }

        // Gathered before the project filter below, so other projects stay on offer while some are
        // chosen. Comparing with back() drops just the repeats in a row: 4, 4, 7, 4 becomes 4, 7,
        // 4, and the sort after the loop removes the rest.
        if (fails == 0)
            forEachIn (group.projects, [&projects] (std::int64_t project) {
                if (projects.empty() || projects.back() != project)
                    projects.push_back (project);
            });

        if (filters.projectsActive && ! anyIn (group.projects, filters.projectIds))
            continue;

        const auto passesBut = [fails] (std::uint32_t ignored) { return (fails & ~ignored) == 0; };
        if (passesBut (typeFacet))
        {
            // Clearing the lowest set bit each round visits the set bits alone: 0b10100 counts
            // index 2, then index 4. The bit index is also the position in typeLabels.
            for (auto labels = countedTypeLabels (filters, group.typeBits, group.typeKnown); labels != 0; labels &= labels - 1)
                ++types[static_cast<std::size_t> (std::countr_zero (labels))];
            countTypeTotals (group.typeBits, group.typeKnown, counts);
        }
        if (passesBut (contentFacet))
            contents.add (group.content);
        // The range test keeps a band outside the seven from writing past the array.
        if (const auto band = static_cast<std::size_t> (group.length.value); group.length.known && band < lengths.size()
                                                                             && passesBut (lengthFacet))
            ++lengths[band];
        if (const auto band = static_cast<std::size_t> (group.pitch.value); group.pitch.known && band < pitches.size()
                                                                            && passesBut (pitchFacet))
            ++pitches[band];
        if (group.tempo.known && passesBut (tempoFacet))
            tempos.add (group.tempo.value);
        // A group adds one to each key it fits, so the key counts can sum to more than the number
        // of groups. The mask keeps the index within the 24 slots.
        if (group.keyFits.known && passesBut (keyFacet))
            for (auto bits = group.keyFits.value & 0xFFFFFFu; bits != 0; bits &= bits - 1)
                ++keys[static_cast<std::size_t> (std::countr_zero (bits))];
        if (passesBut (programFacet))
            forEachIn (group.daws, [&programs] (const std::string& daw) { programs.add (daw); });
        if (passesBut (severalFacet))
            ++several[group.projectCount >= 2 ? 0 : 1];
        // Unnamed groups are counted even while hideUnnamed hides them, because the name facet
        // ignores its own bit here.
        if (group.name.empty() && passesBut (nameFacet))
            ++counts.unnamed;

        if (fails == 0)
        {
            result.push_back (&group);
            continue;
        }

        // Hidden only for want of a value: the panel offers to drop the filter concerned.
        if ((fails & (contentFacet | programFacet | severalFacet | nameFacet | typeFacet)) != 0)
            continue;
        // From here on the group fails nothing but length, pitch, tempo or key. It counts as
        // missing only if each failed filter met an unknown value: an unknown pitch with a known
        // but wrong length does not qualify, since dropping the pitch filter would not bring the
        // group back.
        const bool lengthAbsent = filters.length && ! group.length.known;
        const bool pitchAbsent = filters.pitch && ! group.pitch.known;
        const bool tempoAbsent = tempoSet && ! group.tempo.known;
        const bool keyAbsent = filters.key && ! group.keyFits.known;
        const bool failsPresent = ((fails & lengthFacet) != 0 && ! lengthAbsent) || ((fails & pitchFacet) != 0 && ! pitchAbsent)
                                  || ((fails & tempoFacet) != 0 && ! tempoAbsent) || ((fails & keyFacet) != 0 && ! keyAbsent);
        if (failsPresent)
            continue;
        ++counts.missingTotal;
        // The first match wins, so a group lacking both pitch and tempo adds to missingPitch
        // alone, and the four counters sum to missingTotal. The last branch needs no test: some
        // facet failed, and with the other three ruled out it is the key.
        if (pitchAbsent)
            ++counts.missingPitch;
        else if (lengthAbsent)
            ++counts.missingLength;
        else if (tempoAbsent)
            ++counts.missingTempo;
        else
            ++counts.missingKey;
    }

    for (std::size_t i = 0; i < lengths.size(); ++i)
        addTally (counts.lengths, std::string (lengthBandKey (static_cast<tonvik::LengthBand> (i))), lengths[i]);
    for (std::size_t i = 0; i < pitches.size(); ++i)
        addTally (counts.pitches, std::string (pitchBandKey (static_cast<tonvik::PitchBand> (i))), pitches[i]);
    // Slots 0 to 11 carry the flag false and 12 to 23 carry it true, so index 14 becomes { 2, true
    // }. This split has to agree with the bit order of keyFits.
    for (std::size_t i = 0; i < keys.size(); ++i)
        addTally (counts.keys, tonvik::keyNameText ({ static_cast<std::int32_t> (i % 12), i >= 12 }), keys[i]);
    for (std::size_t i = 0; i < types.size(); ++i)
        addTally (counts.types, std::string (tonvik::typeLabels[i].label), types[i]);
    contents.addTo (counts.contents);
    programs.addTo (counts.programs);
    for (const auto& [bpm, count] : tempos.all())
    {
        // A tempo that yields no text is left out of the exact tempos but still counts in its
        // band.
        if (const auto text = tonvik::shortestNumberText (bpm, false))
            addTally (counts.tempos, *text, count);
        addTally (counts.tempoBands, tonvik::tempoBand (bpm), count);
    }
    addTally (counts.several, std::string ("yes"), several[0]);
    addTally (counts.several, std::string ("no"), several[1]);

    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort (projects.begin(), projects.end());
    projects.erase (std::unique (projects.begin(), projects.end()), projects.end());
    counts.projects.insert (projects.begin(), projects.end());

    sortGroups (result, sort, filters.similarScores);
    return result;
}

// One hit brings in its whole group: with hits { 7 } and a group of clips { 3, 7, 9 }, all three
// ids are returned. A hit that belongs to no group adds nothing.
std::set<std::int64_t> FilterStudioModel::clipIdsForSearch (const std::set<std::int64_t>& hits) const
{
    // Asked once per member of every group: the hits as bits, and the members gathered as
    // bits over the same span (a member beyond it goes to the side list), so that they come
    // out in order without a sort and without a pass over the rows.
    const auto table = StudioIdMarks::of (hits, TonvikStudioQueries::instrumentItemBase);
    auto members = table.blank();
    for (const auto& group : groups)
        if (std::any_of (group.clipIds.begin(), group.clipIds.end(), [&table] (std::int64_t id) { return table.contains (id); }))
            members.addAll (group.clipIds);
    const auto ids = members.sorted();
    return { ids.begin(), ids.end() };
}
