/*
 * Turns the chosen filters and the studio mode into JSON text and reads them back. Writing leaves
 * out unset optional filters and stores chips as label words; reading checks each value for type
 * and range before it touches a field. Because a missing key keeps the caller's value, an exact
 * restore needs filters that start at their defaults. Both directions find the mask of a chip
 * through axisMask, so a label's axis in typeLabels decides where its bit lives.
 */
#include "FilterStudio/FilterStudioState.h"

#include "Core/Analysis/Names/TypeLabels.h"
#include "Library/Database/QueryHelpers.h"

#include <cmath>

namespace
{
using Filters = FilterStudioModel::Filters;
using tonvik::TypeAxis;

// The filter mask that holds the chip choices of one axis.
template <typename SomeFilters>
auto& axisMask (SomeFilters& filters, TypeAxis axis)
{
    // As a template this serves both the const filters being written and the mutable ones being
    // read. The form case leaves the switch for the final return, so every path returns a
    // reference.
    switch (axis)
    {
        case TypeAxis::instrument: return filters.instrumentTypes;
        case TypeAxis::role: return filters.roleTypes;
        case TypeAxis::contains: return filters.containsTypes;
        case TypeAxis::form: break;
    }
    return filters.formTypes;
}

using QueryHelpers::utf8;

// Strings and booleans never count as numbers, nor numbers as booleans.
std::optional<double> numberOf (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
        return static_cast<double> (value);
    return std::nullopt;
}

std::optional<std::int32_t> wholeNumberOf (const juce::var& value, std::int32_t lowest, std::int32_t highest)
{
    const auto number = numberOf (value);
    // The floor test rejects fractions such as 2.5 and also NaN, which is unequal to itself;
    // infinity fails the range test. The range must be checked before the cast, since converting a
    // double that does not fit an int32 is undefined. A stored 3.0 is accepted as 3.
    if (! number || std::floor (*number) != *number || *number < lowest || *number > highest)
        return std::nullopt;
    return static_cast<std::int32_t> (*number);
}

void readWholeNumber (const juce::var& value, std::int32_t lowest, std::int32_t highest, std::optional<std::int32_t>& field)
{
    if (const auto number = wholeNumberOf (value, lowest, highest))
        field = *number;
}

void readText (const juce::var& value, std::optional<std::string>& field)
{
    // An empty string is refused, as it would otherwise set a filter that asks for an empty name.
    if (value.isString() && value.toString().isNotEmpty())
        field = value.toString().toStdString();
}

void readFlag (const juce::var& value, bool& field)
{
    if (value.isBool())
        field = static_cast<bool> (value);
}
} // namespace

juce::String studioFiltersToText (const Filters& filters, StudioMode mode)
{
    auto object = std::make_unique<juce::DynamicObject>();
    // The mode is stored as its number, so reordering the values of StudioMode would change the
    // meaning of texts already saved.
    object->setProperty ("mode", static_cast<int> (mode));
    if (filters.length)
        object->setProperty ("length", *filters.length);
    if (filters.pitch)
        object->setProperty ("pitch", *filters.pitch);
    if (filters.tempoBand)
        object->setProperty ("tempoBand", *filters.tempoBand);
    if (filters.tempo)
        object->setProperty ("tempo", *filters.tempo);
    if (filters.key)
        object->setProperty ("key", utf8 (*filters.key));
    if (filters.program)
        object->setProperty ("program", utf8 (*filters.program));
    if (filters.plugin)
        object->setProperty ("plugin", utf8 (*filters.plugin));
    object->setProperty ("pluginRole", filters.pluginRole);
    object->setProperty ("pluginMissing", filters.pluginMissing);
    object->setProperty ("several", filters.several);
    object->setProperty ("hideUnnamed", filters.hideUnnamed);

    juce::Array<juce::var> types;
    // Labels are written in table order, each looked up in the mask of its own axis.
    for (std::size_t i = 0; i < tonvik::typeLabels.size(); ++i)
        if ((axisMask (filters, tonvik::typeLabels[i].axis) & (1u << i)) != 0)
            types.add (juce::String (std::string (tonvik::typeLabels[i].label)));
    object->setProperty ("types", types);
    object->setProperty ("noType", filters.noType);

    // release hands the object to the var, which then owns it by reference count. The arguments
    // ask for a single line and up to 15 decimal places, so that a fractional tempo keeps its
    // digits.
    return juce::JSON::toString (juce::var (object.release()), true, 15);
}

void studioFiltersFromText (const juce::String& text, Filters& filters, StudioMode& mode)
{
    if (text.isEmpty())
        return;

    // The var owns the parsed object, so it has to stay alive for as long as object and values are
    // used.
    const auto parsed = juce::JSON::parse (text);
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
    {
        juce::Logger::writeToLog ("Setting | filter_studio_filters unreadable | " + text.substring (0, 80));
        return;
    }

    const auto& values = object->getProperties();
    if (const auto number = wholeNumberOf (values["mode"], 0, 2))
        mode = static_cast<StudioMode> (*number);
    // The upper limits follow the bands that select counts: seven lengths, 0 to 6, and four
    // pitches, 0 to 3. A new band needs its limit raised here, or its saved choice is dropped.
    readWholeNumber (values["length"], 0, 6, filters.length);
    readWholeNumber (values["pitch"], 0, 3, filters.pitch);
    readWholeNumber (values["tempoBand"], 0, 4, filters.tempoBand);
    if (const auto tempo = numberOf (values["tempo"]); tempo && std::isfinite (*tempo) && *tempo > 0.0)
        filters.tempo = *tempo;
    readText (values["key"], filters.key);
    readText (values["program"], filters.program);
    readText (values["plugin"], filters.plugin);
    if (const auto role = wholeNumberOf (values["pluginRole"], 0, 2))
        filters.pluginRole = *role;
    readFlag (values["pluginMissing"], filters.pluginMissing);
    readFlag (values["several"], filters.several);
    readFlag (values["hideUnnamed"], filters.hideUnnamed);
    readFlag (values["noType"], filters.noType);

    if (const auto* types = values["types"].getArray())
    {
        // The masks are cleared only once an array is found: an empty array removes all chips,
        // while a missing or malformed entry keeps the caller's.
        filters.instrumentTypes = filters.roleTypes = filters.containsTypes = filters.formTypes = 0;
        for (const auto& element : *types)
        {
            if (! element.isString())
                continue;
            const auto index = tonvik::typeLabelIndex (element.toString().toStdString());
            // Labels not in the table have a negative index and are skipped, so a word that is no
            // longer known costs just its own chip.
            if (index >= 0)
                axisMask (filters, tonvik::typeLabels[static_cast<std::size_t> (index)].axis) |= 1u << index;
        }
    }
}
