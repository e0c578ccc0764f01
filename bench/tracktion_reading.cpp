// Reading a generated Tracktion edit of 100 tracks and 2,000 MIDI clips with 100,000 notes (20
// clips of 50 notes per track, a volume plugin and a hosted instrument on each) as a scan does,
// once as XML and once as a binary value tree, against the floor of any reader of it: a bare
// pugixml parse of the XML text. Goal: each read at most 3 times that parse. Each runs 20
// times; the time is per read. Stages show where the time goes.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/NumberText.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The three counts multiply to 100 * 20 * 50 = 100,000 notes. The report names in
// readAnyProjectFile state that total as fixed text, so a change to any factor has to be made
// there too.
constexpr int trackCount = 100, clipsPerTrack = 20, notesPerClip = 50, reads = 20;

// Nothing but the loop counters feeds the text, so every run parses the same bytes and times stay
// comparable between runs.
std::string generatedEdit()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EDIT appVersion=\"Waveform 12.1.8\" projectID=\"12345/1\">\n"
                       "  <TEMPOSEQUENCE>\n    <TEMPO startBeat=\"0.0\" bpm=\"120.0\" curve=\"1.0\"/>\n"
                       "    <TIMESIG numerator=\"4\" denominator=\"4\" startBeat=\"0.0\"/>\n  </TEMPOSEQUENCE>\n";
    for (int t = 0; t < trackCount; ++t)
    {
        text += "  <TRACK name=\"Track " + std::to_string (t) + "\" colour=\"ff4488cc\" mute=\"0\" solo=\"0\">\n";
        for (int c = 0; c < clipsPerTrack; ++c)
        {
            // Clips lie end to end: clip c starts at c * 2 and is 2.0 long, so clip 3 covers 6 to
            // 8 and no two clips of a track overlap.
            text += "    <MIDICLIP name=\"Clip " + std::to_string (c) + "\" start=\"" + std::to_string (c * 2) + ".0\" length=\"2.0\" offset=\"0.0\""
                    " colour=\"ff00ff00\" mpeMode=\"0\">\n      <MIDISEQUENCE ver=\"1\" channelNumber=\"1\">\n";
            // Pitches stay within 36 to 83: track 99, clip 19, note 49 gives 36 + 167 % 48 = 59.
            // Velocities run from 40 to 89, and positions from 0 to 49 * 0.08 = 3.92.
            for (int n = 0; n < notesPerClip; ++n)
                text += "        <NOTE p=\"" + std::to_string (36 + (t + c + n) % 48) + "\" b=\"" + tonvik::numberAttributeText (n * 0.08)
                      + "\" l=\"0.0625\" v=\"" + std::to_string (40 + n) + "\" c=\"0\"/>\n";
            text += "      </MIDISEQUENCE>\n    </MIDICLIP>\n";
        }
        text += "    <PLUGIN type=\"vst\" name=\"Synth\" filename=\"/Library/Audio/Plug-Ins/VST3/Synth.vst3\" manufacturer=\"Maker\""
                " uid=\"41424344\" enabled=\"1\" base64:state=\"AAAA\"/>\n"
                "    <PLUGIN type=\"volume\" volume=\"0.7408182206817179\" pan=\"0.0\" enabled=\"1\"/>\n"
                "    <PLUGIN type=\"level\" enabled=\"1\"/>\n  </TRACK>\n";
    }
    return text + "  <MASTERVOLUME>\n    <PLUGIN type=\"volume\" volume=\"0.7408182206817179\"/>\n  </MASTERVOLUME>\n</EDIT>\n";
}

// The binary form as the host writes it: numbers as doubles or integers, the rest as texts.
void appendCount (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // A count is one byte saying how many bytes follow, then those bytes, lowest first. 300
    // (0x012C) becomes 02 2C 01. Zero never enters the loop and becomes the single byte 00.
    std::vector<std::uint8_t> magnitude;
    for (; value != 0; value >>= 8)
        magnitude.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (magnitude.size()));
    out.insert (out.end(), magnitude.begin(), magnitude.end());
}

// The closing zero byte is the only mark of where the text ends, so a text holding a zero byte
// itself could not be told from a shorter one.
void appendName (std::vector<std::uint8_t>& out, const std::string& name)
{
    out.insert (out.end(), name.begin(), name.end());
    out.push_back (0);
}

// Writes a node depth first: name, attribute count, attributes, child count, children. There is no
// end marker, so both counts must match exactly what follows them. A node with neither attributes
// nor children is its name and two 00 bytes.
void appendNode (std::vector<std::uint8_t>& out, const tonvik::XmlNode& node)
{
    appendName (out, node.name);
    appendCount (out, static_cast<std::uint32_t> (node.attributes.size()));
    for (const auto& [name, value] : node.attributes)
    {
        appendName (out, name);
        // Integers are tried before doubles because a text such as "120" can be read as either.
        // The range check keeps the four-byte form lossless; a larger whole number moves on to the
        // next branch.
        if (const auto integer = tonvik::readStrictInteger (value); integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
        {
            // The size counts the type byte as well as the value: 1 + 4 here, 1 + 8 for a double.
            appendCount (out, 5);
            out.push_back (1);
            // Going through an unsigned value makes the shifts plain for negative numbers too. The
            // lowest byte comes first: 120 is written 78 00 00 00, and -1 as four FF bytes.
            for (int i = 0; i < 4; ++i)
                out.push_back (static_cast<std::uint8_t> (static_cast<std::uint32_t> (*integer) >> (8 * i)));
        }
        else if (const auto number = tonvik::readFiniteDouble (value))
        {
            appendCount (out, 9);
            out.push_back (4);
            // Shifting the bit pattern, instead of copying memory, gives the same byte order on
            // any host: 2.0 is seven 00 bytes and then 40.
            const auto bits = std::bit_cast<std::uint64_t> (*number);
            for (int i = 0; i < 8; ++i)
                out.push_back (static_cast<std::uint8_t> (bits >> (8 * i)));
        }
        else
        {
            // The 2 covers the type byte and the zero that appendName puts after the text, so
            // "Synth" is announced as 7 bytes.
            appendCount (out, static_cast<std::uint32_t> (value.size() + 2));
            out.push_back (5);
            appendName (out, value);
        }
    }
    appendCount (out, static_cast<std::uint32_t> (node.children.size()));
    for (const auto& child : node.children)
        appendNode (out, child);
}

/** The edit's text, its binary form and the two files they are read from, made once. */
struct Generated
{
    Generated()
    {
        // The binary form is encoded from the tree parsed out of the text, so both files hold the
        // same edit and their times can be compared.
        const auto tree = tonvik::readTracktionTree (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
        appendNode (binary, *tree.root);
        // createTempFile only picks an unused name; the next call makes it a folder.
        folder = juce::File::createTempFile ("tracktion-bench");
        folder.createDirectory();
        xmlFile = folder.getChildFile ("Xml.tracktionedit");
        xmlFile.replaceWithData (text.data(), text.size());
        binaryFile = folder.getChildFile ("Binary.tracktionedit");
        binaryFile.replaceWithData (binary.data(), binary.size());
    }

    // Runs when the static in generated() is destroyed at normal program exit, so the files
    // outlive every benchmark.
    ~Generated() { folder.deleteRecursively(); }

    // Filled by its initialiser before the constructor body runs, which relies on it.
    std::string text = generatedEdit();
    std::vector<std::uint8_t> binary;
    juce::File folder, xmlFile, binaryFile;
};

const Generated& generated()
{
    // Built on the first call and shared afterwards. The benchmarks call this before starting
    // their clocks, so generating the edit is not timed.
    static const Generated edit;
    return edit;
}

void bareXmlParse (benchmark::State& state)
{
    const auto& text = generated().text;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // A new document each pass, so the floor includes building the tree and freeing it again.
        pugi::xml_document document;
        benchmark::DoNotOptimize (document.load_buffer (text.data(), text.size(), pugi::parse_full, pugi::encoding_utf8));
    }
    // readAnyProjectFile divides by this figure, so this benchmark has to run first.
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * text.size()));
}

void readAnyProjectFile (benchmark::State& state)
{
    const SampleChoiceTable noChoices;
    const auto& file = state.range (0) == 0 ? generated().xmlFile : generated().binaryFile;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    // Without a stored floor, as when a filter leaves bareXmlParse out, no ratio is reported. With
    // a floor of 10 ms, a read of 25 ms gives 2.5, within the 3.0 allowed.
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost (state.range (0) == 0 ? "Tracktion edit of 100,000 notes, XML" : "Tracktion edit of 100,000 notes, binary value tree",
                                     tonvik::bench::msPerIteration (started, state.iterations()) / *floor, 3.0, "x", "bare pugixml");
    state.SetLabel (state.range (0) == 0 ? "XML" : "binary value tree");
}

void stage (benchmark::State& state)
{
    const auto& text = generated().text;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.data());
    // Each stage's input is prepared here, before the clock starts, so a case times its own step
    // and not the ones before it.
    const auto read = tonvik::readTracktionEdit (bytes, text.size());
    const auto conversion = tonvik::convertTracktion (*read.edit);
    const auto checked = tonvik::readDawProject (*conversion.project);
    const auto& binary = generated().binary;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readTracktionTree (bytes, text.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::readTracktionTree (binary.data(), binary.size())); break;
            case 2: benchmark::DoNotOptimize (tonvik::readTracktionEdit (bytes, text.size())); break;
            case 3: benchmark::DoNotOptimize (tonvik::convertTracktion (*read.edit)); break;
            case 4: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            case 6: benchmark::DoNotOptimize (tonvik::readTracktionEdit (binary.data(), binary.size())); break;
            // Within the registered range of 0 to 6, only 5 arrives here.
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Indexed by the same number as the switch, so a new stage needs its case, its label at that
    // position and a wider DenseRange below.
    static constexpr const char* labels[] { "XML tree", "binary tree", "edit (XML)", "conversion", "check", "model", "edit (binary)" };
    state.SetLabel (labels[state.range (0)]);
    tonvik::bench::reportFigure (std::string ("stage: ") + labels[state.range (0)], tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

// Benchmarks run in the order they are registered, which is what puts the floor before the reads
// that need it.
BENCHMARK (bareXmlParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->DenseRange (0, 1)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 6)->Iterations (reads);
