// What an export pays to carry the plugin settings of its source: loadExportPluginSources on a
// DAWproject of 200 tracks with 400 plugin states (an instrument and an effect each, 4 KiB of
// settings apiece), against its floor, the same file read, hashed with SHA-256 and given to the
// DAWproject state reader directly. Goal: the sources take at most 1.5 times the floor.
#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Bytes/Sha256.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <stdexcept>

namespace
{
// Two devices per track make the 400 states: plugin numbers run from 0 to 399 as t * 2 + d, so
// track 199 holds 398 and 399.
constexpr int tracks = 200;

// Gives 32 hex digits, the first eight unique to the plugin. The added 0x10000000 keeps that part
// at eight digits, since toHexString writes no leading zeros: plugin 399 (0x18F) gives 1000018F.
juce::String classIdOf (int plugin)
{
    return juce::String::toHexString (0x10000000 + plugin).toUpperCase() + "0123456789ABCDEF01234567";
}

/** The project, written once into a temporary folder, and its stored record. */
struct Source
{
    Source()
    {
        juce::String xml = R"(<?xml version="1.0" encoding="UTF-8"?><Project version="1.0"><Application name="Bench" version="1"/><Structure>)";
        juce::ZipFile::Builder zip;
        std::vector<juce::MemoryBlock> presets;
        // Room for all the blocks up front, so that emplace_back never moves a block a zip entry
        // already reads from.
        presets.reserve (tracks * 2);
        for (int t = 0; t < tracks; ++t)
        {
            xml << "<Track id=\"t" << t << "\" name=\"Track " << t << "\" contentType=\"notes\"><Channel id=\"c" << t << "\"><Devices>";
            for (int d = 0; d < 2; ++d)
            {
                const int plugin = t * 2 + d;
                const juce::String path = "plugins/" + juce::String (plugin) + ".vstpreset";
                xml << "<Vst3Plugin deviceID=\"" << classIdOf (plugin) << "\" deviceName=\"Plugin " << plugin << "\" deviceRole=\""
                    << (d == 0 ? "instrument" : "audioFX") << "\"><State path=\"" << path << "\"/></Vst3Plugin>";

                tonvik::VstPreset preset;
                preset.classId = classIdOf (plugin).toStdString();
                // The fill byte wraps at 256, so plugins 0 and 256 carry equal settings and differ
                // only in class ID and path.
                preset.component.assign (4096, static_cast<std::uint8_t> (plugin));
                std::vector<std::uint8_t> file;
                if (! tonvik::writeVstPreset (preset, file))
                    throw std::runtime_error ("preset not written");
                presets.emplace_back (file.data(), file.size());
                // The builder owns the stream, but the stream only points at the block (false: no
                // copy), so presets must live until writeToStream has run.
                zip.addEntry (new juce::MemoryInputStream (presets.back(), false), 6, path, juce::Time::getCurrentTime());
            }
            xml << "</Devices></Channel></Track>";
        }
        xml << "</Structure></Project>";
        const auto text = xml.toStdString();
        zip.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 6, "project.xml", juce::Time::getCurrentTime());

        juce::MemoryOutputStream out;
        zip.writeToStream (out, nullptr);
        if (! file.getFile().replaceWithData (out.getData(), out.getDataSize()))
            throw std::runtime_error ("project not written");

        project.path = file.getFile().getFullPathName().toStdString();
        project.sourceFormat = "dawproject";
        // Hashed from the bytes just written, so the stored checksum matches the file on disk.
        project.sourceChecksum = tonvik::sha256Hex (static_cast<const std::uint8_t*> (out.getData()), out.getDataSize());
        project.storedDeviceCount = tracks * 2;

        tonvikExport::Plan plan;
        // One untimed load proves that all 400 states arrive, so the benchmark can't time a load
        // that gives up early.
        if (! tonvik::loadExportPluginSources (project, plan) || plan.pluginStates.size() != tracks * 2)
            throw std::runtime_error ("the project gave no 400 states");
    }

    juce::TemporaryFile file { ".dawproject" };
    tonvik::Project project;
};

// Both benchmarks share this one project. A throw in the constructor leaves the static unmade, and
// the next call tries again.
const Source& source()
{
    static const Source made;
    return made;
}

void hashAndReadStates (benchmark::State& state)
{
    const auto& project = source().project;
    for (auto _ : state)
    {
        // A new block each round: loadFileAsData appends to what the block already holds.
        juce::MemoryBlock bytes;
        source().file.getFile().loadFileAsData (bytes);
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        // Handing the result to DoNotOptimize keeps the compiler from dropping the hash as unused.
        benchmark::DoNotOptimize (tonvik::sha256Hex (data, bytes.getSize()) == project.sourceChecksum);
        auto states = tonvik::readDawProjectPluginStates (data, bytes.getSize());
        benchmark::DoNotOptimize (states);
    }
}

void loadExportPluginSources (benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new plan each round, so no round starts with the states of the one before.
        tonvikExport::Plan plan;
        benchmark::DoNotOptimize (tonvik::loadExportPluginSources (source().project, plan));
        benchmark::DoNotOptimize (plan);
    }
}
} // namespace

// Registered first, so in the default order the project is built here, ahead of the timed loop,
// and the benchmark below finds it made.
BENCHMARK (hashAndReadStates)->Unit (benchmark::kMillisecond)->MinTime (1.0);
// The ratio isn't computed here: divide this time by the one above. A floor of 2 ms allows 3 ms.
BENCHMARK (loadExportPluginSources)->Unit (benchmark::kMillisecond)->MinTime (1.0);
