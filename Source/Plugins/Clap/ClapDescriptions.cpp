/*
 * Loads a CLAP file, turns each usable descriptor of its factory into one tab-separated line, and
 * replaces the description file with the collected text.
 */
#include "Plugins/Clap/ClapDescriptions.h"

#include "Plugins/Clap/ClapInstance.h"
#include "Plugins/Clap/ClapModule.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginFiles.h"

namespace tonvik
{
namespace
{
// Puts one blank for each separator character, so a name with a TAB inside stays one field and the
// line keeps its number of pieces.
juce::String field (const juce::String& text)
{
    return text.replaceCharacters ("\t\r\n", "   ");
}
} // namespace

int writeClapDescriptions (const juce::File& clapFile, const juce::File& descriptionFile)
{
    constexpr int failed = PluginChildCode::failed;
    const ClapModule module (clapFile);
    if (! module.isLoaded())
        return failed;

    const auto* factory = module.factory();
    juce::String text;
    const auto count = factory->get_plugin_count (factory);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        juce::PluginDescription description;
        fillClapPluginDescription (description, factory->get_plugin_descriptor (factory, i), clapFile);
        // fillClapPluginDescription leaves the description untouched for a descriptor without id
        // or name, and descriptiveName carries the id.
        if (description.descriptiveName.isEmpty())
            continue;
        const auto vendor = description.manufacturerName.isEmpty() ? juce::String ("-") : field (description.manufacturerName);
        text << field (description.descriptiveName) << "\t" << field (description.name) << "\t" << vendor << "\t"
             << (description.isInstrument ? "1" : "0") << "\n";
    }
    if (text.isEmpty())
        return failed;

    const auto bytes = withCrLf (text.toStdString());
    return replaceFileBeside (descriptionFile, bytes.data(), bytes.size()) ? PluginChildCode::done : failed;
}
} // namespace tonvik
