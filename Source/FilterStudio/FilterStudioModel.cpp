#include "FilterStudio/FilterStudioModel.h"

#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/MusicDna/CalcList.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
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
