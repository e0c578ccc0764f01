// Looped regions and the notes Logic and GarageBand keep just before a region, in bundles that
// others saved, read and played as a scan reads them.
#include "LogicBundleReads.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
namespace bundle = tonvik::test::logicbundle;

/** The clip of that name at that time, and its analysis. */
struct Found
{
    const tonvik::Clip* clip = nullptr;
    const tonvik::ClipAnalysis* analysis = nullptr;
};

Found clipAt (const tonvik::Project& project, const std::string& name, const std::string& time)
{
    for (std::size_t i = 0; i < project.clips.size(); ++i)
        if (project.clips[i].name == name && project.clips[i].time == time)
            return { &project.clips[i], &project.clipAnalyses[i] };
    ADD_FAILURE() << "no clip " << name << " at " << time;
    return {};
}

std::size_t sounding (const Found& found)
{
    EXPECT_TRUE (found.analysis->usedNotes.known) << found.analysis->usedNotes.reason;
    return found.analysis->usedNotes.value.size();
}
} // namespace

TEST (LogicRealBundleLoops, LoopedRegionsPlayTheirContentForTheirLoopLength)
{
    TONVIK_REQUIRE_FIXTURES (shared, "logic-bundles");
    const struct
    {
        const char* set;
        const char* folder;
        const char* clip;
        const char* time;
        const char* duration;
        const char* loopStart;
        const char* loopEnd;
        std::size_t sounding;
    } cases[] = {
        // Three bars looped to four: the second pass plays the first bar again.
        { "logic-bundles", "cyborgcassowary-Vertigo on 4th Street.band", "Space Mandolin", "32", "16", "0", "12", 40 },
        { "logic-bundles", "cyborgcassowary-Vertigo on 4th Street.band", "Space Mandolin", "80", "16", "0", "12", 40 },
        // Four bars of three notes, eight times.
        { "logic-bundles", "kydlo-jeff68horns.logicx", "Driven Wurlie", "0", "128", "0", "16", 24 },
        // Drummer's chorus begins 5 ticks ahead of its bar; its loop is the region's own.
        { "logic-bundles", "cyborgcassowary-Endless Loop.band", "Chorus", "127.99479166666667", "124.00520833333333", "0.005208333333333333",
          "63.005208333333336", 432 },
        { "logic-bundles-more", "cyborgcassowary-Safety from the Cut-throats.band", "Chorus", "127.99479166666667", "124.00520833333333",
          "0.005208333333333333", "63.005208333333336", 432 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.folder) + ": " + c.clip + " at " + c.time);
        const auto set = tonvik::test::sharedFixtures (c.set);
        if (set.empty())
            continue;
        const auto read = bundle::read (set / c.folder);
        ASSERT_EQ (read.error, "");
        const auto found = clipAt (read.project, c.clip, c.time);
        ASSERT_NE (found.clip, nullptr);
        EXPECT_EQ (found.clip->duration, c.duration);
        EXPECT_EQ (found.clip->loopStart, c.loopStart);
        EXPECT_EQ (found.clip->loopEnd, c.loopEnd);
        EXPECT_EQ (sounding (found), c.sounding);
        EXPECT_EQ (found.analysis->usedTicks.value, std::lround (std::stod (c.duration) * 960)) << "it sounds for its whole length";
    }
}

TEST (LogicRealBundleLoops, NotesJustBeforeTheirRegionSoundAtTheirTime)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    const struct
    {
        const char* set;
        const char* folder;
        const char* clip;
        const char* time;
    } cases[] = {
        // Drummer's first hits of a verse, 5 ticks ahead of bar 5.
        { "logic-bundles", "cyborgcassowary-Endless Loop.band", "Verse", "15.994791666666666" },
        { "logic-bundles", "cyborgcassowary-trifonic.band", "Chorus", "63.99583333333333" },
        { "logic-bundles-more", "logicers-sekaowa.logicx", "Drummer", "103.99791666666667" },
        // At the project's start the note comes at 0, 6 ticks late.
        { "logic-bundles", "kydlo-jeff68horns.logicx", "Sugar Hill", "0" },
        { "logic-bundles", "cyborgcassowary-Laura - Bats for Lashes.band", "Steinway Grand Piano", "0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.folder) + ": " + c.clip);
        const auto set = tonvik::test::sharedFixtures (c.set);
        if (set.empty())
            continue;
        const auto read = bundle::read (set / c.folder);
        ASSERT_EQ (read.error, "");
        EXPECT_EQ (read.project.importFindings.find ("note_ohne_pflichtangabe"), std::string::npos) << read.project.importFindings;
        const auto found = clipAt (read.project, c.clip, c.time);
        ASSERT_NE (found.clip, nullptr);
        ASSERT_GT (sounding (found), 0u);
        EXPECT_EQ (found.analysis->usedNotes.value[0].time, 0) << "the downbeat sounds where the clip begins";
    }

    // The older GarageBand songs keep them too.
    for (const char* older : { "nikolawannabe-Epic Adventure.band", "nikolawannabe-Romance is a Sideline.band" })
    {
        const auto read = bundle::read (folder / older);
        ASSERT_EQ (read.error, "");
        EXPECT_EQ (read.project.importFindings.find ("note_ohne_pflichtangabe"), std::string::npos) << older << ": " << read.project.importFindings;
    }
}

TEST (LogicRealBundleLoops, OlderGarageBandSongsLoopTheirRegionsAndSayWhichFoldersPlayOnce)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    // A drum bar looped through a sixty-beat song; two looped folders of takes play their take once.
    const auto epic = bundle::read (folder / "nikolawannabe-Epic Adventure.band");
    ASSERT_EQ (epic.error, "");
    const auto kit = clipAt (epic.project, "Hip Hop Kit", "0");
    ASSERT_NE (kit.clip, nullptr);
    EXPECT_EQ (kit.clip->duration, "60");
    EXPECT_EQ (kit.clip->loopEnd, "4");
    EXPECT_EQ (kit.analysis->usedTicks.value, 57600);
    EXPECT_NE (epic.project.importFindings.find ("\"logic_schleife_nicht_uebernommen\",\"detail\":\"2 Regionen\""), std::string::npos)
        << epic.project.importFindings;

    const auto romance = bundle::read (folder / "nikolawannabe-Romance is a Sideline.band");
    ASSERT_EQ (romance.error, "");
    const auto pop = clipAt (romance.project, "Pop Kit", "0");
    ASSERT_NE (pop.clip, nullptr);
    EXPECT_EQ (pop.clip->duration, "32");
    EXPECT_EQ (sounding (pop), 4u * 8);
}
