/*
 * Collects the plugin states of a Live set held in memory. The bytes become a tree, whose numbered
 * tracks and then main track go through appendTrackDevices; this walks each device chain and
 * chooses the reader by the info element found under the plugin's description. VST3 states are
 * built here, the other formats by their own functions. One running total passes through all of
 * them, so earlier plugins use up the size budget first. A plugin refused for its size does not
 * end the walk, and a smaller one after it can still fit.
 */
#include "Core/Formats/Ableton/States/LivePluginStates.h"

#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/States/LiveAuState.h"
#include "Core/Formats/Ableton/LiveDevices.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/LiveSetXml.h"
#include "Core/Formats/Ableton/States/LiveStateReaders.h"
#include "Core/Formats/Ableton/LiveTracks.h"
#include "Core/Formats/Ableton/States/LiveVst2State.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tonvik::ableton
{
namespace
{
constexpr std::string_view invalidClassIdReason = "Ableton VST3 class identifier is invalid";
constexpr std::string_view invalidProcessorReason = "Ableton VST3 processor state is missing or invalid";
constexpr std::string_view invalidControllerReason = "Ableton VST3 controller state is invalid";
constexpr std::string_view unwritableReason = "Ableton VST3 state cannot be written";

/** One of the four 32-bit words of a VST3 class id, as Live writes it: a signed decimal
    integer, blanks before it and one sign allowed, nothing after it. */
std::optional<std::uint32_t> classIdWord (std::string_view text)
{
    while (! text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix (1);

    const bool negative = text.starts_with ('-');

    // Just one sign is removed. The digit test that follows therefore refuses "--5" and a lone
    // "+".
    if (negative || text.starts_with ('+'))
        text.remove_prefix (1);

    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars (text.data(), end, magnitude);

    // The limits are those of a signed 32-bit integer: "-2147483648" is accepted, "2147483648" is
    // not. Leftover characters, as in "12 ", are refused as well.
    if (error != std::errc() || rest != end || magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;

    // Negative words become their two's complement pattern, so "-2" turns into 0xFFFFFFFE.
    return static_cast<std::uint32_t> (negative ? std::uint64_t (0) - magnitude : magnitude);
}

/** The 32 upper-case hexadecimal digits of the class id under "Uid"; nothing when a word is
    missing or unreadable. */
std::optional<std::string> classIdOf (const XmlNode* uid)
{
    if (uid == nullptr)
        return std::nullopt;

    std::string id;

    for (const auto* field : { "Fields.0", "Fields.1", "Fields.2", "Fields.3" })
    {
        const auto* text = valueOf (uid, field);
        const auto word = text != nullptr ? classIdWord (*text) : std::nullopt;

        if (! word)
            return std::nullopt;

        // The highest byte comes first: the word 1 adds "00000001". Four words of four bytes give
        // the 32 digits.
        for (int shift = 24; shift >= 0; shift -= 8)
            appendHexByte (id, static_cast<unsigned char> (*word >> shift));
    }

    return id;
}

std::string_view fillVst3 (const XmlNode& descriptor, const XmlNode* preset, ExportPluginState& state, std::uint64_t& total)
{
    const auto classId = classIdOf (firstChild (&descriptor, "Uid"));

    if (! classId)
        return invalidClassIdReason;

    state.pluginId = "vst3:" + *classId;
    const auto type = valueText (&descriptor, "DeviceType");
    // An unknown device type leaves the role empty but does not refuse the state.
    state.role = type == "1" ? "instrument" : type == "2" ? "audioFX" : "";

    VstPreset content;
    content.classId = *classId;
    const auto* processor = bufferText (firstChild (preset, "ProcessorState"));

    // The processor state is required and must hold at least one byte, unlike the controller state
    // below.
    if (processor == nullptr || ! hexBytes (*processor, content.component) || content.component.empty())
        return invalidProcessorReason;

    // Checked early so that the controller state is not decoded when the processor state alone
    // exceeds the budget.
    if (content.component.size() > budgetLeft (total))
        return sizeLimitReason;

    // A missing controller element is accepted and leaves the chunk empty; only unreadable text is
    // an error.
    if (const auto* controller = bufferText (firstChild (preset, "ControllerState")); controller != nullptr && ! hexBytes (*controller, content.controller))
        return invalidControllerReason;

    const std::uint64_t size = content.component.size() + content.controller.size();

    // Each part may fit on its own while the sum does not, so both limits apply to the two
    // together.
    if (size > maxPluginStateBytes || size > budgetLeft (total))
        return sizeLimitReason;

    // Hosts that read the preset expect the controller's chunk even when it is empty.
    content.hasController = true;

    if (! writeVstPreset (content, state.stateBytes))
        return unwritableReason;

    // The budget counts the two decoded chunks, not the size of the preset written around them,
    // and grows only on success.
    total += size;
    return {};
}

void appendVst3 (const XmlNode& device, const XmlNode& descriptor, const std::string& trackKey, std::int32_t index,
                 std::uint64_t& total, std::vector<ExportPluginState>& out)
{
    auto state = startState (device, trackKey, index, "vst3", "vstpreset");
    const auto* preset = path (&descriptor, { "Preset", "Vst3Preset" });
    state.deviceName = valueText (&descriptor, "Name");

    // The name stored with the preset is used only when the plugin description has none.
    if (state.deviceName.empty())
        state.deviceName = valueText (preset, "Name");

    state.reason = fillVst3 (descriptor, preset, state, total);
    out.push_back (std::move (state));
}
} // namespace

void appendTrackDevices (const XmlNode& track, const std::string& trackKey, std::uint64_t& total,
                         std::vector<ExportPluginState>& out)
{
    for (const auto& chainDevice : walkDevices (trackDevices (track)))
    {
        const auto& device = *chainDevice.device;

        // Other devices in the chain have no plugin state. Their slots are not renumbered, because
        // the index comes from the walk.
        if (device.name != "PluginDevice" && device.name != "AuPluginDevice")
            continue;

        const auto* desc = firstChild (&device, "PluginDesc");

        // The order decides if several infos are present: VST3 first, then Audio Unit, then VST2.
        if (const auto* vst3 = firstChild (desc, "Vst3PluginInfo"))
            appendVst3 (device, *vst3, trackKey, chainDevice.slot, total, out);
        else if (const auto* au = firstChild (desc, "AuPluginInfo"))
            addAbletonAuPlugin (device, *au, trackKey, chainDevice.slot, total, out);
        else if (const auto* vst2 = firstChild (desc, "VstPluginInfo"))
            addAbletonVst2Plugin (device, *vst2, trackKey, chainDevice.slot, total, out);
        else
            continue;

        // `out.back()` is taken as the state just appended, which is why a device without a known
        // info skips this step. It only ever disables: a plugin switched off by itself stays off
        // inside an active rack.
        if (chainDevice.switchedOff)
            out.back().enabled = false;
    }
}
} // namespace tonvik::ableton

namespace tonvik
{
std::vector<ExportPluginState> readAbletonPluginStates (const std::uint8_t* data, std::size_t length)
{
    using namespace ableton;

    // Refused before parsing, so the size limit applies to the bytes as given, packed or not.
    if (data == nullptr || length == 0 || length > maxLiveSetFileBytes)
        return {};

    std::optional<XmlNode> root;

    if (isAbletonBinary (data, length))
    {
        root = std::move (readAbletonBinary (data, length).tree);
    }
    else
    {
        // The error text is dropped; a set that cannot be read shows up only as an empty list.
        std::string error;
        root = readLiveSetXml (data, length, error);
    }

    const auto* liveSet = root ? firstChild (&*root, "LiveSet") : nullptr;

    if (liveSet == nullptr)
        return {};

    std::vector<ExportPluginState> states;
    // Shared by all tracks including the main track, so the limit holds for the whole set.
    std::uint64_t total = 0;

    for (const auto& numbered : numberedTracks (liveSet))
        appendTrackDevices (*numbered.track, "als_track_" + std::to_string (numbered.position), total, states);

    if (const auto* main = mainTrackOf (liveSet))
        appendTrackDevices (*main, "als_main_track", total, states);

    return states;
}
} // namespace tonvik
