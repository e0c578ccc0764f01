/*
 * Parses the XML form of a session and copies the parts the program carries over into an
 * AuditionSession. The document is checked first (XML, root name, sample rate), and only then is
 * the session filled, in an order that matters: the version decides how racks are read, so it is
 * known before the tracks. Small helpers turn missing or malformed attributes into empty values,
 * so a damaged detail leaves a gap and does not fail the whole read. Tracks, buses and the master
 * share the helpers for name, level, routing and rack.
 */
#include "Core/Formats/Audition/AuditionSessionReader.h"

#include "Core/Formats/Audition/AuditionPluginIds.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Data/XmlReader.h"

#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::string_view doctype = "<!DOCTYPE sesx>";
// Slots count from 0, so a rack has sixteen.
constexpr std::int64_t lastSlot = 15;

// A missing attribute and an empty one look the same here; code that must tell them apart asks the
// node itself.
std::string attribute (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : std::string();
}

// Only the exact words "true" and "false" count. Anything else gives nothing, which keeps "the
// file does not say" apart from "off".
std::optional<bool> boolean (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    if (value != nullptr && *value == "true")
        return true;
    if (value != nullptr && *value == "false")
        return false;
    return std::nullopt;
}

std::optional<std::int64_t> integerAttribute (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? readStrictInteger (*value) : std::nullopt;
}

// Gives the id only for an output of type "trackID"; for another type or a missing element the
// result is empty, which the session reads as routed to no track.
std::string trackTarget (const XmlNode& node)
{
    const auto* parameters = firstChild (node, "trackAudioParameters");
    const auto* output = parameters != nullptr ? firstChild (*parameters, "trackOutput") : nullptr;
    if (output == nullptr || attribute (*output, "type") != "trackID")
        return {};
    return attribute (*output, "outputID");
}

// Looks for a component by its id and in it for a parameter by its name. The first matching
// parameter decides, even when its value cannot be read; a matching component without that
// parameter lets the search go on.
std::optional<double> trackControl (const XmlNode& node, std::string_view componentId, std::string_view parameterName)
{
    const auto* parameters = firstChild (node, "trackAudioParameters");
    if (parameters == nullptr)
        return std::nullopt;
    for (const auto& component : parameters->children)
    {
        if (component.name != "component" || attribute (component, "id") != componentId)
            continue;
        for (const auto& parameter : component.children)
        {
            if (parameter.name != "parameter" || attribute (parameter, "name") != parameterName)
                continue;
            // An automated value has no single level to carry over.
            if (firstChild (parameter, "parameterKeyframes") != nullptr)
                return std::nullopt;
            const auto* value = parameter.findAttribute ("parameterValue");
            return value != nullptr ? readFiniteDouble (*value) : std::nullopt;
        }
    }
    return std::nullopt;
}

/** The 8-4-4-4-12 form of the ids Audition gives its own effects. */
bool isBuiltinComponentId (std::string_view id)
{
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i)
    {
        // Hyphens at 8, 13, 18 and 23 leave groups of 8, 4, 4, 4 and 12 digits, 36 characters in
        // all.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? id[i] != '-' : hexDigitValue (id[i]) < 0)
            return false;
    }
    return true;
}

// Sets the format and identifier of one effect. The built-in form is tested first because it is
// valid in both rack forms; an older-form id that matches nothing leaves both fields empty.
void identify (const XmlNode& component, bool newerForm, AuditionEffect& effect)
{
    const auto id = attribute (component, "componentID");
    if (isBuiltinComponentId (id))
    {
        effect.format = "builtin";
        effect.pluginId = "builtin:audition:" + id;
    }
    else if (newerForm)
    {
        auto plugin = describeAuditionPlugin (id);
        effect.format = std::move (plugin.format);
        effect.pluginId = std::move (plugin.pluginId);
        // The format alone decides, so an effect whose identifier stayed empty still keeps its
        // settings.
        if (effect.format == "vst3" || effect.format == "au")
            if (const auto* chunk = firstChild (component, "presetChunkData"))
                effect.state = chunk->text;
    }
    else if (id.starts_with ("3:") || id.starts_with ("2:"))
    {
        // In the older form these prefixes give no identifier, so only the format is set.
        effect.format = "unknown";
    }
}

// Appends the effects of the node's rack to the list. The counter may be null; when given, it
// counts each component in a usable slot, even one without a name that is not appended.
void readRack (const XmlNode& node, std::vector<AuditionEffect>& effects, std::optional<std::size_t> trackIndex,
               std::int64_t* counter, bool newerForm)
{
    const auto* rack = firstChild (node, "effectsRack");
    if (rack == nullptr)
        return;
    // In the newer form the "rackMix" component can switch off the whole rack, which overrides the
    // slots' own state. The first such component decides.
    bool switchedOff = false;
    if (newerForm)
        for (const auto& component : rack->children)
            if (component.name == "component" && attribute (component, "id") == "rackMix")
            {
                // Comparing the optional with false is true only for an explicit "false"; a
                // missing or odd value leaves the rack on.
                switchedOff = boolean (component, "powered") == false;
                break;
            }
    for (const auto& slot : rack->children)
    {
        if (slot.name != "slot")
            continue;
        const auto slotIndex = integerAttribute (slot, "slotIndex");
        // A slot without a valid position is passed over with its components, which are not
        // counted either. The range check also makes the narrowing cast below lossless.
        if (! slotIndex || *slotIndex < 0 || *slotIndex > lastSlot)
            continue;
        for (const auto& component : slot.children)
        {
            if (component.name != "component")
                continue;
            if (counter != nullptr)
                ++*counter;
            AuditionEffect effect;
            effect.trackIndex = trackIndex;
            effect.slotIndex = static_cast<std::uint32_t> (*slotIndex);
            effect.powered = switchedOff ? std::optional<bool> (false) : boolean (slot, "powered");
            effect.name = attribute (component, "name");
            identify (component, newerForm, effect);
            // Keeps the rule that a stored effect has a name.
            if (! effect.name.empty())
                effects.push_back (std::move (effect));
        }
    }
}

// A missing name element gives nothing, an empty one an empty text; a track keeps that difference,
// while readChannel turns both into an empty name.
std::optional<std::string> trackName (const XmlNode& node)
{
    const auto* parameters = firstChild (node, "trackParameters");
    const auto* name = parameters != nullptr ? firstChild (*parameters, "name") : nullptr;
    return name != nullptr ? std::optional<std::string> (name->text) : std::nullopt;
}

/** A fader only counts while its static gain is exactly 1: otherwise the level heard is a
    product the file does not state. */
std::optional<double> trackVolume (const XmlNode& node)
{
    // An automated or unreadable static gain gives nothing here and so hides the volume as well.
    const auto staticGain = trackControl (node, "trackFader", "static gain");
    if (! staticGain || *staticGain != 1.0)
        return std::nullopt;
    return trackControl (node, "trackFader", "volume");
}

// Only the value "1" mutes. The first "mute" parameter found in a "clipMute" component decides,
// and a clip without one is not muted.
bool clipMuted (const XmlNode& clip)
{
    for (const auto& component : clip.children)
    {
        if (component.name != "component" || attribute (component, "id") != "clipMute")
            continue;
        for (const auto& parameter : component.children)
            if (parameter.name == "parameter" && attribute (parameter, "name") == "mute")
                return attribute (parameter, "parameterValue") == "1";
    }
    return false;
}

// Reads one clip; the session is passed only so that its count of clip effects can grow.
AuditionClip readClip (const XmlNode& node, AuditionSession& session)
{
    std::vector<AuditionEffect> clipEffects;
    // The list is thrown away and only the counter matters, so the older form can be passed for
    // every session: both forms count the same components.
    readRack (node, clipEffects, std::nullopt, &session.clipEffects, false);
    AuditionClip clip;
    clip.startPoint = integerAttribute (node, "startPoint");
    clip.endPoint = integerAttribute (node, "endPoint");
    clip.sourceInPoint = integerAttribute (node, "sourceInPoint");
    clip.sourceOutPoint = integerAttribute (node, "sourceOutPoint");
    clip.fileId = attribute (node, "fileID");
    clip.name = attribute (node, "name");
    clip.looped = attribute (node, "looped") == "true";
    // The element's presence is enough; its content is not looked at.
    clip.stretched = firstChild (node, "clipStretch") != nullptr;
    clip.muted = clipMuted (node);
    return clip;
}

AuditionTrack readTrack (const XmlNode& node, AuditionSession& session, bool newerForm)
{
    AuditionTrack track;
    track.id = attribute (node, "id");
    track.output = trackTarget (node);
    track.name = trackName (node);
    track.volume = trackVolume (node);
    track.pan = trackControl (node, "trackPan", "Balance");
    // The current number of tracks is the position this track will get, because the caller appends
    // it right after this call returns. Appending it earlier would shift every index by one.
    readRack (node, track.effects, session.tracks.size(), nullptr, newerForm);
    for (const auto& element : node.children)
        if (element.name == "audioClip")
            track.clips.push_back (readClip (element, session));
    return track;
}

// Like readTrack, but without clips and with no track index on the effects, since a channel has no
// position in the track list.
AuditionChannel readChannel (const XmlNode& node, std::string role, bool newerForm)
{
    AuditionChannel channel;
    channel.id = attribute (node, "id");
    channel.name = trackName (node).value_or ("");
    channel.role = std::move (role);
    channel.output = trackTarget (node);
    channel.volume = trackVolume (node);
    channel.pan = trackControl (node, "trackPan", "Balance");
    readRack (node, channel.effects, std::nullopt, nullptr, newerForm);
    return channel;
}

/** Version 26.5 changed how racks store their plugins; "26.50" is a later, older-form version. */
bool newerRackForm (std::string_view version)
{
    // "26.5" and "26.5.1" match; "26.50" and "26.6" do not. The full stop in the prefix makes the
    // difference.
    return version == "26.5" || version.starts_with ("26.5.");
}

AuditionRead failure (const char* error)
{
    AuditionRead read;
    read.error = error;
    return read;
}
} // namespace

AuditionRead readAuditionSession (const std::uint8_t* bytes, std::size_t length)
{
    // Null with a length of 0 goes on as an empty text, which fails below because it has no root.
    if (bytes == nullptr && length != 0)
        return failure (auditionNotReadable);
    std::string text;
    if (length > 0)
        text.assign (reinterpret_cast<const char*> (bytes), length);
    // Blanked rather than cut, so that every other byte keeps its position.
    if (const auto at = text.find (doctype); at != std::string::npos)
        text.replace (at, doctype.size(), doctype.size(), ' ');

    const auto parsed = readXml (text);
    if (! parsed.root)
        return failure (auditionNotReadable);
    const auto& root = *parsed.root;
    if (root.name != "sesx")
        return failure (notAuditionSession);
    const auto* sessionNode = firstChild (root, "session");
    // A missing session element and a missing or malformed rate all end up as no value and fail
    // together with a rate of 0 or less.
    const auto sampleRate = sessionNode != nullptr ? integerAttribute (*sessionNode, "sampleRate") : std::nullopt;
    if (! sampleRate || *sampleRate <= 0)
        return failure (auditionNotReadable);

    AuditionRead read;
    auto& session = read.session.emplace();
    session.sampleRate = *sampleRate;
    session.application = "Adobe Audition";
    // The session element's version wins; the root's is used only when that one is missing or
    // empty.
    session.version = attribute (*sessionNode, "appVersion");
    if (session.version.empty())
        session.version = attribute (root, "appVersion");

    if (const auto* state = firstChild (*sessionNode, "sessionState"))
        if (const auto* timeFormat = firstChild (*state, "timeFormatState"))
            session.timeFormat.assign (timeFormat->attributes.begin(), timeFormat->attributes.end());

    // Depends on the version set above and must stay behind it; with an empty version every rack
    // would be read in the older form.
    const bool newerForm = newerRackForm (session.version);
    if (const auto* tracks = firstChild (*sessionNode, "tracks"))
    {
        // Audio tracks go to one list, buses and the master to the other, each in document order.
        // A bus between two tracks therefore does not shift the track positions that effects refer
        // to.
        for (const auto& element : tracks->children)
        {
            if (element.name == "audioTrack")
                session.tracks.push_back (readTrack (element, session, newerForm));
            else if (element.name == "busTrack")
                session.channels.push_back (readChannel (element, "submix", newerForm));
            else if (element.name == "masterTrack")
                session.channels.push_back (readChannel (element, "master", newerForm));
        }
    }

    // The file list hangs below the root, not below the session element. Missing attributes become
    // empty texts and the entry is still kept.
    if (const auto* files = firstChild (root, "files"))
        for (const auto& file : files->children)
            if (file.name == "file")
                session.files.push_back ({ attribute (file, "id"), attribute (file, "absolutePath"), attribute (file, "relativePath") });

    // Stored as text only; the markers in it are not read here.
    if (const auto* xmp = firstChild (*sessionNode, "xmpMetadata"))
        session.xmpMetadata = xmp->text;
    return read;
}
} // namespace tonvik
