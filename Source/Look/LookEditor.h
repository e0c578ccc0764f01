#pragma once

#include "Look/LookWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tonvik
{
/** The one plugin that the helper pictures, with its editor while one is open. */
struct LookSubject
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    LookWindow window = 0;
    /** The plugin is a ClapInstance: its editor is a ClapLookEditor. */
    bool clap = false;
};

/** Makes the plugin's editor (for CLAP one of ours, otherwise the plugin's own), puts it on the
    desktop off or on screen and, for CLAP, embeds the plugin's window. False, with no editor
    left, when a step fails. */
bool openLookEditor (LookSubject& subject, bool onScreen);

/** Deletes the editor, then the plugin. */
void closeLookSubject (LookSubject& subject);
} // namespace tonvik
