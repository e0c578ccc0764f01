/*
 * Exercises the probe that makes table preview pictures in the background, and the picture's
 * conversion between a fraction of its length and seconds. Work is keyed by a generation and a
 * name: submit queues it, hasOpen tells whether any is pending, resultFor hands out what is
 * finished, and reload moves on to a new generation. Tests that need results therefore wait
 * between submit and resultFor. The database tests build a library with a script and read project
 * ids from it.
 */
#include "ViewModel/PreviewPictureProbe.h"

#include "Support/LogCapture.h"
#include "Support/TestSupport.h"
#include "Support/ViewLibrary.h"
#include "ViewModel/StoredProjectId.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;

namespace
{
// Leaves the tempo map unset, so conversions fall back on the tempo text until a test assigns a
// map.
PreviewPictureProbe::Picture pictureOf (std::int64_t lengthTicks, const char* tempo)
{
    auto view = std::make_shared<MiniArrangementView>();
    view->lengthTicks = lengthTicks;
    PreviewPictureProbe::Picture picture;
    picture.view = view;
    picture.tempoText = tempo;
    return picture;
}

// Polls every 5 ms for about 20 seconds and then gives up, so a probe that never finishes fails
// the test instead of hanging it.
bool waitUntilDone (const PreviewPictureProbe& probe, int generation)
{
    for (int waited = 0; waited < 20000; waited += 5)
    {
        if (! probe.hasOpen (generation))
            return true;
        juce::Thread::sleep (5);
    }
    return false;
}
} // namespace

TEST (PreviewPictureProbe, PositionsConvertWithTheProjectsTempo)
{
    // 7680 ticks are 8 beats: half of them take 2 seconds at 120 BPM.
    auto picture = pictureOf (7680, "120");
    EXPECT_DOUBLE_EQ (picture.secondsAtFraction (0.5), 2.0);
    EXPECT_DOUBLE_EQ (picture.fractionAtSeconds (2.0).value_or (-1), 0.5);
    // Fractions are not clamped to the picture: 6 seconds at 120 BPM are 12 beats, and 12 of 8
    // beats give 1.5.
    EXPECT_DOUBLE_EQ (picture.fractionAtSeconds (6.0).value_or (-1), 1.5);

    // A tempo map wins over the base tempo.
    picture.tempoMap = tonvik::TempoMap (60.0, {});
    // The base tempo text still says 120, but at the map's 60 BPM the same 4 beats last 4 seconds.
    EXPECT_DOUBLE_EQ (picture.secondsAtFraction (0.5), 4.0);
    EXPECT_DOUBLE_EQ (picture.fractionAtSeconds (4.0).value_or (-1), 0.5);

    // No length, a tempo that is no number and no view at all are each enough to refuse. The
    // refusal is NaN in one direction and an empty optional in the other, so callers must test for
    // both.
    for (const auto& refused : { pictureOf (0, "120"), pictureOf (7680, "fast"), PreviewPictureProbe::Picture() })
    {
        EXPECT_TRUE (std::isnan (refused.secondsAtFraction (0.5)));
        EXPECT_FALSE (refused.fractionAtSeconds (1.0).has_value());
    }
}

TEST (PreviewPictureProbe, PicturesOfStoredProjects)
{
    const auto library = makeViewLibrary (TONVIK_SCAN, TONVIK_VIEW_LIBRARY_SCRIPT);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;
    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto idOf = [&] (const char* name) { return projectIdOf (database, library.uids.at (name)); };

    // Declared before the probe and so destroyed after it, which keeps the capture in place for as
    // long as the probe exists.
    LogCapture log;
    PreviewPictureProbe probe;
    EXPECT_TRUE (probe.submit (0, "none", library.database, idOf ("NoTempo/NoTempo")));
    EXPECT_TRUE (probe.submit (0, "dub", library.database, idOf ("Dub/Dub Techno 2")));
    EXPECT_TRUE (probe.submit (0, "final", library.database, idOf ("Dub/Dub Techno final")));
    EXPECT_TRUE (probe.submit (0, "bad", library.database.getSiblingFile ("absent.db"), 1));
    // A name already submitted in this generation is refused, so a row that asks repeatedly does
    // not queue the same picture twice.
    EXPECT_FALSE (probe.submit (0, "dub", library.database, idOf ("Dub/Dub Techno 2")));
    // Generation 1 is refused because the probe is still at 0; only reload moves it on.
    EXPECT_FALSE (probe.submit (1, "other", library.database, 1));
    ASSERT_TRUE (waitUntilDone (probe, 0));

    // No stored tempo: played at 120 without a map.
    const auto none = probe.resultFor (0, "none");
    ASSERT_TRUE (none.has_value());
    ASSERT_NE (none->view, nullptr);
    EXPECT_EQ (none->tempoText, "120");
    EXPECT_FALSE (none->tempoMap.valid());
    EXPECT_GT (none->view->lengthTicks, 0);

    // A tempo course of the current calculation gives the map; one whose course is not known
    // plays at its base tempo.
    const auto final = probe.resultFor (0, "final");
    ASSERT_TRUE (final.has_value());
    EXPECT_EQ (final->tempoText, "120");
    EXPECT_TRUE (final->tempoMap.valid());
    EXPECT_EQ (final->view->bars.size(), 6u);
    const auto dub = probe.resultFor (0, "dub");
    ASSERT_TRUE (dub.has_value());
    EXPECT_EQ (dub->tempoText, "124");
    EXPECT_FALSE (dub->tempoMap.valid());

    // An unreadable project is answered with an empty picture, and not asked again.
    const auto bad = probe.resultFor (0, "bad");
    ASSERT_TRUE (bad.has_value());
    EXPECT_EQ (bad->view, nullptr);
    EXPECT_TRUE (bad->tempoText.isEmpty());
    EXPECT_EQ (log.count ("Table preview | picture not loaded | "), 1);
    // The refusal goes by the name and not by the file: this call passes the database that can be
    // read and is still turned down.
    EXPECT_FALSE (probe.submit (0, "bad", library.database, 1));

    // A new generation forgets them and asks again.
    probe.reload (1);
    EXPECT_FALSE (probe.resultFor (0, "none").has_value());
    // Requests that still carry the old generation are refused after the reload, even for a name
    // the new generation has not seen.
    EXPECT_FALSE (probe.submit (0, "none", library.database, idOf ("NoTempo/NoTempo")));
    EXPECT_TRUE (probe.submit (1, "none", library.database, idOf ("NoTempo/NoTempo")));
    ASSERT_TRUE (waitUntilDone (probe, 1));
    EXPECT_TRUE (probe.resultFor (1, "none").has_value());
}

// Closing the window stops the picture being made, wherever it has got to: a stopped picture
// is no picture, not an empty one that would stand for an unreadable project, and a stopped
// probe takes no more work.
TEST (PreviewPictureProbe, AStoppedPictureIsNeitherKeptNorTakenForAnUnreadableProject)
{
    const auto library = makeViewLibrary (TONVIK_SCAN, TONVIK_VIEW_LIBRARY_SCRIPT);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;
    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto id = projectIdOf (database, library.uids.at ("Dub/Dub Techno final"));

    LogCapture log;
    // This callback counts how often makePicture asks whether to stop and never says yes, because
    // the counter does not go below zero. The count then gives the loop below each point at which
    // a stop can happen.
    std::int64_t checks = 0;
    const auto whole = PreviewPictureProbe::makePicture (library.database, id, [&checks] { return ++checks < 0; });
    ASSERT_TRUE (whole.has_value());
    ASSERT_NE (whole->view, nullptr);
    const auto asked = checks;
    for (std::int64_t stopAt = 1; stopAt <= asked; ++stopAt)
    {
        std::int64_t seen = 0;
        // Using >= keeps the answer at yes once the stop point is reached, like a real stop that
        // is not taken back. Even a stop at the last check must give no picture.
        EXPECT_FALSE (PreviewPictureProbe::makePicture (library.database, id, [&seen, stopAt] { return ++seen >= stopAt; }))
            << "stopped at check " << stopAt << " of " << asked;
    }
    EXPECT_EQ (log.count ("Table preview | picture not loaded | "), 0);

    PreviewPictureProbe probe;
    EXPECT_TRUE (probe.submit (0, "final", library.database, id));
    // There is deliberately no wait after submit: the stop may find the picture queued, half made
    // or finished, and the expectations below hold in each case.
    probe.stop();
    EXPECT_FALSE (probe.hasOpen (0));
    EXPECT_FALSE (probe.resultFor (0, "final").has_value());
    EXPECT_FALSE (probe.submit (0, "other", library.database, id));
    probe.reload (1);
    EXPECT_FALSE (probe.submit (1, "final", library.database, id)) << "a new generation does not start it again";
}
