/*
 * Filters, counts and orders audio files in one pass over the items, then sorts the positions that
 * passed. Each item gets a key mask from its file name and sound, and a set of DAWs from its
 * projects. The word search, similar and several-projects filters drop an item before the choice
 * counts; the project filter does so only after the item's projects are recorded. The remaining
 * checks are kept as separate flags, so that each count can leave out the flag of its own section.
 * Items are known by position, and their negative ids derive from it, so similarScores must have
 * been built from the same item order.
 */
#include "FilterStudio/FilterStudioModel.h"

#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Library/Database/QueryHelpers.h"

#include <algorithm>

// The audio files of the Filter studio: the twin of select for samples, which carry no
// notes, so only the DAW, key, type, form, project, word search and similar filters apply.

namespace
{
using AudioItem = TonvikStudioQueries::AudioReference;
using Sort = FilterStudioModel::Sort;

/** The keys an item is in: the one its file name gives and those its sound fits. */
struct ItemKeys
{
    // One bit per key: the tonic 0 to 11, plus 12 for minor, so bit 14 is tonic 2 in minor.
    std::uint64_t bits = 0;
    // Kept apart from the bits so that an item without any key can be told from one whose keys
    // fail the filter.
    bool known = false;
};

ItemKeys keysOf (const AudioItem& item)
{
    ItemKeys keys;
    if (item.keyFromName)
        if (const auto key = tonvik::parseKeyName (*item.keyFromName))
        {
            keys.bits |= 1ull << tonvik::keyBit (*key);
            keys.known = true;
        }
    if (item.keyFits.known)
    {
        // Joins the key from the name instead of replacing it, so a key filter matches on either
        // source.
        keys.bits |= tonvik::keyFitsBits (item.keyFits.value);
        keys.known = true;
    }
    return keys;
}

// Hits without an entry add nothing. An empty result during an active search lets no item through.
std::unordered_set<std::string> sampleKeysOfHits (const std::set<std::int64_t>& hits,
                                                  const TonvikStudioQueries::KeysByItem& sampleKeysByHit)
{
    std::unordered_set<std::string> accepted;
    for (const auto id : hits)
        if (const auto keys = sampleKeysByHit.find (id); keys != sampleKeysByHit.end())
            accepted.insert (keys->second.begin(), keys->second.end());
    return accepted;
}

// Position 0 gives -1 and position 4 gives -5; the added 1 keeps the first item off id 0.
std::int64_t audioId (std::size_t position)
{
    return -(std::int64_t) (position + 1);
}

void sortAudio (std::vector<std::size_t>& listed, const std::vector<AudioItem>& items, Sort sort,
                const std::map<std::int64_t, std::int32_t>& similarScores)
{
    using QueryHelpers::utf8;
    const auto uses = [&items] (std::size_t i) { return FilterStudioModel::audioUses (items[i]); };
    const auto percent = [&similarScores] (std::size_t i)
    {
        const auto found = similarScores.find (audioId (i));
        // Items without a score tie at 0 and are then ordered by uses.
        return found != similarScores.end() ? found->second : 0;
    };
    // The positions arrive in ascending order, and the stable sort keeps that order for names that
    // compare equal.
    std::stable_sort (listed.begin(), listed.end(), [&] (std::size_t a, std::size_t b)
    {
        const auto& ia = items[a];
        const auto& ib = items[b];
        if (sort == Sort::name)
            return utf8 (ia.fileName).compareNatural (utf8 (ib.fileName)) < 0;
        if (sort == Sort::shortestFirst || sort == Sort::longestFirst)
        {
            // Items without a duration go last in both directions.
            if (ia.durationSeconds.has_value() != ib.durationSeconds.has_value())
                return ia.durationSeconds.has_value();
            // Both items have a duration or both lack one by now, so testing the first is enough
            // to read the second.
            if (ia.durationSeconds && *ia.durationSeconds != *ib.durationSeconds)
                return sort == Sort::shortestFirst ? *ia.durationSeconds < *ib.durationSeconds
                                                   : *ia.durationSeconds > *ib.durationSeconds;
            return ia.sampleKey < ib.sampleKey;
        }
        if (sort == Sort::similarity && percent (a) != percent (b))
            return percent (a) > percent (b);
        if (uses (a) != uses (b))
            return uses (a) > uses (b);
        return ia.sampleKey < ib.sampleKey;
    });
}
} // namespace

//==============================================================================
FilterStudioModel::AudioSelection FilterStudioModel::selectAudio (const std::vector<TonvikStudioQueries::AudioReference>& items,
                                                                  const std::map<std::int64_t, std::string>& projectApplications,
                                                                  const std::set<std::int64_t>& searchHits,
                                                                  const TonvikStudioQueries::KeysByItem& sampleKeysByHit,
                                                                  const Filters& filters, Sort sort, Counts& counts)
{
    counts = {};
    AudioSelection selection;

    // Stays empty when the key text cannot be parsed; keyOk is then false for every item and
    // nothing is listed.
    std::optional<std::int32_t> keyFilterBit;
    if (filters.key)
        if (const auto key = tonvik::parseKeyName (*filters.key))
            keyFilterBit = tonvik::keyBit (*key);
    const auto accepted = filters.searchActive ? sampleKeysOfHits (searchHits, sampleKeysByHit)
                                               : std::unordered_set<std::string>();

    std::int32_t several = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const auto keys = keysOf (item);

        // Only remembered here: counts.projects below still needs the items that fail the project
        // filter.
        const bool gate = ! filters.projectsActive
                          || std::any_of (item.projectIds.begin(), item.projectIds.end(),
                                          [&filters] (auto projectId) { return filters.projectIds.contains (projectId); });
        if (gate && keys.known)
            ++selection.keyKnown;

        if ((filters.searchActive && ! accepted.contains (item.sampleKey))
            || (filters.similarActive && ! filters.similarScores.contains (audioId (i))))
            continue;

        // A set, so an item used in three projects of one application adds 1 to that application's
        // count, not 3.
        std::set<std::string> daws;
        for (const auto projectId : item.projectIds)
            if (const auto found = projectApplications.find (projectId); found != projectApplications.end() && ! found->second.empty())
                daws.insert (found->second);

        const bool programOk = ! filters.program || daws.contains (*filters.program);
        const bool keyOk = ! filters.key || (keyFilterBit && keys.known && ((keys.bits >> *keyFilterBit) & 1) != 0);
        const auto itemTypeBits = typeBits (item.labels);
        const bool typeOkay = typeOk (filters, itemTypeBits, item.sampleTypeCurrent);
        const auto formBit = typeBit (item.form);
        const bool formOkay = formOk (filters, formBit);

        // The switch's own count ignores the switch.
        if (gate && programOk && keyOk && typeOkay && formOkay && item.projectCount >= 2)
            ++several;
        if (filters.several && item.projectCount < 2)
            continue;

        // Must come before the gate check, or the plugin choices would count only projects already
        // chosen.
        if (programOk && keyOk && typeOkay && formOkay)
            counts.projects.insert (item.projectIds.begin(), item.projectIds.end());
        if (! gate)
            continue;

        if (keyOk && typeOkay && formOkay)
            for (const auto& daw : daws)
                ++counts.programs[daw];
        // An item adds to each of its keys: with bits 0 and 21 set it counts for tonic 0 major and
        // tonic 9 minor.
        if (programOk && typeOkay && formOkay && keys.known)
            for (std::int32_t bit = 0; bit < 24; ++bit)
                if (((keys.bits >> bit) & 1) != 0)
                    ++counts.keys[tonvik::keyNameText ({ bit % 12, bit >= 12 })];
        // typeOkay is left out of the condition because countType receives the filters and applies
        // the type choices per label.
        if (formOkay && programOk && keyOk)
            countType (filters, itemTypeBits, item.sampleTypeCurrent, counts);
        if (typeOkay && programOk && keyOk)
            countForm (formBit, counts);

        if (programOk && typeOkay && formOkay)
        {
            if (keyOk)
            {
                selection.listed.push_back (i);
                selection.clips += item.clipCount;
                selection.instruments += item.instrumentCount;
            }
            else if (! keys.known)
            {
                // Reached only with a key filter set, since keyOk is true without one: the absent
                // key alone hides this item.
                ++counts.missingKey;
            }
        }
    }
    // Entered only when positive, because the count maps hold no zero entries.
    if (several > 0)
        counts.several["yes"] = several;

    sortAudio (selection.listed, items, sort, filters.similarScores);
    return selection;
}
