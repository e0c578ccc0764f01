/*
 * Puts a CLAP plugin's own X11 window inside a JUCE editor component. The constructor fetches the
 * plugin's gui table, attachLookWindow creates, sizes, parents and shows the gui in that order,
 * and the destructor takes it down again. Without a gui table the component stays black and
 * attaching returns false.
 */
#include "Look/ClapLookEditor.h"

namespace tonvik
{
ClapLookEditor::ClapLookEditor (ClapInstance& instance)
    : juce::AudioProcessorEditor (instance), plugin (instance.lookPlugin())
{
    if (plugin != nullptr && plugin->get_extension != nullptr)
        gui = static_cast<const clap_plugin_gui_t*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
}

ClapLookEditor::~ClapLookEditor()
{
    // These calls go through the raw plugin pointer, so the instance must outlive this editor.
    if (gui != nullptr && created)
    {
        if (gui->hide != nullptr)
            gui->hide (plugin);
        if (gui->destroy != nullptr)
            gui->destroy (plugin);
    }
}

void ClapLookEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ClapLookEditor::resized() {}

bool ClapLookEditor::attachLookWindow()
{
    if (gui == nullptr || gui->is_api_supported == nullptr || gui->create == nullptr || gui->get_size == nullptr
        || gui->set_parent == nullptr || gui->show == nullptr)
        return false;
    if (! gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false))
        return false;
    if (! gui->create (plugin, CLAP_WINDOW_API_X11, false))
        return false;
    // Set before the steps that can still fail, so that the destructor also destroys a gui that
    // was created but never embedded.
    created = true;

    std::uint32_t width = 0, height = 0;
    if (! gui->get_size (plugin, &width, &height) || width == 0 || height == 0)
        return false;
    setSize ((int) width, (int) height);

    auto* peer = getPeer();
    if (peer == nullptr)
        return false;
    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = (clap_xwnd) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (! gui->set_parent (plugin, &parent))
        return false;
    return gui->show (plugin);
}
} // namespace tonvik
