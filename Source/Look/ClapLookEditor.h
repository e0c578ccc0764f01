#pragma once

#include "Look/ClapGuiAbi.h"
#include "Plugins/Clap/ClapInstance.h"

namespace tonvik
{
/** The editor of a hosted CLAP plugin: a black component into whose native window the plugin
    embeds its own window through its gui extension. */
class ClapLookEditor final : public juce::AudioProcessorEditor
{
public:
    /** Asks the instance's plugin once for its gui extension. */
    explicit ClapLookEditor (ClapInstance& instance);
    /** Hides and destroys the plugin's gui when it was created. */
    ~ClapLookEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Creates the plugin's gui embedded in this editor's X11 window (the editor must be on the
        desktop already), takes over its size and shows it. True when the plugin's window is
        embedded and shown. */
    bool attachLookWindow();

private:
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    bool created = false;
};
} // namespace tonvik
