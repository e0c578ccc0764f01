/*
 * Handles item types as 32-bit masks in which bit i stands for entry i of typeLabels. typeBits
 * builds a mask from label words, typeOk and formOk test it against the chosen chips, and the
 * counting methods add it to Counts. The instrument, role and contains axes are judged together,
 * while form is filtered and counted on its own. The methods keep no state; results go into the
 * return value or the Counts passed in.
 */
#include "FilterStudio/FilterStudioModel.h"

#include "Core/Analysis/Names/TypeLabels.h"

#include <bit>

namespace
{
using tonvik::TypeAxis;

constexpr std::uint32_t formBits = tonvik::typeAxisBits (TypeAxis::form);

/** The drum sounds an item must hold: those chosen, once a drum instrument is chosen. */
std::uint32_t requiredDrumSounds (const FilterStudioModel::Filters& filters) noexcept
{
    return (filters.instrumentTypes & tonvik::drumInstrumentBits) != 0 ? filters.containsTypes : 0;
}

/** Choices on the instrument axis combine by OR, except that a drum instrument also needs
    every chosen drum sound. */
bool instrumentPasses (const FilterStudioModel::Filters& filters, std::uint32_t bits) noexcept
{
    if (filters.instrumentTypes == 0)
        return true;
    const auto required = requiredDrumSounds (filters);
    const auto shared = bits & filters.instrumentTypes;
    // A shared instrument other than a drum is enough by itself. With a shared drum instrument the
    // item must hold all required sounds; if none are chosen, required is 0 and the comparison
    // holds for any item.
    return (shared & ~tonvik::drumInstrumentBits) != 0
           || ((shared & tonvik::drumInstrumentBits) != 0 && (bits & required) == required);
}

bool roleFails (const FilterStudioModel::Filters& filters, std::uint32_t bits) noexcept
{
    return filters.roleTypes != 0 && (bits & filters.roleTypes) == 0;
}
} // namespace

std::uint32_t FilterStudioModel::typeBit (std::string_view label) noexcept
{
    // A label outside the table gives an empty mask, so typeBits simply passes over it. Index 5
    // gives 32.
    const auto index = tonvik::typeLabelIndex (label);
    return index < 0 ? 0u : 1u << index;
}

std::uint32_t FilterStudioModel::typeBits (const std::vector<TonvikStudioQueries::Label>& labels) noexcept
{
    std::uint32_t bits = 0;
    for (const auto& label : labels)
        bits |= typeBit (label.first);
    return bits;
}

bool FilterStudioModel::typeOk (const Filters& filters, std::uint32_t bits, bool typeKnown) noexcept
{
    // An item whose type is not known is judged as having no labels, so it fails any instrument or
    // role choice and is let in by noType.
    if (! typeKnown)
        bits = 0;

    const bool nothingChosen = filters.instrumentTypes == 0 && filters.roleTypes == 0;
    // With no instrument or role chosen, everything passes unless noType is set; then this is
    // false and the test below admits just the untyped items. Chosen drum sounds alone do not
    // count as a choice.
    bool passes = nothingChosen ? ! filters.noType : instrumentPasses (filters, bits) && ! roleFails (filters, bits);

    // "No type" adds the untyped items to whatever the chips let through.
    if (! passes && filters.noType)
        passes = (bits & tonvik::instrumentOrRoleBits) == 0;
    return passes;
}

std::uint32_t FilterStudioModel::countedTypeLabels (const Filters& filters, std::uint32_t bits, bool typeKnown) noexcept
{
    if (! typeKnown)
        bits = 0;

    const auto required = requiredDrumSounds (filters);
    const bool hasRequired = (bits & required) == required;
    const bool roleOk = ! roleFails (filters, bits);
    const bool sharesDrumInstrument = (bits & filters.instrumentTypes & tonvik::drumInstrumentBits) != 0;

    std::uint32_t counted = 0;
    // Each axis is counted under the choices of the others, not its own. A drum instrument also
    // needs the required sounds, because choosing it would demand them.
    if (roleOk)
        counted |= bits & tonvik::typeAxisBits (TypeAxis::instrument) & (hasRequired ? ~0u : ~tonvik::drumInstrumentBits);
    if (instrumentPasses (filters, bits))
        counted |= bits & tonvik::typeAxisBits (TypeAxis::role);
    // Drum sounds combine by AND, so they count only on items that already hold the chosen ones.
    // With sound A chosen, an item with A and B adds to both, and one with B alone adds to
    // neither.
    if (roleOk && sharesDrumInstrument && hasRequired)
        counted |= bits & tonvik::typeAxisBits (TypeAxis::contains);
    return counted;
}

void FilterStudioModel::countTypeTotals (std::uint32_t bits, bool typeKnown, Counts& counts) noexcept
{
    ++counts.typeTotal;
    if (typeKnown && (bits & tonvik::instrumentOrRoleBits) != 0)
        ++counts.typed;
    else
        ++counts.untyped;
    // Items not read are also in untyped, so typed and untyped together make typeTotal.
    if (! typeKnown)
        ++counts.typeNotRead;
}

void FilterStudioModel::countType (const Filters& filters, std::uint32_t bits, bool typeKnown, Counts& counts)
{
    for (auto labels = countedTypeLabels (filters, bits, typeKnown); labels != 0; labels &= labels - 1)
        ++counts.types[std::string (tonvik::typeLabels[static_cast<std::size_t> (std::countr_zero (labels))].label)];
    countTypeTotals (bits, typeKnown, counts);
}

bool FilterStudioModel::formOk (const Filters& filters, std::uint32_t bits) noexcept
{
    return filters.formTypes == 0 || (bits & filters.formTypes) != 0;
}

void FilterStudioModel::countForm (std::uint32_t bits, Counts& counts)
{
    // countedTypeLabels hands out no form labels, so they enter counts.types here.
    for (auto labels = bits & formBits; labels != 0; labels &= labels - 1)
        ++counts.types[std::string (tonvik::typeLabels[static_cast<std::size_t> (std::countr_zero (labels))].label)];
    ++counts.formTotal;
    if ((bits & formBits) != 0)
        ++counts.withForm;
}
