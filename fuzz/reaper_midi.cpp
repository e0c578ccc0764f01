// Any bytes as the event lines of an inline MIDI source read without crashing; what a reading
// returns holds only playable notes and curves of square or linear points.
#include "Core/Formats/Reaper/ReaperMidi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The header the source needs comes first, so the fuzzer spends its time on the events.
    const std::string text = "<REAPER_PROJECT\n<SOURCE MIDI\nHASDATA 1 960 QN\n"
                           + std::string (reinterpret_cast<const char*> (data), size) + "\n>\n>\n";
    const auto tokens = tonvik::reaper::tokenize (text);
    if (! tokens.token)
        return 0;

    for (const auto& source : tokens.token->children)
    {
        tonvik::reaper::MidiData midi;
        std::string error;
        if (! tonvik::reaper::readMidi (source, midi, error))
        {
            if (error.empty())
                std::abort();
            continue;
        }
        if (midi.ppq <= 0 || midi.mutedNotes < 0 || midi.openNotes < 0 || midi.skippedEvents < 0 || midi.bentCurves < 0)
            std::abort();
        for (const auto& note : midi.notes)
            if (note.channel < 0 || note.channel > 15 || note.key < 0 || note.key > 127 || note.velocity < 1
                || note.velocity > 127 || note.duration < 0.0)
                std::abort();
        for (const auto& curve : midi.curves)
        {
            if (curve.bent || curve.points.empty())
                std::abort();
            for (const auto& point : curve.points)
                if (point.interpolation != "hold" && point.interpolation != "linear")
                    std::abort();
        }
    }
    return 0;
}
