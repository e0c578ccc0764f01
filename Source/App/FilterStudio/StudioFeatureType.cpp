/*
 * Turns the type filters, the counts and a clip's or sample's labels into display text, and turns
 * chip clicks back into filter bits. The menu is built from the filter masks and counts; a click
 * on a chip flips a bit in the same masks and then calls updateStudio(). Both directions rely on
 * the order of tonvik::axisLabels, because a chip is known only by its position there. The tag,
 * icon and dock texts walk the same label lists, so they keep that order whatever the order of the
 * pairs.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "Audio/Players/SamplePlayer.h"
#include "Core/Analysis/Names/TypeLabels.h"
#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"
#include <algorithm>

// The studio's type chips with their counts, and the type lines of the dock and the similar
// lists, from the (label, source) pairs of a clip or sample.

namespace
{
using tonvik::TypeAxis;

using QueryHelpers::utf8;

juce::String labelShown (std::string_view label)
{
    return juce::translate (utf8 (tonvik::labelText (label)));
}

// Ignores the source, so a label found by several sources still counts once.
bool hasLabel (const std::vector<TonvikStudioQueries::Label>& labels, std::string_view label)
{
    return std::any_of (labels.begin(), labels.end(), [label] (const auto& pair) { return pair.first == label; });
}

// Makes one chip per label of the axis, even at count 0, and skips none: chooseStudioType takes
// the chip's index as the label's index, so leaving one out would shift every later click.
std::vector<StudioTypeChip> chipsFor (TypeAxis axis, std::uint32_t chosen, const FilterStudioModel::Counts& counts)
{
    std::vector<StudioTypeChip> chips;
    const bool withIcon = axis == TypeAxis::instrument || axis == TypeAxis::role;
    for (const auto label : tonvik::axisLabels (axis))
    {
        const auto found = counts.types.find (std::string (label));
        // A label absent from the counts is treated as 0, which also sets the chip's zero flag.
        const auto count = found != counts.types.end() ? found->second : 0;
        chips.push_back ({ labelShown (label), StudioFeature::studioCountText (count),
                           (chosen & FilterStudioModel::typeBit (label)) != 0, count == 0,
                           withIcon ? utf8 (label) : juce::String() });
    }
    return chips;
}
} // namespace

StudioTypeMenu StudioFeature::studioTypeMenu (const FilterStudioModel::Counts& counts) const
{
    const auto& filters = studio.filters;
    StudioTypeMenu menu;
    menu.instrumentChips = chipsFor (TypeAxis::instrument, filters.instrumentTypes, counts);
    menu.roleChips = chipsFor (TypeAxis::role, filters.roleTypes, counts);
    // The same test makes chooseStudioType clear the contains mask, so no choice stays in force
    // while its chips are absent.
    if ((filters.instrumentTypes & tonvik::drumInstrumentBits) != 0)
        menu.containsChips = chipsFor (TypeAxis::contains, filters.containsTypes, counts);
    menu.noTypeChip = { TRANS ("No type"), studioCountText (counts.untyped), filters.noType, counts.untyped == 0, {} };

    const bool audio = studio.mode == StudioMode::audioFiles;
    if (audio)
        menu.formChips = chipsFor (TypeAxis::form, filters.formTypes, counts);
    // KNOWN and TOTAL are placeholders that each translation must keep. With counts shown as 12
    // and 40 the line reads "Type known for 12 of 40 files".
    auto known = (audio ? TRANS ("Type known for KNOWN of TOTAL files") : TRANS ("Type known for KNOWN of TOTAL patterns"))
                     .replace ("KNOWN", studioCountText (counts.typed))
                     .replace ("TOTAL", studioCountText (counts.typeTotal));
    if (counts.typeNotRead > 0)
        known << ", " << TRANS ("COUNT not read again yet").replace ("COUNT", studioCountText (counts.typeNotRead));
    if (audio)
        known << "\n"
              << TRANS ("One-shot or loop known for KNOWN of TOTAL files")
                     .replace ("KNOWN", studioCountText (counts.withForm))
                     .replace ("TOTAL", studioCountText (counts.formTotal));
    menu.knownText = known;
    return menu;
}

// Groups 0, 1, 2 and 4 flip one label of their axis, a negative group clears all type filters, and
// every other number, 3 included, flips noType without looking at the index.
void StudioFeature::chooseStudioType (int group, int index)
{
    auto& filters = studio.filters;
    const auto toggle = [index] (TypeAxis axis, std::uint32_t& mask)
    {
        const auto labels = tonvik::axisLabels (axis);
        // An index outside the axis leaves the mask alone, though the studio is still updated
        // below.
        if (juce::isPositiveAndBelow (index, (int) labels.size()))
            mask ^= FilterStudioModel::typeBit (labels[(std::size_t) index]);
    };
    if (group < 0)
    {
        filters.instrumentTypes = 0;
        filters.roleTypes = 0;
        filters.containsTypes = 0;
        filters.formTypes = 0;
        filters.noType = false;
    }
    else if (group == 0)
        toggle (TypeAxis::instrument, filters.instrumentTypes);
    else if (group == 1)
        toggle (TypeAxis::role, filters.roleTypes);
    else if (group == 2)
        toggle (TypeAxis::contains, filters.containsTypes);
    else if (group == 4)
        toggle (TypeAxis::form, filters.formTypes);
    else
        filters.noType = ! filters.noType;

    // Drum sounds only narrow a drum instrument; alone they would hide everything else.
    if ((filters.instrumentTypes & tonvik::drumInstrumentBits) == 0)
        filters.containsTypes = 0;
    updateStudio();
}

void StudioFeature::studioTypeTags (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown, StudioDockData& dock) const
{
    // Cleared before the early return, so that a reused dock does not keep the tags of an earlier
    // selection.
    dock.instrumentTags.clear();
    dock.roleTags.clear();
    if (! typeKnown)
        return;
    for (const auto axis : { TypeAxis::instrument, TypeAxis::role })
    {
        auto& tags = axis == TypeAxis::instrument ? dock.instrumentTags : dock.roleTags;
        for (const auto label : tonvik::axisLabels (axis))
            if (hasLabel (labels, label))
                tags.emplace_back (utf8 (label), labelShown (label));
    }
}

// Borrows studioTypeTags with a throwaway dock and keeps the untranslated label of each tag,
// instruments before roles; empty while the type is not known.
juce::StringArray StudioFeature::studioTypeIcons (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown) const
{
    StudioDockData scratch;
    studioTypeTags (labels, typeKnown, scratch);
    juce::StringArray icons;
    for (const auto* tags : { &scratch.instrumentTags, &scratch.roleTags })
        for (const auto& tag : *tags)
            icons.add (tag.first);
    return icons;
}

// Slots 0 to 2 hold the instrument, role and contains texts, slot 3 one line per label with its
// sources. A label paired with sources A and B appears once in its slot and as "label: A, B" in
// slot 3.
std::array<juce::String, 4> StudioFeature::studioTypeDock (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown) const
{
    const auto fallback = typeKnown ? TRANS ("unknown") : TRANS ("not read again yet");
    std::array<juce::String, 4> texts;
    juce::StringArray details;
    int slot = 0;
    for (const auto axis : { TypeAxis::instrument, TypeAxis::role, TypeAxis::contains })
    {
        juce::StringArray shown;
        for (const auto label : tonvik::axisLabels (axis))
        {
            juce::StringArray sources;
            for (const auto& [name, source] : labels)
                if (name == label)
                    sources.add (juce::translate (utf8 (tonvik::sourceText (source))));
            if (sources.isEmpty())
                continue;
            shown.add (labelShown (label));
            details.add (labelShown (label) + ": " + sources.joinIntoString (", "));
        }
        // The fallback also replaces labels that were found while typeKnown is false; the details
        // in slot 3 are kept even then.
        texts[(std::size_t) slot++] = typeKnown && ! shown.isEmpty() ? shown.joinIntoString (", ") : fallback;
    }
    texts[3] = details.joinIntoString ("\n");
    return texts;
}

std::pair<juce::String, juce::String> StudioFeature::studioFormDock (const TonvikStudioQueries::Label& form)
{
    // An empty label means no form is known, so the source text stays empty too.
    if (form.first.empty())
        return { TRANS ("unknown"), {} };
    return { labelShown (form.first), juce::translate (utf8 (tonvik::sourceText (form.second))) };
}
