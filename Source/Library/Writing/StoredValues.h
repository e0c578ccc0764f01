#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"

#include <cstdint>
#include <optional>
#include <string>

/** How the model's texts become the typed columns of the project tree, and which of them a
    reader gave out of the schema's range.

    A value out of range (a negative volume, a pan past 1, a key zone outside 0 to 127, a
    negative device slot) is stored as NULL instead of failing the whole project, and the
    project's findings say which value was dropped.
*/
namespace StoredValues
{
/** A number column: the value to store, or none; `dropped` when the text was a finite number
    outside the column's range. */
struct Number
{
    std::optional<double> value;
    bool dropped = false;
};

/** Tracks: exactly "true" is 1, exactly "false" is 0, anything else none. */
std::optional<std::int64_t> trackMuted (const std::optional<std::string>& text);

/** Channels: "true" or "1" is 1, "false" or "0" is 0, anything else none. */
std::optional<std::int64_t> channelMuted (const std::optional<std::string>& text);

/** A finite number of at least 0; texts that are no finite number give none without a drop. */
Number volume (const std::optional<std::string>& text);

/** A finite number from 0 to 1. */
Number pan (const std::optional<std::string>& text);

/** An instrument sample's key zone: both keys when both are present, 0 to 127 and low not
    above high; none when either is absent. */
struct KeyZone
{
    std::optional<std::pair<std::int32_t, std::int32_t>> keys;
    bool dropped = false;
};

KeyZone keyZone (const tonvik::InstrumentSample& sample);

/** A device's slot: none when absent or negative (the latter dropped). */
std::optional<std::int32_t> slot (const std::optional<std::int32_t>& value);

/** The finding code of a dropped value and of a scene clip stored without its slot id. */
inline constexpr const char* droppedValueCode = tonvik::finding ("wert_ausser_bereich");
inline constexpr const char* clipWithoutSlotCode = tonvik::finding ("szenenclip_ohne_slot");

/** The project's findings text with one element added for every value the tree will drop
    and every scene clip without a slot id, in tree order. A findings text that is not a JSON
    array comes back unchanged. */
std::string findingsWithDroppedValues (const tonvik::Project& project);
} // namespace StoredValues
