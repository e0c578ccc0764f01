/*
 * Writes pan and volume from the plan into the event 219 of instrument and audio clip channels.
 * Both channel lists pass through writeLevels with one shared record of tracks already reported,
 * so a limited volume is listed once per track however many channels it has. It changes payloads
 * in place, so the channel blocks must be built first.
 */
#include "Core/Encoders/FlStudio/FlStudioChannelLevels.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <cmath>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr int centre = 6400;
constexpr int unity = 12800;

void putLevel (std::vector<std::uint8_t>& payload, std::size_t at, int value)
{
    // Lowest byte first: 6400 (0x1900) becomes 00 19 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        payload[at + i] = static_cast<std::uint8_t> (static_cast<std::uint32_t> (value) >> (8 * i));
}

/** The first event 219 of exactly 24 bytes. */
FlEvent* levelsOf (std::vector<FlEvent>& events)
{
    for (auto& event : events)
        if (event.id == channelLevels && event.payload.size() == 24)
            return &event;
    return nullptr;
}

void writeLevels (const Plan& plan, std::int32_t trackIndex, std::vector<FlEvent>& events,
                  const std::set<std::size_t>& ownMixerTrack, std::vector<bool>& listed, FlWriteResult& result)
{
    if (trackIndex < 0 || static_cast<std::size_t> (trackIndex) >= plan.tracks.size())
        return;
    auto* levels = levelsOf (events);
    if (levels == nullptr)
        return;
    const auto t = static_cast<std::size_t> (trackIndex);
    // The channel is set to neutral so that the gain and pan of the mixer track are not applied
    // twice.
    if (ownMixerTrack.contains (t))
    {
        putLevel (levels->payload, 0, centre);
        putLevel (levels->payload, 4, unity);
        return;
    }
    const auto& track = plan.tracks[t];
    // A missing or out-of-range pan leaves the template's value. The plan's 0 to 1 maps onto 0 to
    // 12800, so 0.25 gives 3200 and 0.5 the centre, 6400.
    if (track.pan && *track.pan >= 0 && *track.pan <= 1)
        putLevel (levels->payload, 0, static_cast<int> (std::round (*track.pan * unity)));
    if (track.volume && *track.volume >= 0)
    {
        bool limited = false;
        putLevel (levels->payload, 4, flVolumeRaw (*track.volume, flChannelVolumeLimit, limited));
        if (limited && ! listed[t])
        {
            listed[t] = true;
            omit (result.omitted, track.name, "Volume was limited to what FL Studio can hold");
        }
    }
}
} // namespace

int flVolumeRaw (double v, int limit, bool& limited)
{
    // Gain 0 gives 0 and 0.5 gives 9564. The limit is compared after rounding and before the cast,
    // so a huge gain never reaches the integer conversion.
    const auto raw = std::round (unity * std::log (1 + 10 * v) / std::log (11.0));
    if (raw > limit)
    {
        limited = true;
        return limit;
    }
    return static_cast<int> (raw);
}

void writeFlChannelLevels (const Plan& plan, std::vector<FlInstrumentChannel>& channels, std::vector<FlAudioChannel>& audioChannels,
                           const std::set<std::size_t>& ownMixerTrack, FlWriteResult& result)
{
    std::vector<bool> listed (plan.tracks.size(), false);
    for (auto& channel : channels)
        writeLevels (plan, channel.trackIndex, channel.events, ownMixerTrack, listed, result);
    for (auto& channel : audioChannels)
        writeLevels (plan, channel.track, channel.events, ownMixerTrack, listed, result);
}
} // namespace tonvikExport
