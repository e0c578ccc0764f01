// The texts of a large failed import: the user's wording of 100,000 stored reasons of the
// kinds the readers give, and the failure mail of 10,000 failed files cut to its link limit.
#include "ViewModel/ImportErrorText.h"
#include "UI/Import/ImportMail.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

namespace
{
// Repeats the thirteen kinds in turn until the count is reached. Two of three reasons get a space
// at the end; as 13 and 3 share no factor, each kind comes both with and without it. Kind 0, for
// example, is bare at index 0 and has the space at index 13.
std::vector<juce::String> storedReasons (int count)
{
    const char* kinds[] = {
        "Cubase-Datei nicht lesbar: file is cut off at byte 120",
        "ACID-Datei nicht lesbar: Archive byte 77: Blockbaum kaputt",
        "REAPER-Audio: drums.wav",
        "REAPER nicht umwandelbar: no tracks",
        "Sonar audio: z.wav",
        "LUNA database is cut off at 15",
        "Datei nicht lesbar: /home/user/Music/a.als",
        "Unbekannte Endung: a.xyz",
        "Pro Tools file not readable: invalid CPR container ABCD",
        "Audition-Sitzung nicht lesbar: not an Audition session",
        "SID file could not be read: PSID has no songs",
        "Something no rule knows",
        "",
    };
    std::vector<juce::String> reasons;
    reasons.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        reasons.push_back (juce::String (kinds[(size_t) i % std::size (kinds)]) + (i % 3 == 0 ? "" : " "));
    return reasons;
}

void importErrorTexts (benchmark::State& state)
{
    const auto reasons = storedReasons (100000);
    // Read after the reasons are built, so that building them does not count.
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // The lengths are summed and handed to DoNotOptimize so that the compiler cannot drop the
        // calls whose results nobody else reads.
        size_t length = 0;
        for (const auto& reason : reasons)
            length += (size_t) importErrorText (reason).length();
        benchmark::DoNotOptimize (length);
    }
    tonvik::bench::reportFigure ("wording of 100,000 stored reasons", tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
BENCHMARK (importErrorTexts)->Unit (benchmark::kMillisecond);

void failureMail (benchmark::State& state)
{
    ImportRunView run;
    run.title = "Music";
    run.state = ImportRunState::done;
    for (int i = 0; i < 10000; ++i)
    {
        ImportFileView file;
        // The files are spread over 97 album folders, and the running number keeps each name
        // unique.
        file.name = "/home/user/Music/Album " + juce::String (i % 97) + "/Song " + juce::String (i) + ".als";
        file.state = ImportFileState::failed;
        // Only the stored reason is set; the worded text of the file stays empty.
        file.rawText = "Datei nicht lesbar: Song " + juce::String (i) + ".als";
        run.files.push_back (file);
    }
    // Copies the run with all its files once, before the clock starts; the loop then reads the
    // same list in each pass.
    const std::vector<ImportRunView> runs { run };
    const auto started = tonvik::bench::nowMs();
    // The last argument is the folder that every file name above begins with.
    for (auto _ : state)
        benchmark::DoNotOptimize (ImportMail::build (runs, "1.0.0 (abcdef12, 2026-01-01)", "Linux", "en", "/home/user"));
    tonvik::bench::reportFigure ("failure mail of 10,000 files", tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
BENCHMARK (failureMail)->Unit (benchmark::kMillisecond);
} // namespace
