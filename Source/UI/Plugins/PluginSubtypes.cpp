/*
 * Keeps the subtype vocabulary in one table that both all() and label() read, so a key, its
 * instrument flag and its label cannot drift apart. all() hands out keys and flags without labels,
 * while label() translates a key on request.
 */
#include "UI/Plugins/PluginSubtypes.h"

#include <array>

namespace PluginSubtypes
{
namespace
{
// The key points to a string literal, which lives as long as the program, so copies of the pointer
// in Kind stay valid.
struct Entry
{
    const char* key;
    bool instrument;
    // A function, so that the label follows the language chosen at the time of the call.
    juce::String (*label)();
};

// The size is part of the type and must change with the table: too many entries do not compile,
// and too few leave entries with a null key and a null label function. The order matters as well,
// because all() passes it on. The lambdas capture nothing, so they convert to plain function
// pointers, and TRANS runs only when one is called.
const std::array<Entry, 36>& entries()
{
    static const std::array<Entry, 36> table { {
        { "synthesizer", true, [] { return TRANS ("Synthesizer"); } },
        { "sampler", true, [] { return TRANS ("Sampler"); } },
        { "drum-machine", true, [] { return TRANS ("Drum machine"); } },
        { "drum-sampler", true, [] { return TRANS ("Drum sampler"); } },
        { "drums", true, [] { return TRANS ("Drums"); } },
        { "piano", true, [] { return TRANS ("Piano"); } },
        { "orchestral", true, [] { return TRANS ("Orchestral"); } },
        { "bass", true, [] { return TRANS ("Bass"); } },
        { "guitar", true, [] { return TRANS ("Guitar"); } },
        { "vocal", true, [] { return TRANS ("Vocal"); } },
        { "chord-tool", true, [] { return TRANS ("Chord tool"); } },
        { "midi-generator", true, [] { return TRANS ("MIDI generator"); } },
        { "arpeggiator", true, [] { return TRANS ("Arpeggiator"); } },
        { "sample-browser", true, [] { return TRANS ("Sample browser"); } },
        { "sound-library", true, [] { return TRANS ("Sound library"); } },
        { "equalizer", false, [] { return TRANS ("Equalizer"); } },
        { "dynamic-equalizer", false, [] { return TRANS ("Dynamic equalizer"); } },
        { "compressor", false, [] { return TRANS ("Compressor"); } },
        { "limiter", false, [] { return TRANS ("Limiter"); } },
        { "gate", false, [] { return TRANS ("Gate"); } },
        { "de-esser", false, [] { return TRANS ("De-esser"); } },
        { "reverb", false, [] { return TRANS ("Reverb"); } },
        { "delay", false, [] { return TRANS ("Delay"); } },
        { "distortion", false, [] { return TRANS ("Distortion"); } },
        { "filter", false, [] { return TRANS ("Filter"); } },
        { "modulation", false, [] { return TRANS ("Modulation"); } },
        { "pitch", false, [] { return TRANS ("Pitch"); } },
        { "mastering", false, [] { return TRANS ("Mastering"); } },
        { "channel-strip", false, [] { return TRANS ("Channel strip"); } },
        { "multi-effect", false, [] { return TRANS ("Multi-effect"); } },
        { "tape", false, [] { return TRANS ("Tape"); } },
        { "rhythm-effect", false, [] { return TRANS ("Rhythm effect"); } },
        { "sidechain", false, [] { return TRANS ("Sidechain"); } },
        { "meter", false, [] { return TRANS ("Meter"); } },
        { "analyzer", false, [] { return TRANS ("Analyzer"); } },
        { "utility", false, [] { return TRANS ("Utility"); } },
    } };
    return table;
}
} // namespace

const std::vector<Kind>& all()
{
    // The lambda runs once, on the first call, and later calls return the same vector. It can be
    // kept across a language change because it holds no labels.
    static const std::vector<Kind> kinds = []
    {
        std::vector<Kind> made;
        for (const auto& entry : entries())
            made.push_back ({ entry.key, entry.instrument });
        return made;
    }();
    return kinds;
}

juce::String label (const juce::String& key)
{
    // A linear search with an exact comparison: "reverb" gives its label, "Reverb" falls through
    // to the empty text.
    for (const auto& entry : entries())
        if (key == entry.key)
            return entry.label();
    return {};
}
} // namespace PluginSubtypes
