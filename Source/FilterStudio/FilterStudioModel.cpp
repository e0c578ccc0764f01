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

FilterStudioModel::Group newGroup (const ClipRow& row, std::uint8_t calcs)
{
    FilterStudioModel::Group group;
    group.id = row.clipId;
    group.name = row.name;
    group.content = row.kind;
    group.daws.insert (row.application);

    group.length = (calcs & usedLengthCalc) != 0 ? lengthOf (row) : missing<tonvik::LengthBand> ("wie-benutzt@1");
    group.pitch = (calcs & pitchRangeCalc) != 0 ? tonvik::pitchBand (row.pitchLow, row.pitchHigh)
                                                : missing<tonvik::PitchBand> ("tonumfang@1");

    if ((calcs & keyCalc) == 0)
        group.key = missing<std::string> ("tonart-c@2");
    else if (row.key)
        group.key = Value<std::string>::of (*row.key);
    else
        group.key = Value<std::string>::none (row.keyReason);

    group.keyFits = (calcs & keyFitsCalc) != 0 ? Value<std::uint64_t>::none ("unknown") : missing<std::uint64_t> ("tonart-passt@1");

    if (tonvik::tempoState (row.tempo, row.tempoAutomated).value == tonvik::TempoState::oneTempo)
        group.tempo = tonvik::tempoBpm (row.tempo);
    else
        group.tempo = Value<double>::none (std::string (row.tempoAutomated ? tempoVaries : "tempo unknown"));

    return group;
}

void addMember (FilterStudioModel::Group& group, const ClipRow& row)
{
    group.clipIds.push_back (row.clipId);
    group.projects.insert (row.projectId);
    group.daws.insert (row.application);
    group.projectCount = static_cast<std::int32_t> (group.projects.size());
    if (row.disabled)
        ++group.mutedCount;
    if (row.clipId < group.id)
    {
        group.id = row.clipId;
        group.name = row.name;
    }
}

/** A later member's tempo against what the group holds so far. The first member says
    "tempo unknown" and a later one "unknown" for the same state: the dock shows both. */
void mergeTempo (Value<double>& tempo, const ClipRow& member)
{
    const auto state = tonvik::tempoState (member.tempo, member.tempoAutomated).value;
    if (state == tonvik::TempoState::varies)
    {
        tempo = Value<double>::none (std::string (tempoVaries));
        return;
    }
    if (tempo.reason == tempoVaries || tempo.reason == mixed)
        return;
    if (state != tonvik::TempoState::oneTempo)
    {
        tempo = Value<double>::none ("unknown");
        return;
    }
    if (tempo.known && tonvik::tempoBpm (member.tempo).value != tempo.value)
        tempo = Value<double>::none (std::string (mixed));
}

/** Folds every member's values into the group; the first member's values are in already. */
void mergeMembers (FilterStudioModel::Group& group, const std::vector<ClipRow>& rows, std::size_t firstRow,
                   const std::vector<std::size_t>& nextRow, CalcFlags& calcFlags)
{
    constexpr auto end = std::numeric_limits<std::size_t>::max();
    const auto& first = rows[firstRow];
    std::optional<std::string> keyCandidate;
    if (group.key.known)
        keyCandidate = group.key.value;
    bool lengthNotRecorded = false;
    bool keyMixed = false;

    group.empty = true;
    for (auto at = firstRow; at != end; at = nextRow[at])
    {
        const auto& member = rows[at];
        const auto calcs = calcFlags.of (member.projectId);

        if ((calcs & noteCountCalc) == 0 || ! member.noteCount || *member.noteCount != 0)
            group.empty = false;
        if ((calcs & typeCalc) == 0)
            group.typeKnown = false;
        for (const auto& label : member.labels)
            group.typeBits |= FilterStudioModel::typeBit (label.first);
        if ((calcs & keyFitsCalc) != 0 && member.keyFits)
        {
            const auto mask = static_cast<std::uint64_t> (*member.keyFits);
            group.keyFits = Value<std::uint64_t>::of ((group.keyFits.known ? group.keyFits.value : 0) | mask);
        }
        if ((calcs & usedLengthCalc) == 0)
            lengthNotRecorded = true;

        if (at == firstRow)
            continue;

        if ((calcs & usedLengthCalc) != 0)
        {
            auto band = lengthOf (member);
            if (! band.known)
                group.length = std::move (band);
            else if (group.length.known && ! sameTimeSignature (member, first))
                group.length = Value<tonvik::LengthBand>::none (std::string (mixed));
        }
        if ((calcs & pitchRangeCalc) == 0)
            group.pitch = missing<tonvik::PitchBand> ("tonumfang@1");

        mergeTempo (group.tempo, member);

        if ((calcs & keyCalc) != 0 && member.key)
        {
            if (! keyCandidate)
                keyCandidate = *member.key;
            else if (*keyCandidate != *member.key)
                keyMixed = true;
        }
    }

    if (! group.typeKnown)
        group.typeBits = 0;
    if (lengthNotRecorded)
        group.length = missing<tonvik::LengthBand> ("wie-benutzt@1");
    if (keyMixed)
        group.key = Value<std::string>::none (std::string (mixed));
    else if (keyCandidate)
        group.key = Value<std::string>::of (std::move (*keyCandidate));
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

bool anyIn (const std::set<std::int64_t>& values, const std::set<std::int64_t>& allowed)
{
    return std::any_of (values.begin(), values.end(), [&] (std::int64_t v) { return allowed.count (v) != 0; });
}

bool anyIn (const std::vector<std::int64_t>& values, const std::set<std::int64_t>& allowed)
{
    return std::any_of (values.begin(), values.end(), [&] (std::int64_t v) { return allowed.count (v) != 0; });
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
    constexpr auto end = std::numeric_limits<std::size_t>::max();
    groups.clear();

    CalcFlags calcFlags (*this);
    std::unordered_map<std::string_view, std::size_t> groupOfFingerprint;

    // Members are chained row to row, so the merge walks each group in row order.
    std::vector<std::size_t> firstRow, lastRow;
    std::vector<std::size_t> nextRow (rows.size(), end);

    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const auto& row = rows[r];
        const auto calcs = calcFlags.of (row.projectId);
        std::string_view key;
        if (grouped && row.fingerprint && (calcs & fingerprintCalc) != 0)
            key = *row.fingerprint;

        if (! key.empty())
        {
            const auto found = groupOfFingerprint.find (key);
            if (found != groupOfFingerprint.end())
            {
                const auto g = found->second;
                addMember (groups[g], row);
                nextRow[lastRow[g]] = r;
                lastRow[g] = r;
                continue;
            }
            groupOfFingerprint.emplace (key, groups.size());
        }

        groups.push_back (newGroup (row, calcs));
        auto& group = groups.back();
        group.clipIds.push_back (row.clipId);
        group.projects.insert (row.projectId);
        group.projectCount = 1;
        if (row.disabled)
            ++group.mutedCount;
        firstRow.push_back (r);
        lastRow.push_back (r);
    }

    for (std::size_t g = 0; g < groups.size(); ++g)
        mergeMembers (groups[g], rows, firstRow[g], nextRow, calcFlags);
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
    std::unordered_map<std::string_view, std::int32_t> contents, programs;
    std::unordered_map<double, std::int32_t> tempos;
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
            for (const auto project : group.projects)
                if (projects.empty() || projects.back() != project)
                    projects.push_back (project);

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
            ++contents[group.content];
        if (group.length.known && passesBut (lengthFacet))
            ++lengths[static_cast<std::size_t> (group.length.value)];
        if (group.pitch.known && passesBut (pitchFacet))
            ++pitches[static_cast<std::size_t> (group.pitch.value)];
        if (group.tempo.known && passesBut (tempoFacet))
            ++tempos[group.tempo.value];
        if (group.keyFits.known && passesBut (keyFacet))
            for (auto bits = group.keyFits.value & 0xFFFFFFu; bits != 0; bits &= bits - 1)
                ++keys[static_cast<std::size_t> (std::countr_zero (bits))];
        if (passesBut (programFacet))
            for (const auto& daw : group.daws)
                ++programs[daw];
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
    for (const auto& [content, count] : contents)
        addTally (counts.contents, std::string (content), count);
    for (const auto& [daw, count] : programs)
        addTally (counts.programs, std::string (daw), count);
    for (const auto& [bpm, count] : tempos)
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

    const auto byId = [] (const Group* a, const Group* b) { return a->id < b->id; };
    switch (sort)
    {
        case Sort::mostUsed:
            std::sort (result.begin(), result.end(), [] (const Group* a, const Group* b) {
                if (a->clipIds.size() != b->clipIds.size())
                    return a->clipIds.size() > b->clipIds.size();
                return a->id < b->id;
            });
            break;
        case Sort::name:
            std::sort (result.begin(), result.end(), [] (const Group* a, const Group* b) {
                if (const auto order = a->name.compare (b->name); order != 0)
                    return order < 0;
                return a->id < b->id;
            });
            break;
        case Sort::shortestFirst:
        case Sort::longestFirst:
            std::sort (result.begin(), result.end(), [longest = sort == Sort::longestFirst] (const Group* a, const Group* b) {
                if (a->length.known != b->length.known)
                    return a->length.known;
                if (a->length.known && a->length.value != b->length.value)
                    return longest ? a->length.value > b->length.value : a->length.value < b->length.value;
                return a->id < b->id;
            });
            break;
        case Sort::similarity:
        {
            // Groups without a score only come along outside the similar view; they go last,
            // because ordering them by id among scored groups would be no consistent order.
            const auto& scores = filters.similarScores;
            const auto scoreOf = [&scores] (const Group* group) {
                const auto found = scores.find (group->id);
                return found == scores.end() ? std::numeric_limits<std::int64_t>::min() : std::int64_t { found->second };
            };
            std::sort (result.begin(), result.end(), [&scoreOf] (const Group* a, const Group* b) {
                if (const auto sa = scoreOf (a), sb = scoreOf (b); sa != sb)
                    return sa > sb;
                return a->id < b->id;
            });
            break;
        }
        case Sort::newestFirst:
        case Sort::oldestFirst:
        default:
            std::sort (result.begin(), result.end(), byId);
            break;
    }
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
