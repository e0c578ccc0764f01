/*
 * Recovers plugin settings from the XML of a Tracktion edit, where each plugin element carries
 * them as JUCE base64 in its "state" attribute. Devices and elements are parallel lists, joined by
 * index. For each device TracktionFill decodes the attribute, brings the bytes into a file form
 * the shared fillers accept (a bank for VST2, a rebuilt preset for VST3, the decoded bytes for
 * Audio Units) and returns a reason, empty on success. Elements below the rack nodes are gathered
 * beforehand so that their devices can be given a reason of their own.
 */
#include "Core/PluginStates/TracktionPluginStates.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/Vst3ClassIdRecovery.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace tonvik
{
namespace
{
constexpr std::size_t bankHeadBytes = 160;

/** The element and everything below it. */
void collect (const XmlNode& node, std::set<const XmlNode*>& into)
{
    // Nodes are remembered by address, so a lookup succeeds only for pointers into this same tree,
    // not for equal copies.
    into.insert (&node);
    for (const auto& child : node.children)
        collect (child, into);
}

/** The bytes of one "<NAME>...</NAME>" block of a JUCE VST3 state text. */
std::optional<std::vector<std::uint8_t>> juceBlock (std::string_view text, std::string_view name)
{
    std::string open ("<");
    open.append (name).append (">");
    std::string close ("</");
    close.append (name).append (">");
    const auto start = text.find (open);
    if (start == std::string_view::npos)
        return std::nullopt;
    // The closing tag is searched for only behind the opening one, so `end - from` cannot be
    // negative.
    const auto from = start + open.size();
    const auto end = text.find (close, from);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (! decodeJuceBase64 (text.substr (from, end - from), bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> decodedState (const XmlNode& element)
{
    const auto* text = element.findAttribute ("state");
    std::vector<std::uint8_t> bytes;
    if (text == nullptr || ! decodeJuceBase64 (*text, bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> decimalId (std::string_view digits)
{
    std::uint32_t value = 0;
    // The whole text has to be one number: "12a" stops early and is refused, and "4294967296" is
    // refused as out of range rather than cut to 32 bits.
    const auto [end, error] = std::from_chars (digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool tagAt (const std::vector<std::uint8_t>& bytes, std::size_t at, const char (&tag)[5])
{
    // Compares four characters without the tag's final zero. The caller must have made sure that
    // at + 4 bytes exist.
    return std::memcmp (bytes.data() + at, tag, 4) == 0;
}

/** A bank-chunk file the VST2 filler accepts, or nothing. The host writes some banks with 0
    in the size field and an old version; those are rebuilt from their fields. */
std::optional<std::vector<std::uint8_t>> usableBank (const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() <= bankHeadBytes || ! tagAt (bytes, 0, "CcnK") || ! tagAt (bytes, 8, "FBCh"))
        return std::nullopt;
    const auto* p = bytes.data();
    // The size field counts everything after the first 8 bytes. A file of 200 bytes with 192 here
    // is complete and is returned unchanged.
    if (std::uint64_t { readBe32 (p + 4) } == bytes.size() - 8)
        return bytes;
    // Only a size of 0 together with version 1 is repaired, and only if the chunk length at 156
    // matches the bytes present: 40 for a file of 200 bytes. Anything else is refused, not guessed
    // at.
    if (readBe32 (p + 4) != 0 || readBe32 (p + 12) != 1 || std::uint64_t { readBe32 (p + 156) } != bytes.size() - bankHeadBytes)
        return std::nullopt;
    std::vector<std::uint8_t> rebuilt;
    const std::span<const std::uint8_t> chunk (p + bankHeadBytes, bytes.size() - bankHeadBytes);
    // The plugin id, plugin version and current program are carried over from the old head; the
    // writer makes the rest anew.
    if (! writeVstBankChunk (readBe32 (p + 16), readBe32 (p + 20), readBe32 (p + 28), chunk, rebuilt))
        return std::nullopt;
    return rebuilt;
}


// Works out the state of one device per call and remembers recovered class ids between calls. It
// holds only a reference to the element list, which therefore has to outlive it.
struct TracktionFill
{
    const std::vector<const XmlNode*>& elements;
    // An entry without a value records a recovery that failed, so a hopeless plugin is not tried
    // again either.
    std::map<std::string, std::optional<std::string>> classIds {};

    std::string vst2 (const ProjectDevice& device, const XmlNode& element, ExportPluginState& state) const
    {
        if (! std::string_view (device.pluginId).starts_with ("vst2:"))
            return std::string (invalidIdentifierReason);
        const auto bytes = decodedState (element);
        if (! bytes)
            return std::string (settingsMissingReason);
        const auto bank = usableBank (*bytes);
        if (! bank)
            return std::string (settingsMismatchReason);
        const auto uid = decimalId (std::string_view (device.pluginId).substr (5));
        if (! uid)
            return std::string (invalidIdentifierReason);
        std::string reason;
        // The returned bool can be dropped because the reason tells the outcome: it starts empty
        // and a refusal fills it.
        fillVst2ExportState (*bank, *uid, state, reason);
        return reason;
    }

    // The edit holds no ready preset, so one is assembled: the class id is recovered from the two
    // id attributes and the name, the component and controller parts are decoded from the state
    // text, and the resulting file goes through the same filler as any other preset.
    std::string vst3 (const ProjectDevice& device, const XmlNode& element, ExportPluginState& state)
    {
        const auto* uid = element.findAttribute ("uid");
        const auto* uniqueId = element.findAttribute ("uniqueId");
        if (uid == nullptr || uniqueId == nullptr)
            return std::string (invalidIdentifierReason);

        // The recovery tries many candidate ids: each distinct plugin is worked out once per edit.
        const auto key = *uid + "/" + *uniqueId + "/" + device.name;
        auto found = classIds.find (key);
        if (found == classIds.end())
            found = classIds.emplace (key, recoverVst3ClassId (*uid, *uniqueId, device.name)).first;
        if (! found->second)
            return std::string (invalidIdentifierReason);

        const auto bytes = decodedState (element);
        // The size is tested before the tag is read. Nine bytes are the four of the tag, the four
        // after it that are skipped below, and at least one character of text.
        if (! bytes || bytes->size() < 9 || ! tagAt (*bytes, 0, "VC2!"))
            return std::string (settingsMissingReason);
        const std::string_view text (reinterpret_cast<const char*> (bytes->data()) + 8, bytes->size() - 8);
        auto component = juceBlock (text, "IComponent");
        if (! component)
            return std::string (settingsMissingReason);
        auto controller = juceBlock (text, "IEditController");

        VstPreset preset;
        preset.classId = *found->second;
        preset.component = std::move (*component);
        // A component is required, a controller is not. The flag tells an empty controller part
        // from none at all.
        preset.hasController = controller.has_value();
        if (controller)
            preset.controller = std::move (*controller);
        std::vector<std::uint8_t> file;
        if (! writeVstPreset (preset, file))
            return std::string (settingsMismatchReason);
        std::string reason;
        fillVst3ExportState (file, preset.classId, state, reason);
        return reason;
    }

    std::string operator() (std::size_t index, const ProjectDevice& device, ExportPluginState& state)
    {
        const auto& element = *elements[index];
        if (device.format == "vst2")
            return vst2 (device, element, state);
        if (device.format == "vst3")
            return vst3 (device, element, state);
        if (device.format == "au")
        {
            const auto bytes = decodedState (element);
            if (! bytes)
                return std::string (settingsMissingReason);
            std::string reason;
            fillAuExportState (*bytes, state, reason);
            return reason;
        }
        return std::string (formatNotSupportedReason);
    }
};
} // namespace

std::vector<ExportPluginState> tracktionPluginStates (const XmlNode& root, const std::vector<ProjectDevice>& devices,
                                                      const std::vector<const XmlNode*>& elements)
{
    // The two lists are indexed together and the elements dereferenced without further tests, so a
    // length mismatch or a single null element gives an empty result for the whole edit.
    if (root.name != "EDIT" || devices.size() != elements.size())
        return {};
    for (const auto* element : elements)
        if (element == nullptr)
            return {};

    std::set<const XmlNode*> inRacks;
    for (const auto& child : root.children)
        if (child.name == "RACKS" || child.name == "RACKFILTERS")
            collect (child, inRacks);

    // Copies of the lambda share this one object and so its class id cache. The pointer also lets
    // a lambda that is not mutable call the non-const operator().
    auto fill = std::make_shared<TracktionFill> (TracktionFill { elements });
    return deviceStates (
        devices, [fill] (std::size_t i, const ProjectDevice& device, ExportPluginState& state) { return (*fill) (i, device, state); },
        [&] (std::size_t i, const ProjectDevice& device)
        { return ! device.slot || inRacks.count (elements[i]) > 0 ? std::string (inRackReason) : std::string(); });
}
} // namespace tonvik
