/*
 * Drives one TablePreview through toggle, prepare, start and takeRunning, and checks the key it
 * holds, the state of its playback and its generation number. A key is claimed by toggle or
 * prepare; start then works for the claimed key alone, and a stop by toggle or a take-over clears
 * the key and raises the generation. The fixture opens the settings and the audio setup before a
 * test body runs. Tests pump messages until State::Playing is reached before they read a position.
 */
#include "Audio/AudioTestSupport.h"
#include "Audio/FakeMidiPorts.h"
#include "Audio/PlaybackRequests.h"
#include "Audio/TestSoundFont.h"

#include "Audio/Players/TablePreview.h"

namespace
{
using namespace tonvik::test;
using State = ArrangementPlayback::State;

struct TablePreviewTest : ::testing::Test
{
    void SetUp() override
    {
        // The font has to be chosen before the first sound generator exists. The assertions are
        // fatal, so the test body does not run when the settings or the audio setup fail to open.
        useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        ASSERT_EQ (setup->open(), "");
    }

    bool reaches (State s)
    {
        return pumpMessagesUntil ([&] { return preview.playback().state() == s; }, 10000);
    }

    /** The preview of "a" playing from the beginning. */
    void playA()
    {
        preview.toggle ("a", notesFrom (0.0));
        ASSERT_TRUE (reaches (State::Playing));
    }

    // Declaration order is construction order: setup and midi take settings.config, and preview
    // takes setup and midi, so it comes last and is destroyed first.
    SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup = offlineSetup (settings.config);
    FakeMidiPorts ports;
    MidiSetup midi { settings.config, ports };
    TablePreview preview { *setup, midi };
};
} // namespace

TEST_F (TablePreviewTest, TogglingTheHeldKeyStopsAndAnotherKeyTakesOver)
{
    playA();
    EXPECT_EQ (preview.key(), "a");

    preview.toggle ("b", notesFrom (0.0));
    EXPECT_EQ (preview.key(), "b");
    ASSERT_TRUE (reaches (State::Playing));

    const auto before = preview.generation();
    preview.toggle ("b", notesFrom (0.0));
    EXPECT_EQ (preview.key(), "");
    EXPECT_EQ (preview.playback().state(), State::Stopped);
    EXPECT_GT (preview.generation(), before);
}

TEST_F (TablePreviewTest, OnlyThePreparedKeyStarts)
{
    EXPECT_FALSE (preview.start ("", notesFrom (0.0), 0.0)) << "nothing is prepared";
    EXPECT_TRUE (preview.prepare ("a"));
    const auto prepared = preview.generation();

    EXPECT_FALSE (preview.start ("b", notesFrom (0.0), 0.0));
    EXPECT_EQ (preview.key(), "a");
    EXPECT_EQ (preview.playback().state(), State::Stopped);
    EXPECT_EQ (preview.generation(), prepared) << "a refused start leaves a running preparation valid";

    // Without a start position it begins at the first note: beat 4 is 2 s at 120 BPM.
    EXPECT_TRUE (preview.start ("a", notesFrom (4.0), std::nullopt));
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_DOUBLE_EQ (preview.playback().startPosition(), 2.0);

    // && runs prepare before key() is read, so the second half sees the key as the stop left it.
    EXPECT_TRUE (preview.prepare ("a") == false && preview.key().isEmpty()) << "preparing the held key again only stops it";
    EXPECT_EQ (preview.playback().state(), State::Stopped);

    EXPECT_TRUE (preview.prepare ("b"));
    EXPECT_TRUE (preview.start ("b", notesFrom (4.0), 1.5));
    ASSERT_TRUE (reaches (State::Playing));
    // An explicit position wins over the first note, which is at 2.0 s here too.
    EXPECT_DOUBLE_EQ (preview.playback().startPosition(), 1.5);
}

TEST_F (TablePreviewTest, TakingOverHandsBackWhereItPlayed)
{
    const auto none = preview.takeRunning ("a");
    EXPECT_FALSE (none.taken);

    playA();
    preview.playback().locate (3.0);
    EXPECT_FALSE (preview.takeRunning ("b").taken);
    EXPECT_EQ (preview.key(), "a") << "another row's project leaves the preview alone";

    const auto before = preview.generation();
    const auto playing = preview.takeRunning ("a");
    EXPECT_TRUE (playing.taken);
    ASSERT_TRUE (playing.playingAt.has_value());
    // The tolerance leaves room for the time played between locate and the take-over.
    EXPECT_NEAR (*playing.playingAt, 3.0, 0.1);
    EXPECT_EQ (preview.key(), "");
    EXPECT_EQ (preview.playback().state(), State::Stopped);
    EXPECT_GT (preview.generation(), before);

    ASSERT_TRUE (preview.prepare ("c"));
    const auto preparing = preview.takeRunning ("c");
    EXPECT_TRUE (preparing.taken);
    EXPECT_FALSE (preparing.playingAt.has_value()) << "a preview still being prepared has no position yet";
    EXPECT_EQ (preview.key(), "");
}
