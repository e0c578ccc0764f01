/*
 * Keeps the user's keys as one line of XML, and the autoplay switch as text, in AppConfig. load()
 * sets the defaults first, so an empty entry leaves them in force, as does an unreadable one.
 */
#include "App/ShortcutStore.h"

namespace ShortcutStore
{
namespace
{
const char* const shortcutsKey = "shortcuts";
const char* const autoplayKey = "shortcuts_autoplay";
} // namespace

void load (juce::KeyPressMappingSet& mappings, AppConfig& config)
{
    mappings.resetToDefaultMappings();

    const auto stored = config.readText (shortcutsKey);
    if (stored.isEmpty())
        return;

    const auto xml = juce::parseXML (stored);
    if (xml == nullptr || ! mappings.restoreFromXml (*xml))
    {
        mappings.resetToDefaultMappings();
        juce::Logger::writeToLog ("Shortcuts | saved keys not readable, defaults in use");
    }
}

void save (const juce::KeyPressMappingSet& mappings, AppConfig& config)
{
    // With true, only differences from the defaults are stored, so commands the user left alone
    // follow a later change of the defaults.
    const auto xml = mappings.createXml (true);
    config.writeText (shortcutsKey,
                      xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                     : juce::String());
}

bool autoplay (AppConfig& config)
{
    return config.readText (autoplayKey) == "1";
}

void saveAutoplay (AppConfig& config, bool on)
{
    config.writeText (autoplayKey, on ? "1" : "");
}
} // namespace ShortcutStore
