/*
 * Walks the programs, then the mixer channels, and appends one device per plugin found to the
 * conversion. Devices of programs carry a track id, those of channels the channel's name instead.
 * Effects on single pads are only counted, and the total becomes one finding.
 */
#include "Core/Formats/Mpc/MpcDevices.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/MpcDevice.h"
#include "Core/Formats/Mpc/MpcXml.h"

namespace tonvik::mpc
{
void addMpcDevices (const MpcInput& input, const ProgramTracks& programTracks, MpcConversion& conversion)
{
    const auto files = readPrograms (input);
    std::int64_t padEffects = 0;
    for (const auto& program : files.programs)
    {
        const auto& element = *program.element;
        const auto inserts = mpcInsertsOfXml (element);
        // A program for which this gives no track lists no devices, but its pad effects still
        // count below.
        for (const auto& track : tracksOfProgram (program, files, programTracks))
        {
            if (program.type == "Plugin")
            {
                auto device = mpcDevice (mpcPluginOfXml (element), std::nullopt, std::nullopt, "instrument");
                // Only the exact text "1" keeps the role; a missing element removes it too.
                if (childText (element, "IsInstrument") != "1")
                    device.role.reset();
                device.trackDawId = track;
                conversion.devices.push_back (std::move (device));
            }
            for (const auto& insert : inserts)
            {
                auto device = mpcDevice (insert.plugin, insert.slot, insert.enabled, "audioFX");
                device.trackDawId = track;
                conversion.devices.push_back (std::move (device));
            }
        }
        // Outside the track loop, so a program played by three tracks has its pad effects counted
        // once.
        if (const auto* instruments = firstChild (element, "Instruments"))
            for (const auto& pad : instruments->children)
                padEffects += static_cast<std::int64_t> (mpcInsertsOfXml (pad).size());
    }
    // Listed whether or not a track feeds the channel, as no track is consulted here.
    for (const auto& channel : input.project.mixerChannels)
    {
        for (const auto& insert : channel.inserts)
        {
            auto device = mpcDevice (insert.plugin, insert.slot, insert.enabled, "audioFX");
            device.channel = channel.name;
            conversion.devices.push_back (std::move (device));
        }
    }
    if (padEffects > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_pad_effekte_nicht_gelesen"), "Effekte an Pads", padEffects });
}
} // namespace tonvik::mpc
