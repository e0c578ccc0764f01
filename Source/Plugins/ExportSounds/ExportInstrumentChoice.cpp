/*
 * Remembers one instrument for each of two settings keys as a small JSON text, and makes choices
 * from devices. Saving and loading share the key, the member names and the family test, so a
 * choice that saving turns away would not be loaded either. Each failed check gives an empty
 * choice, never a half-filled one.
 */
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"

#include "Library/Places/AppConfig.h"
#include "Library/Database/QueryHelpers.h"

#include <array>

namespace tonvik
{
namespace
{
// The order ties the names to the fields: loading reads texts[0] to texts[3] and saving lists its
// values in this same order, so all three change together.
constexpr std::array<const char*, 4> members { "format", "pluginId", "name", "vendor" };

bool ofFamily (std::string_view format, std::string_view family)
{
    // The exception works one way: "clap" passes for the family "vst3", but "vst3" does not pass
    // for "clap".
    return format == family || (family == "vst3" && format == "clap");
}

using QueryHelpers::utf8;
} // namespace

std::string_view exportInstrumentChoiceKey (std::string_view family)
{
    return family == "au" ? "export_instrument_choice_au" : "export_instrument_choice";
}

ExportInstrumentChoice loadExportInstrumentChoice (AppConfig& config, std::string_view family)
{
    const auto parsed = juce::JSON::parse (config.readText (juce::String (std::string (exportInstrumentChoiceKey (family)))));
    const auto* object = parsed.getDynamicObject();
    // The empty text that saving writes to forget a choice ends here, since it parses to no
    // object.
    if (object == nullptr)
        return {};

    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        const auto& value = object->getProperty (members[i]);
        // A missing member is no string and drops the whole setting, while an empty vendor is
        // still a string and passes.
        if (! value.isString())
            return {};
        texts[i] = value.toString().toStdString();
    }

    ExportInstrumentChoice choice;
    choice.format = std::move (texts[0]);
    choice.pluginId = std::move (texts[1]);
    choice.name = std::move (texts[2]);
    choice.vendor = std::move (texts[3]);
    if (choice.pluginId.empty() || ! ofFamily (choice.format, family))
        return {};
    return choice;
}

void saveExportInstrumentChoice (AppConfig& config, const ExportInstrumentChoice& choice, std::string_view family)
{
    const juce::String key (std::string (exportInstrumentChoiceKey (family)));
    if (! ofFamily (choice.format, family) || choice.pluginId.empty())
    {
        config.writeText (key, {});
        return;
    }

    auto object = std::make_unique<juce::DynamicObject>();
    const std::array<const std::string*, 4> values { &choice.format, &choice.pluginId, &choice.name, &choice.vendor };
    for (std::size_t i = 0; i < members.size(); ++i)
        object->setProperty (members[i], utf8 (*values[i]));
    // The var takes over the released object by reference counting, so nothing else may delete it.
    config.writeText (key, juce::JSON::toString (juce::var (object.release())));
}

ExportInstrumentChoice exportInstrumentChoiceOf (const ProjectDevice& device)
{
    ExportInstrumentChoice choice;
    choice.format = device.format;
    choice.pluginId = device.pluginId;
    choice.name = device.name;
    choice.vendor = device.vendor;
    return choice;
}

ExportInstrumentChoice exportInstrumentChoiceIfInstalled (const ExportInstrumentChoice& choice, bool installed)
{
    if (installed)
        return choice;
    // With no identifier, injectExportInstrumentChoice adds nothing for this choice.
    ExportInstrumentChoice missing;
    missing.name = choice.name;
    missing.notInstalled = true;
    return missing;
}
} // namespace tonvik
