// Any bytes go through the FL Studio event codec of the encoder: a split either fails with one
// of its four reasons or gives events that join back into exactly the input. The same bytes
// then serve as every template of an export of a small plan with notes, samples, audio, tempo
// and signature changes, markers, routing and plugin states, which must give a file or an
// error, never both and never neither.
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
tonvikExport::Plan smallPlan()
{
    using namespace tonvikExport;
    Plan plan;
    plan.complete = true;
    plan.baseTempo = 120;
    plan.numerator = 4;
    plan.denominator = 4;
    plan.tempoAutomated = true;
    plan.signatureAutomated = true;
    tonvik::TempoChange tempo;
    tempo.time = "8";
    tempo.kind = "tempo";
    tempo.tempo = "140";
    tempo.form = "ramp";
    tonvik::TempoChange end = tempo;
    end.time = "16";
    end.tempo = "100";
    end.form = "jump";
    tonvik::TempoChange signature;
    signature.time = "8";
    signature.kind = "signature";
    signature.numerator = 3;
    signature.denominator = 4;
    plan.tempoChanges = { tempo, end, signature };

    Track group;
    group.id = group.name = "Group";
    Track drums;
    drums.id = drums.name = "Drums";
    drums.parent = "Group";
    drums.notes = { { 0, 1, 36, 100, 0, false, 0 }, { 1, 1, 40, 100, 0, false, -1 } };
    drums.midiSections = { { 0, 4, "Beat", "#FF0000", false } };
    drums.instrumentSamples = { { "/k.wav", "fl_sampler", "Kick", 36, 36 } };
    drums.volume = 0.8;
    Track loop;
    loop.id = loop.name = "Loop";
    loop.destination = "bus";
    loop.audioSections = { { 0, 4, 0, 2, "/loop.wav", {}, false, {} } };
    plan.tracks = { group, drums, loop };
    tonvik::Channel bus;
    bus.dawId = "bus";
    bus.name = "Bus";
    plan.channels = { bus };
    plan.markers = { { 4, "Verse" } };

    tonvik::ExportPluginState effect;
    effect.trackKey = "Drums";
    effect.format = "au";
    effect.role = "audioFX";
    const std::string text = "<?xml?><plist><key>type</key><integer>1</integer><key>subtype</key><integer>2</integer>"
                             "<key>manufacturer</key><integer>3</integer></plist>";
    effect.stateBytes.assign (text.begin(), text.end());
    plan.pluginStates = { effect };
    return plan;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes (data, data + size);
    const auto split = tonvikExport::splitFlEvents (bytes);
    if (split.error.empty())
    {
        if (tonvikExport::joinFlEvents (bytes, split.events, bytes[10] | (bytes[11] << 8)) != bytes)
            std::abort();
    }
    else if (split.error != "Invalid FL header" && split.error != "FLdt length does not match file size"
             && split.error != "Invalid FL event length" && split.error != "FL event exceeds FLdt")
        std::abort();

    static const auto plan = smallPlan();
    const auto result = tonvikExport::writeFlProject (plan, { bytes, bytes, bytes, bytes, bytes }, 45000);
    if (result.bytes.empty() == result.error.empty())
        std::abort();
    if (! result.bytes.empty() && ! tonvikExport::splitFlEvents (result.bytes).error.empty())
        std::abort();
    return 0;
}
