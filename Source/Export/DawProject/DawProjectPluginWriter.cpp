/*
 * Picks the plan's plugin states for one track by track key, sorts them by slot and splits them in
 * two. A complete state goes through writeState, which fills the device element and adds the
 * settings bytes to the archive, the two tied together by one generated path. The rest are counted
 * in the result with a reason from reasonNotWritten.
 */
#include "Export/DawProject/DawProjectPluginWriter.h"

#include "Core/PluginStates/ExportStateFillers.h"
#include "Export/Run/ExportPlanFacts.h"
#include "Library/Database/QueryHelpers.h"

#include <algorithm>

namespace
{

constexpr int stateCompression = 9;

struct PluginFormat
{
    std::string_view format;
    const char* element;
    const char* extension;
};

constexpr PluginFormat pluginFormats[] {
    { "vst3", "Vst3Plugin", "vstpreset" },
    { "vst2", "Vst2Plugin", "fxb" },
    { "clap", "ClapPlugin", "clap-preset" },
    { "au", "AuPlugin", "aupreset" },
};

// The match is exact and case-sensitive; null means the format has no element, so callers must
// test it first.
const PluginFormat* formatOf (const std::string& format)
{
    for (const auto& known : pluginFormats)
        if (known.format == format)
            return &known;

    return nullptr;
}

// Tells a plugin that has nothing to store from one whose settings are missing: both have empty
// bytes, but only the first carries this note.
bool hasNoSettings (const tonvik::ExportPluginState& state)
{
    return state.stateBytes.empty() && state.settingsNote == tonvik::noSettingsNote;
}

// Expects a state already found unwritable. The tests run in order, so when the device name test
// is reached the format is known and the settings are accounted for, and a named device can only
// lack its role or identifier.
std::string reasonNotWritten (const tonvik::ExportPluginState& state, const PluginFormat* format)
{
    if (! state.reason.empty())
        return state.reason;

    if (format == nullptr)
        return TRANS ("Plugin format is not supported").toStdString();

    if (state.stateBytes.empty() && ! hasNoSettings (state))
        return TRANS ("Plugin settings are missing").toStdString();

    if (! state.deviceName.empty())
        return TRANS ("Plugin role or identifier is unknown").toStdString();

    return TRANS ("Plugin name is unknown").toStdString();
}

// Strips the format prefix if there is one: with format "vst3", "vst3:ABC" becomes "ABC", while
// "ABC" is returned unchanged.
std::string deviceIdOf (const tonvik::ExportPluginState& state)
{
    const auto prefix = state.format + ":";
    return state.pluginId.starts_with (prefix) ? state.pluginId.substr (prefix.size()) : state.pluginId;
}

void writeState (juce::XmlElement& devices, const tonvik::ExportPluginState& state, const PluginFormat& format,
                 DawProjectArchive& archive, DawProjectWriterIds& ids, DawProjectWriteResult& result)
{
    auto* element = devices.createNewChildElement (format.element);
    element->setAttribute ("id", ids.take());
    element->setAttribute ("deviceRole", QueryHelpers::utf8 (state.role));
    element->setAttribute ("deviceName", QueryHelpers::utf8 (state.deviceName));
    element->setAttribute ("deviceID", QueryHelpers::utf8 (deviceIdOf (state)));

    if (state.enabled)
    {
        auto* enabled = element->createNewChildElement ("Enabled");
        enabled->setAttribute ("id", ids.take());
        enabled->setAttribute ("value", *state.enabled ? "true" : "false");
    }

    // Empty bytes get this far only with the no-settings note, so the device is still written,
    // just without a State child.
    if (state.stateBytes.empty())
    {
        result.notes.push_back (state.deviceName + ": " + TRANS ("Plugin has no settings").toStdString());
    }
    else
    {
        const auto extension = state.stateKind.empty() ? juce::String (format.extension) : QueryHelpers::utf8 (state.stateKind);
        // The fresh Uuid keeps two instances of the same plugin from sharing a path.
        const auto path = "plugins/" + juce::Uuid().toString() + "." + extension;
        auto* stateElement = element->createNewChildElement ("State");
        stateElement->setAttribute ("path", path);
        stateElement->setAttribute ("external", "false");
        // The final true makes the stream keep its own copy of the bytes, so the entry does not
        // depend on the plan's buffer.
        archive.addEntry (std::make_unique<juce::MemoryInputStream> (state.stateBytes.data(), state.stateBytes.size(), true),
                          stateCompression, path, juce::Time::getCurrentTime());
    }

    ++result.pluginsWritten;
}
} // namespace

void writeDawProjectPlugins (juce::XmlElement& channel, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                             DawProjectArchive& archive, DawProjectWriterIds& ids, DawProjectWriteResult& result)
{
    std::vector<const tonvik::ExportPluginState*> selected;

    for (const auto& state : plan.pluginStates)
        if (! state.trackKey.empty() && state.trackKey == track.id)
            selected.push_back (&state);

    if (selected.empty())
        return;

    // States with the same trackIndex keep their plan order, which a plain sort could change.
    std::stable_sort (selected.begin(), selected.end(),
                      [] (const auto* a, const auto* b) { return a->trackIndex < b->trackIndex; });

    auto* devices = channel.createNewChildElement ("Devices");

    for (const auto* state : selected)
    {
        const auto* format = formatOf (state->format);
        // reasonNotWritten explains a failure of these same conditions, so a new condition has to
        // be added in both places.
        const bool writable = state->reason.empty() && format != nullptr && (! state->stateBytes.empty() || hasNoSettings (*state))
                           && ! state->role.empty() && ! state->pluginId.empty() && ! state->deviceName.empty();

        if (writable)
        {
            writeState (*devices, *state, *format, archive, ids, result);
            continue;
        }

        ++result.pluginsOmitted;
        result.omitted.push_back ({ state->deviceName.empty() ? track.name : state->deviceName, reasonNotWritten (*state, format),
                                    track.name.empty() ? std::string() : "track " + track.name });
    }
}
