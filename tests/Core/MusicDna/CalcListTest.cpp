/*
 * Pins the list of calculations with their versions, and the rules that decide which of them
 * concern a project format. calcsForFormat filters the one shared list without changing its order
 * and, for some formats, appends "tempo-verlauf", which is not in that list; calcConcernsFormat
 * answers the same question for a single calculation. The tests split the names into a restricted
 * set and the rest, and the rest is expected for every format, known or not. A change to the list
 * therefore has to be followed in the size, the pinned positions and, for a format-bound
 * calculation, the restricted set.
 */
#include "Core/MusicDna/CalcList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

using namespace tonvik;

namespace
{
// Calculations that belong to one format family or to the track-level rules.
const std::set<std::string> restricted {
    "sonar-audio-versatz", "ableton-startmarke", "ableton-ungedehnt", "bitwig-schleife", "bitwig-clap-geraete",
    "sonar-audio-stuecke", "spur-pegel", "fl-testfassung", "fl-taktart-nenner", "spur-ausgang",
    "cubase16-panorama", "taktversatz", "sonar-plugin-art", "protools-plugins", "protools-pegel",
    "acid-plugins", "mixcraft-pegel-alt", "reason-plugins", "reason-audio", "logic-panorama",
    "acid-oneshot", "digitalperformer-audio-plugins", "tempo-stufen", "logic-schleifen", "fl-pluginnamen",
};

std::vector<std::string> names (const std::vector<CalcRun>& calcs)
{
    std::vector<std::string> list;
    for (const auto& calc : calcs)
        list.push_back (calc.name);
    return list;
}

bool holds (const std::vector<CalcRun>& calcs, const std::string& name)
{
    return std::any_of (calcs.begin(), calcs.end(), [&] (const CalcRun& c) { return c.name == name; });
}

// Keeps the order of the list in code, since the results are compared element by element. A
// format-bound calculation missing from the restricted set would be expected here for every format
// and fail the comparisons.
std::vector<CalcRun> everyFormatCalcs()
{
    std::vector<CalcRun> list;
    for (const auto& calc : calcsInCode())
        if (restricted.count (calc.name) == 0)
            list.push_back (calc);
    return list;
}
} // namespace

TEST (CalcList, TheListInCode)
{
    const auto& calcs = calcsInCode();
    // An assertion that ends the test, because the fixed indexes below would read past the end of
    // a shorter list.
    ASSERT_EQ (calcs.size(), 80u);
    // Spot checks from front to back: inserting or removing an entry shifts the ones behind it,
    // and a raised version shows up in the pair.
    EXPECT_EQ (calcs.front(), (CalcRun { "notenzahl", 1 }));
    EXPECT_EQ (calcs[2], (CalcRun { "tonart-c", 2 }));
    EXPECT_EQ (calcs[14], (CalcRun { "audio-header", 4 }));
    EXPECT_EQ (calcs[41], (CalcRun { "project-devices", 14 }));
    EXPECT_EQ (calcs[59], (CalcRun { "spur-pegel", 1 }));
    EXPECT_EQ (calcs[63], (CalcRun { "spur-ausgang", 2 }));
    EXPECT_EQ (calcs.back(), (CalcRun { "fl-pluginnamen", 1 }));
    // Repeated calls return a reference to the same object, not an equal copy.
    EXPECT_EQ (&calcsInCode(), &calcs);

    std::set<std::string> distinct;
    for (const auto& calc : calcs)
    {
        // insert reports false when the name is already in the set, so a name listed twice fails
        // here, even with two different versions.
        EXPECT_TRUE (distinct.insert (calc.name).second) << calc.name;
        EXPECT_GE (calc.version, 1) << calc.name;
    }
    EXPECT_FALSE (holds (calcs, "tempo-verlauf"));
    EXPECT_EQ (calcRunText (calcs.front()), "notenzahl@1");
}

TEST (CalcList, FirstUseFromManyThreadsBuildsOneList)
{
    // Sized up front, so each thread writes an element of its own and the vector never
    // reallocates; no lock is needed.
    std::vector<const std::vector<CalcRun>*> seen (8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &calcsInCode(); });
    // Joining comes before any read of the pointers: it makes the writes of the threads visible
    // here.
    for (auto& t : threads)
        t.join();

    for (auto* list : seen)
        EXPECT_EQ (list, seen.front());
}

TEST (CalcList, CalcsForFormat)
{
    const auto reaper = calcsForFormat ("reaper");
    // The expectation is built by filtering the list in code, so it follows that order, with
    // "tempo-verlauf" at version 3 behind everything else.
    std::vector<CalcRun> expectedReaper;
    for (const auto& calc : calcsInCode())
        if (restricted.count (calc.name) == 0 || calc.name == "spur-pegel" || calc.name == "spur-ausgang")
            expectedReaper.push_back (calc);
    expectedReaper.push_back ({ "tempo-verlauf", 3 });
    // The names are compared first, so that a wrong selection or order can be told from a wrong
    // version, which only the next comparison finds.
    EXPECT_EQ (names (reaper), names (expectedReaper));
    EXPECT_EQ (reaper, expectedReaper);

    // Nuendo shares the track levels with Cubase but none of the other three restricted
    // calculations checked for Cubase below.
    const auto nuendo = calcsForFormat ("nuendo");
    EXPECT_TRUE (holds (nuendo, "spur-pegel"));
    for (const char* name : { "spur-ausgang", "cubase16-panorama", "taktversatz", "tempo-verlauf" })
        EXPECT_FALSE (holds (nuendo, name)) << name;

    const auto cubase = calcsForFormat ("cubase");
    for (const char* name : { "spur-pegel", "spur-ausgang", "cubase16-panorama", "taktversatz" })
        EXPECT_TRUE (holds (cubase, name)) << name;

    const auto garageband = calcsForFormat ("garageband");
    for (const char* name : { "logic-panorama", "spur-pegel", "spur-ausgang" })
        EXPECT_TRUE (holds (garageband, name)) << name;
    EXPECT_FALSE (holds (garageband, "tempo-verlauf"));

    // Levels and outputs are separate rules: a format can have the first without the second.
    const auto maschine = calcsForFormat ("maschine");
    EXPECT_TRUE (holds (maschine, "spur-pegel"));
    EXPECT_FALSE (holds (maschine, "spur-ausgang"));

    std::vector<CalcRun> trackerCalcs;
    // Tracker modules get a single restricted calculation, "tempo-stufen", and not even the track
    // levels.
    for (const auto& calc : calcsInCode())
        if (restricted.count (calc.name) == 0 || calc.name == "tempo-stufen")
            trackerCalcs.push_back (calc);
    EXPECT_EQ (calcsForFormat ("tracker"), trackerCalcs) << "the tempo steps of modules are read again";
    // An empty or unknown name is no error and yields the unrestricted calculations. Names are
    // matched by exact case, so "Ableton" counts as unknown and loses even "ableton-startmarke".
    EXPECT_EQ (calcsForFormat (""), everyFormatCalcs());
    EXPECT_EQ (calcsForFormat ("Ableton"), everyFormatCalcs());

    const auto ableton = calcsForFormat ("ableton");
    EXPECT_TRUE (holds (ableton, "ableton-startmarke"));
    EXPECT_EQ (ableton.back(), (CalcRun { "tempo-verlauf", 3 }));
}

TEST (CalcList, WhichFormatsACalculationConcerns)
{
    struct Case
    {
        const char* calc;
        std::vector<const char*> formats;
    };

    // Every restricted calculation, with exactly the formats it concerns among these.
    const std::vector<const char*> probe { "sonar", "ableton", "bitwig", "flstudio", "cubase", "nuendo",
                                           "protools", "acid", "digitalperformer", "mixcraft", "reason",
                                           "logic", "garageband", "reaper", "dawproject", "maschine", "tracker" };
    const Case cases[] = {
        { "sonar-audio-versatz", { "sonar" } },
        { "sonar-audio-stuecke", { "sonar" } },
        { "sonar-plugin-art", { "sonar" } },
        { "ableton-startmarke", { "ableton" } },
        { "ableton-ungedehnt", { "ableton" } },
        { "bitwig-schleife", { "bitwig" } },
        { "bitwig-clap-geraete", { "bitwig" } },
        { "fl-testfassung", { "flstudio" } },
        { "fl-taktart-nenner", { "flstudio" } },
        { "fl-pluginnamen", { "flstudio" } },
        { "cubase16-panorama", { "cubase" } },
        { "taktversatz", { "cubase" } },
        { "protools-plugins", { "protools" } },
        { "protools-pegel", { "protools" } },
        { "acid-plugins", { "acid" } },
        { "acid-oneshot", { "acid" } },
        { "digitalperformer-audio-plugins", { "digitalperformer" } },
        { "tempo-stufen", { "tracker" } },
        { "mixcraft-pegel-alt", { "mixcraft" } },
        { "reason-plugins", { "reason" } },
        { "reason-audio", { "reason" } },
        { "logic-panorama", { "logic", "garageband" } },
        { "logic-schleifen", { "logic", "garageband" } },
        { "tempo-verlauf", { "ableton", "bitwig", "reaper", "dawproject" } },
        { "spur-ausgang", { "ableton", "bitwig", "flstudio", "cubase", "protools", "acid", "logic", "garageband",
                            "reaper", "dawproject" } },
        { "spur-pegel", { "sonar", "ableton", "bitwig", "flstudio", "cubase", "nuendo", "protools", "acid",
                          "mixcraft", "reason", "logic", "garageband", "reaper", "dawproject", "maschine" } },
        { "notenzahl", probe },
    };

    // Runs every case against all 17 probe formats, so a format missing from a row is checked as a
    // refusal. "notenzahl" stands for the unrestricted calculations and must concern all of them.
    for (const auto& c : cases)
        for (const char* format : probe)
        {
            // The comparison goes through std::string because == on two const char pointers would
            // compare addresses, not text.
            const bool expected = std::find_if (c.formats.begin(), c.formats.end(),
                                                [&] (const char* f) { return std::string (f) == format; })
                               != c.formats.end();
            // The answer depends on the name alone: version 99 is passed for every calculation.
            EXPECT_EQ (calcConcernsFormat ({ c.calc, 99 }, format), expected) << c.calc << " for " << format;
        }

    // These formats are outside the probe list above, so the table does not cover them.
    for (const char* format : { "audition", "studioone", "renoise", "tracktion", "mpc" })
    {
        EXPECT_TRUE (trackLevelsRead (format)) << format;
        EXPECT_TRUE (calcConcernsFormat ({ "spur-ausgang", 1 }, format)) << format;
    }
    // The name must match exactly: capitals or a trailing space are enough for a no.
    for (const char* format : { "", "REAPER", "reaper ", "tracker", "c64" })
        EXPECT_FALSE (trackLevelsRead (format)) << '"' << format << '"';
}
