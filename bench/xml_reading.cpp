// XML text to XmlNode tree, against a bare parse of the same bytes by the parser underneath.
// The two share one run so that their times can be compared directly.
#include "Core/Data/XmlReader.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <string>

namespace
{
/** A project-shaped document of a few megabytes: tracks with clips full of notes. */
const std::string& projectText()
{
    // The lambda runs on the first call only, and later calls return the same string. Both
    // benchmarks fetch it before they start their clock, so building the text is never part of a
    // measured time.
    static const std::string text = []
    {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project version=\"1.0\">\n"
                        "  <Application name=\"Bench\" version=\"1.0\"/>\n"
                        "  <Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>\n"
                        "  <Structure>\n";

        // The ids t0 to t31 return as the track attribute of the inner Lanes below. The escaped
        // ampersand in each name gives the parser an entity to decode.
        for (int track = 0; track < 32; ++track)
            t += "    <Track contentType=\"notes\" id=\"t" + std::to_string (track) + "\" name=\"Track &amp; "
               + std::to_string (track) + "\"><Channel id=\"c" + std::to_string (track) + "\" volume=\"0.8\" pan=\"0.5\"/></Track>\n";

        t += "  </Structure>\n  <Arrangement id=\"a\">\n    <Lanes timeUnit=\"beats\">\n";

        for (int track = 0; track < 32; ++track)
        {
            t += "      <Lanes track=\"t" + std::to_string (track) + "\">\n        <Clips>\n";

            for (int clip = 0; clip < 40; ++clip)
            {
                t += "          <Clip time=\"" + std::to_string (clip * 4) + "\" duration=\"4\" name=\"Clip "
                   + std::to_string (clip) + "\">\n            <Notes>\n";

                // Notes make up nearly all of the text: 32 tracks x 40 clips x 24 notes is 30720
                // elements of about 95 bytes, roughly 2.9 MB. Keys run from 36 to 59.
                for (int note = 0; note < 24; ++note)
                    t += "              <Note time=\"" + std::to_string (note) + ".25\" duration=\"0.5\" channel=\"0\" key=\""
                       + std::to_string (36 + note) + "\" vel=\"0.787402\" rel=\"0.5\"/>\n";

                t += "            </Notes>\n          </Clip>\n";
            }

            t += "        </Clips>\n      </Lanes>\n";
        }

        t += "    </Lanes>\n  </Arrangement>\n  <!-- written for the benchmark -->\n</Project>\n";
        return t;
    }();

    return text;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void bareParse (benchmark::State& state)
{
    const auto& text = projectText();
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        // Declared inside the loop, so that allocating and freeing the tree counts towards each
        // iteration.
        pugi::xml_document document;
        // load_buffer parses a private copy and leaves the shared text unchanged for the next
        // iteration; the in-place variant would overwrite it. parse_full also keeps the
        // declaration and the closing comment as nodes.
        auto parsed = document.load_buffer (text.data(), text.size(), pugi::parse_full, pugi::encoding_utf8);
        benchmark::DoNotOptimize (parsed);
    }

    // The mean seconds per iteration, kept under the name that readIntoTree looks up.
    tonvik::bench::remember ("bare parse", secondsSince (started) / (double) state.iterations());
    state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) text.size());
}

void readIntoTree (benchmark::State& state)
{
    const auto& text = projectText();
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        auto result = tonvik::readXml (bytes, text.size());

        if (! result.root)
            state.SkipWithError ("the benchmark document was refused");

        benchmark::DoNotOptimize (result);
    }

    // Without a remembered bare time, for example when a filter leaves bareParse out, no ratio is
    // reported. Otherwise 12 ms here against 10 ms bare gives 1.2x, within the limit of 1.5x.
    if (const auto bare = tonvik::bench::recalled ("bare parse"))
        tonvik::bench::reportAtMost ("text to tree", secondsSince (started) / (double) state.iterations() / *bare, 1.5, "x",
                                     "bare pugixml");
    state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) text.size());
}
} // namespace

// Benchmarks run in the order they are registered, so bareParse must stay first for its time to be
// there when readIntoTree asks for it.
BENCHMARK (bareParse)->Unit (benchmark::kMillisecond);
BENCHMARK (readIntoTree)->Unit (benchmark::kMillisecond);
