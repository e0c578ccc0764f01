/*
 * Reads the fader and pan positions of the mixer strips into the matching tracks, and turns such
 * positions into number text. A strip is tied to a track by its name and to its parameter records
 * by a number stored in the strip, so names, numbers and records are read in that order. Ambiguous
 * links are dropped: a repeated strip name, strip number or record leaves the track's value as it
 * was.
 */
#include "Core/Formats/Sonar/SonarLevels.h"

#include "Core/Formats/Sonar/SonarStrips.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t stripNumberLead[13] = { 0x03, 0x00, 0x04, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 };
constexpr std::uint8_t stripNumberTail[4] = { 0xEF, 0x00, 0x00, 0x00 };
constexpr std::uint8_t recordHead[8] = { 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00 };
constexpr std::uint8_t recordMiddle[7] = { 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00 };
constexpr std::uint8_t recordStrip[3] = { 0x00, 0x0A, 0x00 };
constexpr std::uint8_t recordParameter[4] = { 0x00, 0x11, 0x00, 0x00 };
constexpr std::uint8_t volumeParameter = 46;
constexpr std::uint8_t panParameter = 47;

// Matches 33 bytes: 12 of any content, the 13 lead bytes, the number at 25 and the tail at 29. The
// first match wins.
std::optional<std::uint32_t> stripNumber (const Bytes& bytes, std::uint64_t offset, std::uint64_t end)
{
    for (auto i = offset; i + 33 <= end; ++i)
        if (std::memcmp (bytes.data() + i + 12, stripNumberLead, 13) == 0 && std::memcmp (bytes.data() + i + 29, stripNumberTail, 4) == 0)
            return readLe32 (bytes.data() + i + 25);
    return std::nullopt;
}

bool zeros (const std::uint8_t* at, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (at[i] != 0)
            return false;
    return true;
}

double doubleAt (const std::uint8_t* at)
{
    const auto word = readLe64 (at);
    double value;
    std::memcpy (&value, &word, sizeof value);
    return value;
}

// Needs 65 readable bytes at `at`. The value at 8 and the strip number at 55 are left untested, as
// are the single bytes 47 and 51.
bool parameterRecord (const std::uint8_t* at)
{
    return std::memcmp (at, recordHead, 8) == 0 && zeros (at + 16, 16) && doubleAt (at + 32) == 1.0
        && std::memcmp (at + 40, recordMiddle, 7) == 0 && zeros (at + 48, 3) && std::memcmp (at + 52, recordStrip, 3) == 0
        && std::memcmp (at + 59, recordParameter, 4) == 0 && (at[63] == volumeParameter || at[63] == panParameter) && at[64] == 0;
}

struct Slot
{
    // Records seen for this strip and parameter; `value` is the last one read and is used only
    // when this is 1.
    int count = 0;
    double value = 0;
};

std::optional<double> positionOf (double x)
{
    if (! std::isfinite (x) || x < 0 || x > 1)
        return std::nullopt;
    // Negative zero passes the range check and leaves here as plain zero.
    return x == 0 ? 0.0 : x;
}
} // namespace

void readSonarLevels (const Bytes& bytes, const std::vector<SonarIndexEntry>& indexEntries, std::vector<SonarTrack>& tracks,
                      sonar::ScanBudget* budget)
{
    const auto isStrip = [&] (const SonarIndexEntry& entry)
    { return sonar::kindOf (entry.id) == sonar::stripKind && entry.offset <= bytes.size() && entry.size <= bytes.size() - entry.offset; };

    std::map<std::string, int> stripsNamed;
    std::vector<std::pair<std::string, const SonarIndexEntry*>> strips;
    for (const auto& entry : indexEntries)
    {
        if (! isStrip (entry))
            continue;
        // A strip is charged here for its name and again below for its number; running out in
        // either pass leaves all tracks unchanged.
        if (budget != nullptr && ! budget->spend (entry.size))
            return;
        auto name = sonar::stripName (bytes, entry.offset, entry.offset + entry.size);
        ++stripsNamed[name];
        strips.emplace_back (std::move (name), &entry);
    }

    const sonar::TrackNames names (tracks);
    std::map<std::uint32_t, int> stripsNumbered;
    std::map<std::uint32_t, std::size_t> trackOfStrip;
    for (const auto& [name, entry] : strips)
    {
        if (budget != nullptr && ! budget->spend (entry->size))
            return;
        const auto number = stripNumber (bytes, entry->offset, entry->offset + entry->size);
        if (! number)
            continue;
        // Counted before the name is matched, so a strip without a track still makes a shared
        // number ambiguous.
        ++stripsNumbered[*number];
        // The name counts are complete only after the first pass; in a single pass the first of
        // two strips with equal names would slip through.
        if (const auto track = names.match (name); track && stripsNamed[name] == 1)
            trackOfStrip[*number] = *track;
    }

    const SonarIndexEntry* parameters = nullptr;
    for (const auto& entry : indexEntries)
    {
        if (entry.id == 0x00010001)
        {
            parameters = &entry;
            break;
        }
    }
    // 77 bytes are a block head of 12 and one record of 65.
    if (parameters == nullptr || parameters->size < 77 || parameters->offset + parameters->size > bytes.size())
        return;
    std::map<std::pair<std::uint32_t, std::uint8_t>, Slot> slots;
    const auto end = parameters->offset + parameters->size;
    // Records are tried at every byte, since nothing here gives their spacing.
    for (auto s = parameters->offset + 12; s + 65 <= end; ++s)
    {
        const auto* at = bytes.data() + s;
        if (! parameterRecord (at))
            continue;
        auto& slot = slots[{ readLe32 (at + 55), at[63] }];
        ++slot.count;
        slot.value = doubleAt (at + 8);
    }
    for (const auto& [key, slot] : slots)
    {
        const auto track = trackOfStrip.find (key.first);
        if (track == trackOfStrip.end() || stripsNumbered[key.first] != 1 || slot.count != 1)
            continue;
        (key.second == volumeParameter ? tracks[track->second].volume : tracks[track->second].pan) = slot.value;
    }
}

std::optional<std::string> sonarFaderLinear (double position)
{
    const auto x = positionOf (position);
    if (! x)
        return std::nullopt;
    if (*x == 0)
        return "0";
    // This bound lies near -10 dB; for positions between 0 and it no gain is given.
    if (*x < 0.45425)
        return std::nullopt;
    // Position 0.7952755905511811 gives 0 dB and gain 1; position 1 gives about 6.02 dB and gain
    // 2. The gain is rounded to six decimals.
    const auto decibels = (*x - 0.7952755905511811) / 0.03400398837286276;
    const auto gain = std::pow (10.0, decibels / 20.0);
    const auto rounded = roundHalfAway (gain * 1e6);
    if (! rounded)
        return std::nullopt;
    return shortestNumberText (*rounded / 1e6, false);
}

std::optional<std::string> sonarPanNormalized (double position)
{
    const auto x = positionOf (position);
    return x ? shortestNumberText (*x, false) : std::nullopt;
}
} // namespace tonvik
