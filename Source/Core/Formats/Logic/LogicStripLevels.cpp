/*
 * Sets each level independently: a strip that ends before the volume can still give its pan, and a
 * missing level leaves the track's value unchanged.
 */
#include "Core/Formats/Logic/LogicStripLevels.h"

#include "Core/Formats/Logic/LogicLevels.h"

namespace tonvik::logic
{
namespace
{
constexpr std::size_t fineVolumeAt = 116;
constexpr std::size_t panAt = 89;
} // namespace

void readStripLevels (const Bytes& strip, Track& track)
{
    if (const auto fine = read32 (strip, fineVolumeAt))
        track.volume = logicVolumeFromFine (*fine);
    if (const auto pan = byteAt (strip, panAt))
        track.pan = logicPanFromByte (*pan);
}
} // namespace tonvik::logic
