/*
 * Holds the fixed knowledge about device classes and plugin categories that the device reader
 * needs: a look-up from class name to shown name, and a mapping from VST2 category to role. Both
 * functions depend on nothing but their argument and the constant table, and both accept unknown
 * input without an error.
 */
#include "Core/Formats/Ableton/LiveDeviceNames.h"

#include <map>

namespace tonvik::ableton
{
namespace
{
// The keys and values are views of string literals, which live as long as the program, so the map
// may hold them without copies. Text from a parsed set must not be added here, as its views could
// dangle.
const std::map<std::string_view, std::string_view>& deviceNames()
{
    // Classes whose shown name is the class itself are listed too: the role rule tells a
    // known built-in effect from an unknown class by whether the names differ.
    static const std::map<std::string_view, std::string_view> names {
        { "Amp", "Amp" },
        { "AudioEffectGroupDevice", "Audio Effect Rack" },
        { "AutoFilter2", "Auto Filter" },
        { "AutoPan2", "Auto Pan-Tremolo" },
        { "AutoShift", "Auto Shift" },
        { "BeatRepeat", "Beat Repeat" },
        { "Cabinet", "Cabinet" },
        { "ChannelEq", "Channel EQ" },
        { "Chorus2", "Chorus-Ensemble" },
        { "Collision", "Collision" },
        { "Compressor2", "Compressor" },
        { "Corpus", "Corpus" },
        { "Delay", "Delay" },
        { "Drift", "Drift" },
        { "DrumBuss", "Drum Buss" },
        { "DrumCell", "Drum Sampler" },
        { "DrumGroupDevice", "Drum Rack" },
        { "Echo", "Echo" },
        { "Erosion2", "Erosion" },
        { "Eq8", "EQ Eight" },
        { "FilterDelay", "Filter Delay" },
        { "FilterEQ3", "EQ Three" },
        { "Gate", "Gate" },
        { "GlueCompressor", "Glue Compressor" },
        { "GrainDelay", "Grain Delay" },
        { "Hybrid", "Hybrid Reverb" },
        { "InstrumentGroupDevice", "Instrument Rack" },
        { "InstrumentImpulse", "Impulse" },
        { "InstrumentMeld", "Meld" },
        { "InstrumentVector", "Wavetable" },
        { "Limiter", "Limiter" },
        { "Looper", "Looper" },
        { "LoungeLizard", "Electric" },
        { "MidiArpeggiator", "Arpeggiator" },
        { "MidiCcControl", "CC Control" },
        { "MidiChord", "Chord" },
        { "MidiEffectGroupDevice", "MIDI Effect Rack" },
        { "MidiNoteLength", "Note Length" },
        { "MidiPitcher", "Pitch" },
        { "MidiRandom", "Random" },
        { "MidiScale", "Scale" },
        { "MidiVelocity", "Velocity" },
        { "MultibandDynamics", "Multiband Dynamics" },
        { "MultiSampler", "Sampler" },
        { "MxDeviceAudioEffect", "Max Audio Effect" },
        { "MxDeviceInstrument", "Max Instrument" },
        { "MxDeviceMidiEffect", "Max MIDI Effect" },
        { "Operator", "Operator" },
        { "OriginalSimpler", "Simpler" },
        { "Overdrive", "Overdrive" },
        { "Pedal", "Pedal" },
        { "PhaserNew", "Phaser-Flanger" },
        { "ProxyAudioEffectDevice", "External Audio Effect" },
        { "ProxyInstrumentDevice", "External Instrument" },
        { "Redux2", "Redux" },
        { "Resonator", "Resonators" },
        { "Reverb", "Reverb" },
        { "Roar", "Roar" },
        { "Saturator", "Saturator" },
        { "Spectral", "Spectral Time" },
        { "SpectrumAnalyzer", "Spectrum" },
        { "StereoGain", "Utility" },
        { "StringStudio", "Tension" },
        { "Shifter", "Shifter" },
        { "Transmute", "Spectral Resonator" },
        { "Tube", "Dynamic Tube" },
        { "Tuner", "Tuner" },
        { "UltraAnalog", "Analog" },
        { "Vinyl", "Vinyl Distortion" },
        { "Vocoder", "Vocoder" },
    };
    return names;
}
} // namespace

// The shown name also goes into the "builtin:ableton:" plugin ids and the rack labels that the
// device reader builds. Changing a spelling in the table therefore changes those ids too, not just
// what is displayed.
std::string abletonDeviceName (std::string_view className)
{
    const auto& names = deviceNames();
    // The look-up is exact and case-sensitive: "Eq8" is found, while "eq8" would come back as it
    // is.
    const auto found = names.find (className);
    return std::string (found != names.end() ? found->second : className);
}

std::optional<std::string> roleFromVst2Category (std::string_view category)
{
    // "2" has to be tested first, because it also lies inside the range accepted below.
    if (category == "2")
        return "instrument";

    // The size test keeps longer texts out: "12" begins with a digit in range but has no role. It
    // also guards the access to the first character when the text is empty.
    if (category.size() == 1 && category[0] >= '1' && category[0] <= '8')
        return "audioFX";

    return std::nullopt;
}
} // namespace tonvik::ableton
