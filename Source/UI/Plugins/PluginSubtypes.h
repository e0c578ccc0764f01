#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The fixed vocabulary of plugin subtypes: 15 instrument keys, then 21 effect keys. The keys
    are stored in rows and saved filters and are never translated; the labels are. */
namespace PluginSubtypes
{
struct Kind
{
    const char* key;
    bool instrument;
};

/** All 36 kinds in table order; built once, safe from any thread. */
const std::vector<Kind>& all();

/** The translated label of a key (case matters), or the empty text for no subtype key. */
juce::String label (const juce::String& key);
} // namespace PluginSubtypes
