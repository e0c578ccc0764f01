/*
 * Gives a state for each plug-in slot of a Logic project by reading the data twice over: once as a
 * document for the presets, once converted for the devices. Slots and devices are paired by index,
 * so both lists must have the same order and length. Each state ends up filled from its slot's
 * preset or with a reason why not.
 */
#include "Core/Formats/Logic/LogicPluginStates.h"

#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Core/PluginStates/ExportStateFillers.h"

namespace tonvik::logic
{
namespace
{
/** Fills the state from the slot's preset; the reason when it cannot. */
std::string fillSlotState (const PluginSlot& slot, const ProjectDevice& device, std::uint64_t& total, ExportPluginState& state)
{
    // Tested first, so a built-in plug-in gets this reason even though it has no preset either.
    if (slot.builtIn)
        return std::string (formatNotSupportedReason);
    if (slot.preset.empty())
        return std::string (settingsMissingReason);
    // A preset over the limit does not use up the total, so a smaller one after it can still fit.
    if (slot.preset.size() > maxPluginStateBytes || total + slot.preset.size() > maxPluginStatesTotalBytes)
        return std::string (sizeLimitReason);
    const std::vector<std::uint8_t> preset (slot.preset.begin(), slot.preset.end());
    auto reason = fillDeviceAuState (preset, device, state);
    // Only presets that were really filled in count towards the total.
    if (reason.empty())
        total += preset.size();
    return reason;
}
} // namespace

std::vector<ExportPluginState> readLogicPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = logic::read (bytes, size);
    if (! read.document)
        return {};
    const auto conversion = convert (*read.document, {}, {}, {});

    // The converter makes one device per slot of the carried tracks, in track order.
    std::vector<const PluginSlot*> slots;
    for (const auto& track : read.document->tracks)
        if (track.kind != TrackKind::stack)
            for (const auto& slot : track.plugins)
                slots.push_back (&slot);
    // With unequal counts a preset could land on another slot's device, so no states are given at
    // all.
    if (slots.size() != conversion.devices.size())
        return {};

    std::vector<ExportPluginState> states;
    // Shared by all devices, so it must live outside the loop.
    TrackCounters counters;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const auto& device = conversion.devices[i];
        const auto& slot = *slots[i];
        auto state = exportStateFor (device, counters);
        // Slot 2 of a track with id "abc" gives "ProjectData/abc/2"; without an id the middle part
        // is empty.
        state.statePath = "ProjectData/" + (device.trackDawId ? *device.trackDawId : std::string()) + "/" + std::to_string (slot.slot);
        // A device on no single track keeps the reason it was given.
        if (state.reason.empty())
            state.reason = fillSlotState (slot, device, total, state);
        states.push_back (std::move (state));
    }
    return states;
}
} // namespace tonvik::logic
