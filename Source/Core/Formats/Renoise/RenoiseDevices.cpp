/*
 * Turns the plugins and samples of a read Renoise song into flat device and sample records.
 * readDevices walks the instruments first and the tracks second, and one Chain object carries the
 * output lists through both walks, so a plugin is recorded in a single place. instrumentSamples
 * walks the same instruments and pairs samples with archive entries by their numbers. Both
 * functions index instrumentTracks by an instrument's position, so that table has to follow the
 * order instrumentsOf gives. The document version decides under which elements plugins, samples
 * and key ranges are looked up.
 */
#include "Core/Formats/Renoise/RenoiseDevices.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"

#include <charconv>
#include <string_view>

namespace tonvik::renoise
{
namespace
{
// Instrument plugins and samples moved to their newer elements with this document version.
constexpr std::int32_t firstGeneratorVersion = 53;
// Sample key ranges exist from this version on.
constexpr std::int32_t firstKeyRangeVersion = 29;

/** A parameter's text: its own text, else that of its first "Value". */
std::string valueText (const XmlNode& device, std::string_view name)
{
    const auto* element = firstChild (device, name);
    if (element == nullptr)
        return {};
    if (! element->text.empty())
        return element->text;
    // A missing "Value" gives an empty text as well, so callers cannot tell an absent parameter
    // from an empty one.
    return textOf (*element, "Value");
}

// The result is a view into the caller's text and lives no longer than it. Only blanks are cut,
// not tabs.
std::string_view withoutLeadingBlanks (std::string_view text)
{
    while (! text.empty() && text.front() == ' ')
        text.remove_prefix (1);
    return text;
}

/** "Format: Maker: Plugin" gives maker and plugin, "Format: Plugin" the plugin, a text without
    a colon is the name itself. */
void nameAndVendor (std::string_view display, ProjectDevice& device)
{
    const auto colon = display.find (':');
    if (colon == std::string_view::npos)
    {
        device.name = std::string (display);
        return;
    }
    // For "VST: Maker: Plugin" this leaves "Maker: Plugin"; the colon found at 5 then splits it
    // into the vendor "Maker" and the name "Plugin". Any later colon stays in the name.
    const auto rest = withoutLeadingBlanks (display.substr (colon + 1));
    const auto second = rest.find (':');
    if (second == std::string_view::npos)
    {
        device.name = std::string (rest);
        return;
    }
    device.vendor = std::string (rest.substr (0, second));
    device.name = std::string (withoutLeadingBlanks (rest.substr (second + 1)));
}

// Appends to lists owned by the caller and must not outlive them. `nodes` may be null. Devices and
// nodes match by position only when both lists start out equally long; readDevices starts with no
// devices, so its caller has to pass an empty node list.
struct Chain
{
    std::vector<ProjectDevice>& devices;
    std::vector<const XmlNode*>* nodes;

    void addPlugin (const XmlNode& element, const std::string& channel, const std::string& track, std::optional<std::int32_t> slot,
                    const char* role)
    {
        ProjectDevice device;
        device.channel = channel;
        // An empty `track` means that no single track owns the plugin, and trackDawId stays unset.
        if (! track.empty())
            device.trackDawId = track;
        device.slot = slot;
        // Remains "unknown" for a type text other than the three below; such a plugin is still
        // recorded.
        device.format = "unknown";
        device.role = role;

        const auto type = valueText (element, "PluginType");
        if (type == "AU")
            device.format = "au";
        else if (type == "VST3")
            device.format = "vst3";
        else if (type == "VST")
            device.format = "vst2";

        // Only AU and VST3 identifiers become a pluginId, with the format as prefix. A "VST"
        // plugin gets its format but no pluginId.
        const auto identifier = valueText (element, "PluginIdentifier");
        if (! identifier.empty() && type == "AU")
            device.pluginId = "au:" + identifier;
        else if (! identifier.empty() && type == "VST3")
            device.pluginId = "vst3:" + identifier;

        nameAndVendor (valueText (element, "PluginDisplayName"), device);

        // The texts are compared exactly, as a word or as a number with one decimal. Another text,
        // such as "1", leaves `enabled` as ProjectDevice initialises it.
        const auto active = valueText (element, "IsActive");
        if (active == "true" || active == "1.0")
            device.enabled = true;
        else if (active == "false" || active == "0.0")
            device.enabled = false;

        // A plugin without a name is dropped before either list grows. Both appends below must
        // stay behind this check, or devices and nodes would no longer match by position.
        if (device.name.empty())
            return;
        devices.push_back (std::move (device));
        if (nodes != nullptr)
            nodes->push_back (&element);
    }

    // A null `list` is allowed and adds nothing, so callers can pass the result of firstPath
    // directly. Plugins inside a "DooferDevice" are added in its place in the order but never get
    // a slot, and a further "DooferDevice" within it is not entered.
    void addChain (const XmlNode* list, const std::string& channel, const std::string& track, bool numbered)
    {
        if (list == nullptr)
            return;
        // The slot is the position among all children, not among the plugins: with another device
        // at 0 and plugins at 1 and 3, the slots are 1 and 3.
        for (std::size_t position = 0; position < list->children.size(); ++position)
        {
            const auto& child = list->children[position];
            if (child.name == "AudioPluginDevice")
                addPlugin (child, channel, track, numbered ? std::optional<std::int32_t> (static_cast<std::int32_t> (position)) : std::nullopt,
                           "audioFX");
            else if (child.name == "DooferDevice")
                if (const auto* inner = firstPath (child, { "DeviceChain", "Devices" }))
                    for (const auto* plugin : children (*inner, "AudioPluginDevice"))
                        addPlugin (*plugin, channel, track, std::nullopt, "audioFX");
        }
    }
};

// The position in this list is the instrument's index everywhere below: in instrumentTracks and in
// the archive's folder numbers.
std::vector<const XmlNode*> instrumentsOf (const RenoiseSong& song)
{
    const auto* list = firstChild (song.root, "Instruments");
    return list != nullptr ? children (*list, "Instrument") : std::vector<const XmlNode*> {};
}

/** The number after `prefix` in a name, up to its first blank ("Sample01 (Kick)" gives 1). */
std::optional<std::int32_t> numberedName (std::string_view name, std::string_view prefix)
{
    if (name.substr (0, prefix.size()) != prefix)
        return std::nullopt;
    auto digits = name.substr (prefix.size());
    // Without a blank, find gives npos and substr keeps the whole rest.
    digits = digits.substr (0, digits.find (' '));
    std::int32_t number = 0;
    // from_chars stops at the first character that is no digit, so `end` must reach the end of the
    // text: "01" gives 1, while "01x" gives nothing.
    const auto [end, error] = std::from_chars (digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

/** The archive entry "SampleData/InstrumentNN .../SampleMM ..." of instrument i's sample s. */
const std::string* sampleEntry (const RenoiseSong& song, std::size_t instrument, std::size_t sample)
{
    for (const auto& entry : song.sampleDataEntries)
    {
        const std::string_view name (entry);
        // For "SampleData/Instrument02 (Bass)/Sample01 (Kick)" the two slashes enclose
        // "Instrument02 (Bass)", which gives 2, and the rest gives 1. That entry belongs to
        // instrument 2 and sample 1, both counted from zero. The text before the first slash is
        // not compared.
        const auto first = name.find ('/');
        const auto second = first == std::string_view::npos ? first : name.find ('/', first + 1);
        if (second == std::string_view::npos)
            continue;
        const auto folder = numberedName (name.substr (first + 1, second - first - 1), "Instrument");
        auto file = name.substr (second + 1);
        file = file.substr (0, file.find (' '));
        const auto number = numberedName (file, "Sample");
        // Both sides are widened to a signed 64-bit type, so a negative number read from a name
        // cannot match an index. The first matching entry wins.
        if (folder && number && *folder == static_cast<std::int64_t> (instrument) && *number == static_cast<std::int64_t> (sample))
            return &entry;
    }
    return nullptr;
}

// Unset when the element is missing or its text is no whole index. Values up to 1,000,000 pass, so
// the result is not limited to the range of a keyboard.
std::optional<std::int32_t> noteBound (const XmlNode& element, std::string_view name)
{
    const auto* bound = firstChild (element, name);
    return bound != nullptr ? wholeIndex (bound->text) : std::nullopt;
}
} // namespace

std::vector<ProjectDevice> readDevices (const RenoiseSong& song, const InstrumentTracks& instrumentTracks,
                                        std::vector<const XmlNode*>* deviceNodes)
{
    std::vector<ProjectDevice> devices;
    Chain chain { devices, deviceNodes };

    const auto instruments = instrumentsOf (song);
    for (std::size_t i = 0; i < instruments.size(); ++i)
    {
        const auto& instrument = *instruments[i];
        const auto* container = firstChild (instrument, song.docVersion < firstGeneratorVersion ? "PluginProperties" : "PluginGenerator");
        if (const auto* plugin = container != nullptr ? firstChild (*container, "PluginDevice") : nullptr)
        {
            // The plugin is tied to a track only when exactly one track plays the instrument; with
            // none or several the identifier stays empty.
            const auto oneTrack = i < instrumentTracks.size() && instrumentTracks[i].size() == 1 ? instrumentTracks[i].front() : std::string();
            chain.addPlugin (*plugin, {}, oneTrack, std::nullopt, "instrument");
        }
        chain.addChain (firstPath (instrument, { "SampleGenerator", "DeviceChains", "DeviceChain", "Devices" }), {}, {}, false);
    }

    if (const auto* tracks = firstChild (song.root, "Tracks"))
    {
        // Counts "SequencerTrack" elements only, so a track, a group and another track give
        // renoise_track_0, the group's name and renoise_track_1. The number is taken even when the
        // track has no device list, which keeps later identifiers steady.
        std::size_t sequencerTracks = 0;
        for (const auto& track : tracks->children)
        {
            const auto* list = firstPath (track, { "FilterDevices", "Devices" });
            if (track.name == "SequencerTrack")
                chain.addChain (list, {}, "renoise_track_" + std::to_string (sequencerTracks++), true);
            else if (track.name == "SequencerGroupTrack" || track.name == "SequencerSendTrack" || track.name == "SequencerMasterTrack")
                chain.addChain (list, valueText (track, "Name"), {}, true);
            else
                chain.addChain (list, {}, {}, true);
        }
    }
    return devices;
}

std::vector<InstrumentSample> instrumentSamples (const RenoiseSong& song, const InstrumentTracks& instrumentTracks, FindingTally& findings)
{
    std::vector<InstrumentSample> result;
    const auto instruments = instrumentsOf (song);
    for (std::size_t i = 0; i < instruments.size(); ++i)
    {
        const auto& instrument = *instruments[i];
        const XmlNode* list = nullptr;
        // A newer song whose instrument has no "SampleGenerator" falls back to the list directly
        // under the instrument.
        if (const auto* generator = firstChild (instrument, "SampleGenerator"); generator != nullptr && song.docVersion >= firstGeneratorVersion)
            list = firstChild (*generator, "Samples");
        else
            list = firstChild (instrument, "Samples");
        if (list == nullptr)
            continue;

        const auto samples = children (*list, "Sample");
        for (std::size_t s = 0; s < samples.size(); ++s)
        {
            const auto& sample = *samples[s];
            // Aliases are skipped inside the loop rather than filtered out beforehand, because `s`
            // must stay the position among all samples to match the archive's numbers and
            // "SampleIndex".
            if (textOf (sample, "IsAlias") == "true")
                continue;
            const auto* entry = sampleEntry (song, i, s);
            if (entry == nullptr)
            {
                // A sample with neither data nor a name is passed over without a finding.
                if (! textOf (sample, "Name").empty())
                    ++findings[tonvik::finding ("renoise_sample_ohne_daten")];
                continue;
            }

            InstrumentSample record;
            record.path = *entry;
            record.external = "false";
            record.archive = *entry;
            record.device = "renoise_sampler";
            record.part = textOf (instrument, "Name");
            if (song.docVersion >= firstKeyRangeVersion)
            {
                // From version 53 on the sample's own "Mapping" comes first. If it is missing, and
                // in versions 29 to 52, the first "NoteOnMapping" whose "SampleIndex" equals `s`
                // supplies the range. Without either, both bounds stay unset.
                const XmlNode* mapping = song.docVersion >= firstGeneratorVersion ? firstChild (sample, "Mapping") : nullptr;
                if (mapping == nullptr)
                    if (const auto* onMappings = firstPath (instrument, { "SampleSplitMap", "NoteOnMappings" }))
                        for (const auto* candidate : children (*onMappings, "NoteOnMapping"))
                            if (const auto index = value (*candidate, "SampleIndex"); index && *index == static_cast<double> (s))
                            {
                                mapping = candidate;
                                break;
                            }
                if (mapping != nullptr)
                {
                    record.keyLow = noteBound (*mapping, "NoteStart");
                    record.keyHigh = noteBound (*mapping, "NoteEnd");
                }
            }

            // The conditional yields a temporary vector in both cases, which the const reference
            // keeps alive to the end of the block.
            const auto& tracks = i < instrumentTracks.size() ? instrumentTracks[i] : std::vector<std::string> {};
            // A sample of an instrument that no track plays is still recorded once, without a
            // track.
            if (tracks.empty())
                result.push_back (record);
            for (const auto& track : tracks)
            {
                record.trackDawId = track;
                result.push_back (record);
            }
        }
    }
    return result;
}
} // namespace tonvik::renoise
