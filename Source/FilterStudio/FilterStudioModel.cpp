#include "FilterStudio/FilterStudioModel.h"

#include "Core/Analysis/ClipSimilarity.h"
#include "Core/Analysis/KeyNames.h"
#include "Core/Analysis/TypeLabels.h"
#include "Core/CalcList.h"
#include "Core/NumberText.h"
#include "Core/Ticks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

using tonvik::Value;
using ClipRow = TonvikStudioQueries::ClipRow;

namespace
{
// The calculations whose records the grouping asks for, as bits of one project's flags.
enum Calc : std::uint8_t
{
    fingerprintCalc = 1 << 0,
    usedLengthCalc = 1 << 1,
    pitchRangeCalc = 1 << 2,
    keyCalc = 1 << 3,
    keyFitsCalc = 1 << 4,
    noteCountCalc = 1 << 5,
    typeCalc = 1 << 6
};

constexpr std::pair<Calc, std::string_view> calcNames[] {
    { fingerprintCalc, "fingerabdruck" }, { usedLengthCalc, "wie-benutzt" }, { pitchRangeCalc, "tonumfang" },
    { keyCalc, "tonart-c" },              { keyFitsCalc, "tonart-passt" },   { noteCountCalc, "notenzahl" },
    { typeCalc, "clip-typ" },
};

// The labels in reasons are fixed texts: they name the version the reasons were written for,
// whatever version the code carries now.
std::string notRecorded (std::string_view label)
{
    return "Rechenweg " + std::string (label) + " nicht vermerkt";
}

template <typename T>
Value<T> missing (std::string_view label)
{
    return Value<T>::none (notRecorded (label));
}

constexpr std::string_view tempoVaries = "tempo varies";
constexpr std::string_view mixed = "mixed";

Value<tonvik::LengthBand> lengthOf (const ClipRow& row)
{
    return tonvik::lengthBand (row.usedTicks, row.timeSigNum, row.timeSigDen, row.timeSigAutomated);
}

bool sameTimeSignature (const ClipRow& a, const ClipRow& b)
{
    return a.timeSigNum == b.timeSigNum && a.timeSigDen == b.timeSigDen && a.timeSigAutomated == b.timeSigAutomated;
}

/** The calculation flags of the rows' projects, looked up once per run of rows of one
    project (rows come in clip id order, which keeps a project's clips together). */
class CalcFlags
{
public:
    explicit CalcFlags (const FilterStudioModel& model)
    {
        for (const auto& [projectId, names] : model.currentCalcs)
        {
            std::uint8_t flags = 0;
            for (const auto& [bit, name] : calcNames)
                if (names.count (std::string (name)) != 0)
                    flags |= bit;
            byProject.emplace (projectId, flags);
        }
    }

    std::uint8_t of (std::int64_t projectId)
    {
        if (projectId != lastProject || ! hasLast)
        {
            const auto found = byProject.find (projectId);
            lastFlags = found == byProject.end() ? 0 : found->second;
            lastProject = projectId;
            hasLast = true;
        }
        return lastFlags;
    }

private:
    std::unordered_map<std::int64_t, std::uint8_t> byProject;
    std::int64_t lastProject = 0;
    std::uint8_t lastFlags = 0;
    bool hasLast = false;
};

/** What a row's tempo text says. Rows come project by project and a project's clips share
    their tempo, so the reading of the last text is kept. */
class RowTempos
{
public:
    struct Reading
    {
        tonvik::TempoState state = tonvik::TempoState::notGiven;
        Value<double> bpm;
    };

    const Reading& of (const ClipRow& row)
    {
        if (! hasLast || row.tempoAutomated != lastAutomated || row.tempo != lastText)
        {
            last.state = tonvik::tempoState (row.tempo, row.tempoAutomated).value;
            last.bpm = last.state == tonvik::TempoState::oneTempo ? tonvik::tempoBpm (row.tempo) : Value<double>();
            lastText = row.tempo;
            lastAutomated = row.tempoAutomated;
            hasLast = true;
        }
        return last;
    }

private:
    Reading last;
    std::string lastText;
    bool lastAutomated = false;
    bool hasLast = false;
};

/** The group of each fingerprint so far: open addressing over a table of twice the rows, so
    that the one pass over many rows allocates nothing per entry. The table is far larger than
    the caches, so the caller announces each slot some rows ahead. */
class FingerprintIndex
{
public:
    static constexpr auto none = std::numeric_limits<std::uint32_t>::max();

    explicit FingerprintIndex (std::size_t rows)
        : mask (std::bit_ceil (std::max<std::size_t> (16, rows * 2)) - 1), slots (mask + 1)
    {
    }

    static std::size_t hashOf (std::string_view key) noexcept { return std::hash<std::string_view>() (key); }

    void prefetch (std::size_t hash) const noexcept { __builtin_prefetch (&slots[hash & mask]); }

    /** The group filed under the key, or none after filing `group` under it. */
    template <typename KeyOfGroup>
    std::uint32_t findOrAdd (std::string_view key, std::size_t hash, std::uint32_t group, const KeyOfGroup& keyOfGroup)
    {
        const auto tag = static_cast<std::uint32_t> (hash >> 32);
        for (auto at = hash & mask;; at = (at + 1) & mask)
        {
            auto& slot = slots[at];
            if (slot.group == none)
            {
                slot = { tag, group };
                return none;
            }
            if (slot.tag == tag && keyOfGroup (slot.group) == key)
                return slot.group;
        }
    }

private:
    struct Slot
    {
        std::uint32_t tag = 0;
        std::uint32_t group = none;
    };

    std::size_t mask;
    std::vector<Slot> slots;
};

/** What a group keeps while its members join, beside its values. */
struct Forming
{
    std::size_t firstRow = 0;

    /** A member's project does not record its used length: nothing later changes that. */
    bool lengthNotRecorded = false;

    /** Two members' keys differ: nothing later changes that. */
    bool keyMixed = false;
};

/** What every member adds, the first included. */
void mergeAnyMember (FilterStudioModel::Group& group, Forming& forming, const ClipRow& member, std::uint8_t calcs)
{
    if ((calcs & noteCountCalc) == 0 || ! member.noteCount || *member.noteCount != 0)
        group.empty = false;

    if ((calcs & typeCalc) == 0)
    {
        group.typeKnown = false;
        group.typeBits = 0;
    }
    else if (group.typeKnown)
    {
        for (const auto& label : member.labels)
            group.typeBits |= FilterStudioModel::typeBit (label.first);
    }

    if ((calcs & keyFitsCalc) != 0 && member.keyFits)
    {
        const auto mask = static_cast<std::uint64_t> (*member.keyFits);
        group.keyFits = Value<std::uint64_t>::of ((group.keyFits.known ? group.keyFits.value : 0) | mask);
    }

    if ((calcs & usedLengthCalc) == 0 && ! forming.lengthNotRecorded)
    {
        forming.lengthNotRecorded = true;
        group.length = missing<tonvik::LengthBand> ("wie-benutzt@1");
    }
}

/** The group's values as its first member gives them. */
void startGroup (FilterStudioModel::Group& group, Forming& forming, const ClipRow& row, std::uint8_t calcs, RowTempos& tempos)
{
    group.id = row.clipId;
    group.name = row.name;
    group.content = row.kind;
    group.daws.insert (row.application);
    group.clipIds.push_back (row.clipId);
    group.projects.insert (row.projectId);
    group.projectCount = 1;
    if (row.disabled)
        ++group.mutedCount;

    if ((calcs & usedLengthCalc) != 0)
        group.length = lengthOf (row);
    group.pitch = (calcs & pitchRangeCalc) != 0 ? tonvik::pitchBand (row.pitchLow, row.pitchHigh)
                                                : missing<tonvik::PitchBand> ("tonumfang@1");

    if ((calcs & keyCalc) == 0)
        group.key = missing<std::string> ("tonart-c@2");
    else if (row.key)
        group.key = Value<std::string>::of (*row.key);
    else
        group.key = Value<std::string>::none (row.keyReason);

    group.keyFits = (calcs & keyFitsCalc) != 0 ? Value<std::uint64_t>::none ("unknown") : missing<std::uint64_t> ("tonart-passt@1");

    // The first member says "tempo unknown" where a later one says "unknown": the dock shows both.
    const auto& tempo = tempos.of (row);
    if (tempo.state == tonvik::TempoState::oneTempo)
        group.tempo = tempo.bpm;
    else
        group.tempo = Value<double>::none (std::string (row.tempoAutomated ? tempoVaries : "tempo unknown"));

    group.empty = true;
    mergeAnyMember (group, forming, row, calcs);
}

void mergeTempo (Value<double>& tempo, const RowTempos::Reading& member)
{
    if (member.state == tonvik::TempoState::varies)
    {
        tempo = Value<double>::none (std::string (tempoVaries));
        return;
    }
    if (tempo.reason == tempoVaries || tempo.reason == mixed)
        return;
    if (member.state != tonvik::TempoState::oneTempo)
    {
        tempo = Value<double>::none ("unknown");
        return;
    }
    if (tempo.known && member.bpm.value != tempo.value)
        tempo = Value<double>::none (std::string (mixed));
}

/** A later member joins: the group's length, pitch and tempo stay only while the members
    agree, its key is the first key any member has while all that have one agree, its key
    mask the union of theirs. */
void addMember (FilterStudioModel::Group& group, Forming& forming, const ClipRow& first, const ClipRow& member,
                std::uint8_t calcs, RowTempos& tempos)
{
    group.clipIds.push_back (member.clipId);
    group.projects.insert (member.projectId);
    group.daws.insert (member.application);
    group.projectCount = static_cast<std::int32_t> (group.projects.size());
    if (member.disabled)
        ++group.mutedCount;
    if (member.clipId < group.id)
    {
        group.id = member.clipId;
        group.name = member.name;
    }

    mergeAnyMember (group, forming, member, calcs);

    if ((calcs & usedLengthCalc) != 0 && ! forming.lengthNotRecorded)
    {
        auto band = lengthOf (member);
        if (! band.known)
            group.length = std::move (band);
        else if (group.length.known && ! sameTimeSignature (member, first))
            group.length = Value<tonvik::LengthBand>::none (std::string (mixed));
    }
    if ((calcs & pitchRangeCalc) == 0)
        group.pitch = missing<tonvik::PitchBand> ("tonumfang@1");

    mergeTempo (group.tempo, tempos.of (member));

    if ((calcs & keyCalc) != 0 && member.key && ! forming.keyMixed)
    {
        if (! group.key.known)
            group.key = Value<std::string>::of (*member.key);
        else if (group.key.value != *member.key)
        {
            forming.keyMixed = true;
            group.key = Value<std::string>::none (std::string (mixed));
        }
    }
}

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

bool anyIn (const std::set<std::int64_t>& values, const std::set<std::int64_t>& allowed)
{
    return std::any_of (values.begin(), values.end(), [&] (std::int64_t v) { return allowed.count (v) != 0; });
}

bool anyIn (const std::vector<std::int64_t>& values, const std::set<std::int64_t>& allowed)
{
    return std::any_of (values.begin(), values.end(), [&] (std::int64_t v) { return allowed.count (v) != 0; });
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
void FilterStudioModel::setRows (std::vector<ClipRow> newRows, const std::vector<TonvikStudioQueries::ProjectCalcs>& calcs,
                                 bool grouped)
{
    rows = std::move (newRows);

    std::unordered_map<std::string_view, std::int32_t> versions;
    for (const auto& calc : tonvik::calcsInCode())
        versions[calc.name] = calc.version;

    currentCalcs.clear();
    for (const auto& project : calcs)
    {
        auto& names = currentCalcs[project.projectId];
        for (const auto& calc : project.calcs)
        {
            const auto found = versions.find (calc.name);
            if (found != versions.end() && found->second == calc.version)
                names.insert (calc.name);
        }
    }
    regroup (grouped);
}

bool FilterStudioModel::recorded (std::int64_t projectId, std::string_view calculation) const
{
    const auto found = currentCalcs.find (projectId);
    return found != currentCalcs.end() && found->second.count (std::string (calculation)) != 0;
}

void FilterStudioModel::regroup (bool grouped)
{
    groups.clear();
    groups.reserve (rows.size());

    CalcFlags calcFlags (*this);
    RowTempos tempos;
    FingerprintIndex groupOfFingerprint (rows.size());
    std::vector<Forming> forming;
    forming.reserve (rows.size());
    const auto fingerprintOf = [&] (std::size_t group) { return std::string_view (*rows[forming[group].firstRow].fingerprint); };

    // Members join in row order, so each merges into its group at once and one pass over the
    // rows is all there is.
    constexpr std::size_t ahead = 16;
    std::array<std::size_t, ahead> hashes {};
    const auto announce = [&] (std::size_t r) {
        if (r < rows.size() && rows[r].fingerprint)
        {
            hashes[r % ahead] = FingerprintIndex::hashOf (*rows[r].fingerprint);
            groupOfFingerprint.prefetch (hashes[r % ahead]);
        }
    };
    if (grouped)
        for (std::size_t r = 0; r < ahead; ++r)
            announce (r);

    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const auto hash = hashes[r % ahead];
        if (grouped)
            announce (r + ahead);

        const auto& row = rows[r];
        const auto calcs = calcFlags.of (row.projectId);
        if (grouped && row.fingerprint && ! row.fingerprint->empty() && (calcs & fingerprintCalc) != 0)
        {
            // Fewer groups than rows, and never 2^32 rows in memory.
            const auto g = groupOfFingerprint.findOrAdd (*row.fingerprint, hash, static_cast<std::uint32_t> (groups.size()),
                                                         fingerprintOf);
            if (g != FingerprintIndex::none)
            {
                addMember (groups[g], forming[g], rows[forming[g].firstRow], row, calcs, tempos);
                continue;
            }
        }
        forming.push_back ({ r });
        startGroup (groups.emplace_back(), forming.back(), row, calcs, tempos);
    }
}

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

    const auto keyFilter = filters.key ? tonvik::parseKeyName (*filters.key) : std::nullopt;
    const bool tempoSet = filters.tempo || filters.tempoBand;

    for (const auto& group : groups)
    {
        if (filters.searchActive && ! anyIn (group.clipIds, filters.searchClipIds))
            continue;
        if (filters.similarActive && filters.similarScores.count (group.id) == 0)
            continue;

        std::uint32_t fails = 0;
        if (filters.content && *filters.content != group.content)
            fails |= contentFacet;
        if (filters.length && ! (group.length.known && static_cast<std::int32_t> (group.length.value) == *filters.length))
            fails |= lengthFacet;
        if (filters.pitch && ! (group.pitch.known && static_cast<std::int32_t> (group.pitch.value) == *filters.pitch))
            fails |= pitchFacet;
        if (tempoSet)
        {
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

        if (group.empty && ! filters.showEmpty)
        {
            if (fails == 0)
                ++counts.emptyHidden;
            continue;
        }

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
            for (auto labels = countedTypeLabels (filters, group.typeBits, group.typeKnown); labels != 0; labels &= labels - 1)
                ++types[static_cast<std::size_t> (std::countr_zero (labels))];
            countTypeTotals (group.typeBits, group.typeKnown, counts);
        }
        if (passesBut (contentFacet))
            contents.add (group.content);
        if (group.length.known && passesBut (lengthFacet))
            ++lengths[static_cast<std::size_t> (group.length.value)];
        if (group.pitch.known && passesBut (pitchFacet))
            ++pitches[static_cast<std::size_t> (group.pitch.value)];
        if (group.tempo.known && passesBut (tempoFacet))
            tempos.add (group.tempo.value);
        if (group.keyFits.known && passesBut (keyFacet))
            for (auto bits = group.keyFits.value & 0xFFFFFFu; bits != 0; bits &= bits - 1)
                ++keys[static_cast<std::size_t> (std::countr_zero (bits))];
        if (passesBut (programFacet))
            forEachIn (group.daws, [&programs] (const std::string& daw) { programs.add (daw); });
        if (passesBut (severalFacet))
            ++several[group.projectCount >= 2 ? 0 : 1];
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
        const bool lengthAbsent = filters.length && ! group.length.known;
        const bool pitchAbsent = filters.pitch && ! group.pitch.known;
        const bool tempoAbsent = tempoSet && ! group.tempo.known;
        const bool keyAbsent = filters.key && ! group.keyFits.known;
        const bool failsPresent = ((fails & lengthFacet) != 0 && ! lengthAbsent) || ((fails & pitchFacet) != 0 && ! pitchAbsent)
                                  || ((fails & tempoFacet) != 0 && ! tempoAbsent) || ((fails & keyFacet) != 0 && ! keyAbsent);
        if (failsPresent)
            continue;
        ++counts.missingTotal;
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
    for (std::size_t i = 0; i < keys.size(); ++i)
        addTally (counts.keys, tonvik::keyNameText ({ static_cast<std::int32_t> (i % 12), i >= 12 }), keys[i]);
    for (std::size_t i = 0; i < types.size(); ++i)
        addTally (counts.types, std::string (tonvik::typeLabels[i].label), types[i]);
    contents.addTo (counts.contents);
    programs.addTo (counts.programs);
    for (const auto& [bpm, count] : tempos.all())
    {
        if (const auto text = tonvik::shortestNumberText (bpm, false))
            addTally (counts.tempos, *text, count);
        addTally (counts.tempoBands, tonvik::tempoBand (bpm), count);
    }
    addTally (counts.several, std::string ("yes"), several[0]);
    addTally (counts.several, std::string ("no"), several[1]);

    std::sort (projects.begin(), projects.end());
    projects.erase (std::unique (projects.begin(), projects.end()), projects.end());
    counts.projects.insert (projects.begin(), projects.end());

    sortGroups (result, sort, filters.similarScores);
    return result;
}

std::set<std::int64_t> FilterStudioModel::clipIdsForSearch (const std::set<std::int64_t>& hits) const
{
    std::set<std::int64_t> result;
    for (const auto& group : groups)
        if (anyIn (group.clipIds, hits))
            result.insert (group.clipIds.begin(), group.clipIds.end());
    return result;
}

std::vector<FilterStudioModel::SimilarHit> FilterStudioModel::similarClips (std::int64_t clipId,
                                                                            const std::vector<TonvikStudioQueries::SimilarityRow>& rows,
                                                                            float minScore, const std::function<bool()>& cancelled)
{
    const auto target = std::find_if (rows.begin(), rows.end(), [clipId] (const auto& row) { return row.clipId == clipId; });
    if (target == rows.end() || ! target->features.known)
        return {};

    std::vector<SimilarHit> hits;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (i % 64 == 0 && cancelled && cancelled())
            return hits;

        const auto& row = rows[i];
        if (row.clipId == clipId || ! row.features.known)
            continue;
        const auto score = tonvik::similarityScore (target->features.value, row.features.value, target->rhythmOnly, row.rhythmOnly);
        if (score >= minScore)
            hits.push_back ({ row.clipId, score, tonvik::similarityRhythmOnly (target->rhythmOnly, row.rhythmOnly) });
    }

    std::sort (hits.begin(), hits.end(), [] (const SimilarHit& a, const SimilarHit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.clipId < b.clipId;
    });
    return hits;
}

std::string_view FilterStudioModel::lengthBandKey (tonvik::LengthBand band) noexcept
{
    static constexpr std::array<std::string_view, 7> keys { "Under 1 bar", "1", "2", "3-4", "5-8", "9-16", "More" };
    const auto index = static_cast<std::size_t> (band);
    return index < keys.size() ? keys[index] : std::string_view();
}

std::string_view FilterStudioModel::pitchBandKey (tonvik::PitchBand band) noexcept
{
    static constexpr std::array<std::string_view, 4> keys { "One pitch", "Low", "Middle", "High" };
    const auto index = static_cast<std::size_t> (band);
    return index < keys.size() ? keys[index] : std::string_view();
}
