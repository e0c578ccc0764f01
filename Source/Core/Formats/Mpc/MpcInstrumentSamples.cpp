/*
 * Goes down from program to instrument to layer, resolves each layer's sample name through the
 * project's file list and adds one sample per track that plays the program. Layers whose name has
 * no single match are counted, and files that do not exist join the missing samples of the audio
 * clips. Both are reported even for a program without tracks, because the tracks matter only in
 * the innermost step.
 */
#include "Core/Formats/Mpc/MpcInstrumentSamples.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/MpcAudioClips.h"
#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Bytes/NumberText.h"

#include <set>
#include <tuple>

namespace tonvik::mpc
{
namespace
{
std::optional<std::int32_t> noteNumber (const std::optional<std::string>& text)
{
    // At most three digits get through, so stoi can neither throw nor overflow. "064" gives 64,
    // while "128" and "-1" give nothing.
    if (! text || text->empty() || text->size() > 3 || ! allDigits (*text))
        return std::nullopt;
    const auto value = std::stoi (*text);
    return value <= 127 ? std::optional<std::int32_t> (value) : std::nullopt;
}

// Either both ends are set or neither is. A keygroup gives its own range, and any other program a
// single note from the pad map.
std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>> keyRange (const Program& program, const XmlNode& instrument,
                                                                              const std::string& number)
{
    if (program.type == "Keygroup")
    {
        const auto low = noteNumber (childText (instrument, "LowNote"));
        const auto high = noteNumber (childText (instrument, "HighNote"));
        // Low "60" with high "48" is no range and gives nothing, rather than being swapped.
        if (low && high && *low <= *high)
            return { low, high };
        return {};
    }
    const auto* map = firstChild (*program.element, "PadNoteMap");
    if (map == nullptr)
        return {};
    for (const auto& pad : map->children)
    {
        const auto* padNumber = pad.findAttribute ("number");
        // Numbers are compared as text, so "1" does not match "01".
        if (pad.name != "PadNote" || padNumber == nullptr || *padNumber != number)
            continue;
        const auto note = noteNumber (childText (pad, "Note"));
        // The first matching pad decides, even when its note is unreadable; both ends are then
        // empty.
        return { note, note };
    }
    return {};
}
} // namespace

void addMpcInstrumentSamples (const MpcInput& input, const ProgramTracks& programTracks, const SampleLookup& sampleLookup,
                              MpcConversion& conversion)
{
    const auto files = readPrograms (input);
    std::int64_t unusableNames = 0;
    // Program file, instrument number and sample name: a sample used in several layers of one
    // instrument is taken once, but again for another instrument.
    std::set<std::tuple<std::string, std::string, std::string>> seenLayers;
    std::set<std::string> missingPaths;

    for (const auto& program : files.programs)
    {
        if (program.type != "Drum" && program.type != "Keygroup")
            continue;
        const auto tracks = tracksOfProgram (program, files, programTracks);
        const auto* instruments = firstChild (*program.element, "Instruments");
        if (instruments == nullptr)
            continue;
        for (const auto& instrument : instruments->children)
        {
            const auto* number = instrument.findAttribute ("number");
            const auto* layers = firstChild (instrument, "Layers");
            if (instrument.name != "Instrument" || number == nullptr || layers == nullptr)
                continue;
            for (const auto& layer : layers->children)
            {
                const auto sampleName = layer.name == "Layer" ? childText (layer, "SampleName") : std::nullopt;
                if (! sampleName || sampleName->empty())
                    continue;
                // Checked before the name is resolved, so an unusable name is also counted once
                // per instrument.
                if (! seenLayers.emplace (program.fileName, *number, *sampleName).second)
                    continue;
                const auto* match = uniqueSampleEntry (input.project, *sampleName);
                if (match == nullptr)
                {
                    ++unusableNames;
                    continue;
                }
                // Without a lookup nothing is known about files: names are still checked, but
                // neither samples nor missing files are listed.
                if (! sampleLookup)
                    continue;
                const auto path = samplePlace (*match, input.folder);
                if (! sampleLookup (path).exists)
                {
                    // Each missing path is listed once over all programs, without a track, time or
                    // slot. A path that an audio clip reported earlier can still appear again.
                    if (missingPaths.insert (path).second)
                        conversion.audio.push_back ({ path, {}, {}, {}, *match });
                    continue;
                }
                // The range does not depend on the track, so it is found once for all of them. The
                // sample is added even when the range is empty.
                const auto [low, high] = keyRange (program, instrument, *number);
                for (const auto& track : tracks)
                {
                    InstrumentSample sample;
                    sample.path = path;
                    sample.external = "true";
                    sample.trackDawId = track;
                    sample.device = program.type == "Drum" ? "mpc_pad" : "mpc_keygroup";
                    sample.part = *number;
                    sample.keyLow = low;
                    sample.keyHigh = high;
                    conversion.instrumentSamples.push_back (std::move (sample));
                }
            }
        }
    }

    // Unreadable programs are reported here alone; addMpcDevices reads the programs again but
    // raises nothing for them.
    if (files.unreadable > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_programm_unlesbar"), std::to_string (files.unreadable) + " Programme", files.unreadable });
    if (unusableNames > 0)
        conversion.findings.push_back ({ tonvik::finding ("mpc_samplename_unlesbar"), std::to_string (unusableNames) + " Samples", unusableNames });
}
} // namespace tonvik::mpc
