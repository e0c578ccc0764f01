/*
 * Converts between a stored VST3 preset and the state block that JUCE's VST3 host uses. `addChild`
 * and `childBytes` are the two directions for one child element, and the public functions wrap
 * them in JUCE's binary XML form. The class identifier is not part of that block, so the caller
 * supplies it when converting back.
 */
#include "Plugins/Vst3/Vst3PresetState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tonvik
{
namespace
{
void addChild (juce::XmlElement& head, const char* name, const std::vector<std::uint8_t>& bytes)
{
    const juce::MemoryBlock block (bytes.data(), bytes.size());
    head.createNewChildElement (name)->addTextElement (block.toBase64Encoding());
}

// A missing child counts as success with empty bytes; false means only that the text is there and
// does not decode.
bool childBytes (const juce::XmlElement& head, const char* name, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const auto* child = head.getChildByName (name);
    if (child == nullptr)
        return true;
    juce::MemoryBlock block;
    // This is JUCE's own encoding, which starts with the byte count and a dot, so a standard
    // Base64 decoder cannot replace it.
    if (! block.fromBase64Encoding (child->getAllSubText()))
        return false;
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    bytes.assign (data, data + block.getSize());
    return true;
}
} // namespace

juce::MemoryBlock buildJuceVst3State (const VstPreset& preset)
{
    juce::XmlElement state ("VST3PluginState");
    addChild (state, "IComponent", preset.component);
    if (! preset.controller.empty() || preset.hasController)
        addChild (state, "IEditController", preset.controller);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (state, bytes);
    return bytes;
}

bool vst3PresetFromJuceState (const juce::MemoryBlock& state, const juce::String& classId, VstPreset& preset)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr)
        return false;

    // Filled separately so that a decoding failure leaves `preset` unchanged.
    VstPreset read;
    read.classId = classId.toStdString();
    if (! childBytes (*xml, "IComponent", read.component) || ! childBytes (*xml, "IEditController", read.controller))
        return false;
    read.hasController = ! read.controller.empty();
    preset = std::move (read);
    return true;
}
} // namespace tonvik
