/*
 * Turns the plan's audio effect states into filled mixer slots in two separate steps.
 * collectFlEffects decides which states can be carried and numbers their slots per track;
 * makeFlEffectEvents later builds the events for one slot, once the mixer track is known. A
 * refused state is counted and listed at once. An accepted one is not counted here, because
 * placing it in the template's mixer can still fail.
 */
#include "Core/Encoders/FlStudio/FlStudioMixerEffects.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioWrapperStates.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

/** 0x484848. */
constexpr std::uint32_t effectColor = 4737096;
} // namespace

std::vector<FlEffect> collectFlEffects (const Plan& plan, const std::vector<bool>& trackHasChannel, FlWriteResult& result)
{
    const auto& states = plan.pluginStates;
    std::vector<std::size_t> order;
    for (std::size_t s = 0; s < states.size(); ++s)
        if (states[s].role == "audioFX")
            order.push_back (s);
    // The sort must be stable: states of one track keep their plan order, and the slot numbers
    // handed out below follow it.
    std::stable_sort (order.begin(), order.end(),
                      [&] (std::size_t a, std::size_t b) { return states[a].trackIndex < states[b].trackIndex; });

    std::vector<FlEffect> effects;
    std::vector<int> carried (plan.tracks.size(), 0);
    for (const auto s : order)
    {
        const auto& state = states[s];
        const auto refuse = [&] (std::string reason)
        {
            ++result.pluginsLeftOut;
            omit (result.omitted, state.deviceName, std::move (reason));
        };
        if (! state.reason.empty())
        {
            refuse (state.reason);
            continue;
        }
        // The track count stands for "not found". An empty key never matches, and with duplicate
        // ids the first track wins.
        std::size_t track = plan.tracks.size();
        if (! state.trackKey.empty())
            for (std::size_t t = 0; t < plan.tracks.size() && track == plan.tracks.size(); ++t)
                if (plan.tracks[t].id == state.trackKey)
                    track = t;
        if (track == plan.tracks.size() || track >= trackHasChannel.size() || ! trackHasChannel[track])
        {
            refuse ("FL Studio export: the effect's track has no channel");
            continue;
        }
        if (state.format != "au" && state.format != "vst3")
        {
            refuse ("FL Studio export: only Audio Unit and VST3 effects are supported");
            continue;
        }
        std::string error;
        auto wrapper = buildFlWrapperState (state, error);
        if (wrapper.empty())
        {
            refuse (error);
            continue;
        }
        // Tested last, so a state refused for another reason uses up no slot. With ten effects
        // already carried for a track, the eleventh finds the count at 10 and is refused.
        if (carried[track] >= flEffectSlots)
        {
            refuse ("FL Studio export: a mixer track holds ten effects");
            continue;
        }
        // The count is read before it is raised, so a track's first carried effect gets slot 0 and
        // its tenth slot 9.
        effects.push_back ({ static_cast<std::int32_t> (track), carried[track]++, std::move (wrapper), state.format == "au" });
    }
    return effects;
}

std::vector<FlEvent> makeFlEffectEvents (int mixerTrack, int slot, const std::vector<std::uint8_t>& state)
{
    std::vector<std::uint8_t> name;
    appendFlUtf16 (name, "Fruity Wrapper");
    std::vector<std::uint8_t> placement;
    // Thirteen 32-bit values, 52 bytes in all. Only the first two vary: mixer track and slot.
    for (const auto value : { static_cast<std::uint32_t> (mixerTrack), static_cast<std::uint32_t> (slot), 2u, 0u, 320u, 0u, 0u,
                              0u, 0u, 61u, 128u, 617u, 383u })
        tonvik::put32 (placement, value);

    std::vector<FlEvent> events;
    events.push_back (makeFlBlobEvent (pluginNameEvent, std::move (name)));
    events.push_back (makeFlBlobEvent (pluginPlacement, std::move (placement)));
    events.push_back (makeFlShortEvent (pluginExtra155, 0));
    events.push_back (makeFlShortEvent (colorEvent, effectColor));
    events.push_back (makeFlShortEvent (effectExtra41, 0));
    events.push_back (makeFlBlobEvent (pluginData, state));
    return events;
}
} // namespace tonvikExport
