/*
 * Reads insert effects from the project's JSON and later turns them into devices. The two readers
 * take effects from a track's program and from the mixer input, and both store them through
 * collect as groups in the project. addMpc3Devices works on those groups during the conversion,
 * once the output track names are known, and puts each group on a mixer channel or a track.
 * Effects on drum pads are only counted and end in one finding.
 */
#include "Core/Formats/Mpc/Mpc3Effects.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/Mpc3Json.h"
#include "Core/Formats/Mpc/Mpc3Scenes.h"
#include "Core/Formats/Mpc/MpcDevice.h"

namespace tonvik
{
namespace
{
using namespace mpc;

const JsonValue* insertEffects (const JsonValue* node)
{
    const auto* inserts = objectMember (objectMember (node, "mixable"), "inserts");
    return arrayMember (inserts, "effects");
}

// The presence of "value0" decides for all members at once, so the name is then taken from
// "value0" and the format from "value2". A negative or unreadable number leaves the uid unset.
MpcPlugin pluginOf (const JsonValue& description)
{
    // Some files number the description's members instead of naming them.
    const bool numbered = description.member ("value0") != nullptr;
    MpcPlugin plugin;
    plugin.name = textMember (description, numbered ? "value0" : "name");
    plugin.formatName = textMember (description, numbered ? "value2" : "pluginFormatName");
    plugin.manufacturer = textMember (description, numbered ? "value4" : "manufacturerName");
    plugin.fileOrId = textMember (description, numbered ? "value5" : "fileOrIdentifier");
    if (const auto number = jsonInteger (description.member (numbered ? "value6" : "uid")); number && *number >= 0)
        plugin.uid = mpcUid (std::to_string (*number));
    return plugin;
}

void collect (const JsonValue* node, std::string trackName, std::string programName, std::optional<std::int64_t> type,
              bool onChannel, Mpc3Project& project)
{
    const auto* effects = insertEffects (node);
    if (effects == nullptr || effects->items.empty())
        return;
    const auto* inserts = objectMember (objectMember (node, "mixable"), "inserts");
    // The effects were found through this same object, so it is not null here. A missing switch
    // counts as on.
    const bool insertsOn = jsonBool (inserts->member ("insertsEnabled")).value_or (true);

    Mpc3EffectProgram program { std::move (trackName), std::move (programName), type, onChannel, {} };
    for (const auto& element : effects->items)
    {
        // An entry without a plugin description gives no effect; the remaining entries are still
        // read.
        const auto* description = objectMember (objectMember (&element, "plugin"), "description");
        if (description == nullptr)
            continue;
        Mpc3Effect effect;
        // Only 0 to 3 are taken as a slot. An effect with another index is kept, without a slot.
        if (const auto index = jsonInteger (element.member ("index")); index && *index >= 0 && *index <= 3)
            effect.slot = static_cast<std::int32_t> (*index);
        effect.plugin = pluginOf (*description);
        // When the inserts as a whole are off, the effect's own switch is not taken over, since it
        // alone would not tell whether the effect is heard.
        if (insertsOn)
            effect.enabled = jsonBool (element.member ("enable"));
        program.effects.push_back (std::move (effect));
    }
    // A group whose entries all lacked a description is dropped.
    if (! program.effects.empty())
        project.effectPrograms.push_back (std::move (program));
}
} // namespace

void readMpc3Effects (const JsonValue& track, Mpc3Project& project)
{
    const auto* program = objectMember (&track, "program");
    if (program == nullptr)
        return;
    // Each list entry counts, whether or not it describes a plugin, and this happens before and
    // apart from the program's own inserts.
    if (const auto* instruments = arrayMember (objectMember (program, "drum"), "instruments"))
        for (const auto& instrument : instruments->items)
            if (const auto* effects = insertEffects (&instrument))
                project.padEffects += static_cast<std::int64_t> (effects->items.size());

    const auto type = jsonInteger (program->member ("type"));
    // Programs of these three types are later placed by their own name as a channel; the others
    // are matched to a track by the track's name.
    const bool onChannel = type && (*type == 7 || *type == 8 || *type == 9);
    collect (program, textMember (track, "name"), textMember (*program, "name"), type, onChannel, project);
}

void readMpc3InputEffects (const JsonValue& data, Mpc3Project& project)
{
    const auto* input = objectMember (objectMember (&data, "mixer"), "input");
    if (input == nullptr)
        return;
    // The input belongs to no track and has no program type, so it is stored as a channel under
    // its own name.
    collect (input, {}, textMember (*input, "name"), std::nullopt, true, project);
}

namespace mpc
{
void addMpc3Devices (const Mpc3Project& project, const std::vector<std::string>& names, MpcConversion& conversion)
{
    const auto numbers = trackNumbers (names);
    for (const auto& program : project.effectPrograms)
    {
        std::optional<std::string> track;
        std::string channel;
        // A channel group never gets a track, even if a track has the same name. Another group
        // whose track name is not found leaves both empty, and its devices are still added.
        if (program.onChannel)
            channel = program.programName;
        else if (const auto number = numbers.find (program.trackName); number != numbers.end())
            track = mpc3TrackId (number->second);
        for (const auto& effect : program.effects)
        {
            auto device = mpcDevice (effect.plugin, effect.slot, effect.enabled, "audioFX");
            // Copied, not moved, because the effects of one group share the same track and
            // channel.
            device.trackDawId = track;
            device.channel = channel;
            conversion.devices.push_back (std::move (device));
        }
    }
    if (project.padEffects > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_pad_effekte_nicht_gelesen"), "Effekte an Pads", project.padEffects });
}
} // namespace mpc
} // namespace tonvik
