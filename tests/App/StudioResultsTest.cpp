/*
 * Checks what the studio shows for a snapshot: status line, hidden note, tile texts, selection,
 * order of mixed results and waveforms. Clips with the same fingerprint form one pattern, whose
 * tile has a positive id, while files have negative ids. Filters are often written straight into
 * the studio state; they take effect with the next use() or updateStudio(), so the checks come
 * after one of these.
 */
#include "StudioResultsFixture.h"
#include "App/FilterStudio/StudioFeature.h"

using tonvik::test::StudioResults;

namespace
{
// Takes the names alone, so a test can check the bands apart from their counts.
juce::StringArray texts (const std::vector<StudioMenuValue>& values)
{
    juce::StringArray out;
    for (const auto& value : values)
        out.add (value.text);
    return out;
}

juce::StringArray counts (const std::vector<StudioMenuValue>& values)
{
    juce::StringArray out;
    for (const auto& value : values)
        out.add (value.count);
    return out;
}
} // namespace

TEST_F (StudioResults, TheStatusLineCountsPatternsAndTheirClips)
{
    struct Case
    {
        std::vector<std::string> fingerprints;
        const char* status;
    };
    const Case cases[] = {
        { { "a" }, "1 pattern from 1 clip" },
        { { "a", "a", "a" }, "1 pattern from 3 clips" },
        { { "a", "a", "b" }, "2 patterns from 3 clips" },
    };
    for (const auto& c : cases)
    {
        Snapshot snapshot;
        std::int64_t id = 1;
        // The ids differ while fingerprints may repeat: "a", "a", "b" gives 3 clips in 2 patterns.
        // The singular and plural forms are chosen separately for patterns and clips.
        for (const auto& fingerprint : c.fingerprints)
            snapshot.clips.push_back (clipRow (id++, "Riff", fingerprint));
        use (std::move (snapshot));
        EXPECT_EQ (view().headerCount(), c.status);
    }
}

TEST_F (StudioResults, WithNoGroupPassingTheLengthAndPitchMenusStillListEveryBand)
{
    use ({ { clipRow (1) } });
    // The rows come from "Live", so this program filter lets nothing through.
    studio().filters.program = "Nothing";
    content->studioForTest().updateStudio();
    EXPECT_EQ (view().headerCount(), "0 patterns from 0 clips");
    EXPECT_EQ (texts (panel().shownLengths()).joinIntoString ("|"),
               "Under 1 bar|1 bar|2 bars|3-4 bars|5-8 bars|9-16 bars|More than 16 bars");
    // Bands are fixed and stay listed with 0, so the menu does not lose entries when another
    // filter empties the result.
    EXPECT_EQ (counts (panel().shownLengths()).joinIntoString ("|"), "0|0|0|0|0|0|0");
    EXPECT_EQ (texts (panel().shownPitches()).joinIntoString ("|"), "One pitch|Low|Middle|High");
    EXPECT_EQ (counts (panel().shownPitches()).joinIntoString ("|"), "0|0|0|0");
    EXPECT_EQ (panel().shownPitches()[1].tooltip, "The middle between the lowest and the highest note lies below F#3.");
}

TEST_F (StudioResults, TheHiddenNoteNamesOneReasonAndItsShowActionClearsThatFilter)
{
    auto noPitch = clipRow (1, "No pitch", "p");
    // Both ends of the range are cleared, which leaves the clip without a pitch to filter by.
    noPitch.pitchLow.reset();
    noPitch.pitchHigh.reset();
    auto noLength = clipRow (2, "No length", "l");
    noLength.usedTicks.reset();
    auto noTempo = clipRow (3, "No tempo", "t");
    noTempo.tempo.clear();
    auto noKey = clipRow (4, "No key", "k");
    // The key can come from the stored key or from the fitting keys, so both have to go for the
    // key to count as unknown.
    noKey.key.reset();
    noKey.keyFits.reset();
    auto empty = clipRow (5, "Empty", "e");
    empty.noteCount = 0;

    // One round consists of the rows, the filters to set, the expected kind and text of the note,
    // and a test of the filters after the show action.
    struct Case
    {
        std::vector<TonvikStudioQueries::ClipRow> rows;
        std::function<void (FilterStudioModel::Filters&)> set;
        int kind;
        const char* note;
        std::function<bool (const FilterStudioModel::Filters&)> shown;
    };
    const Case cases[] = {
        { { noPitch, empty }, [] (auto& f) { f.pitch = 2; }, 5, "1 without notes hidden",
          [] (const auto& f) { return f.showEmpty && f.pitch == 2; } },
        { { noPitch, noLength }, [] (auto& f) { f.pitch = 2; f.length = 2; }, 1, "1 without pitch range hidden",
          [] (const auto& f) { return ! f.pitch && f.length == 2; } },
        { { noLength }, [] (auto& f) { f.length = 2; }, 2, "1 without length hidden", [] (const auto& f) { return ! f.length; } },
        { { noTempo }, [] (auto& f) { f.tempo = 120.0; f.tempoBand = 2; }, 3, "1 without tempo hidden",
          [] (const auto& f) { return ! f.tempo && ! f.tempoBand; } },
        { { noKey }, [] (auto& f) { f.key = "C major"; }, 4, "1 without key hidden", [] (const auto& f) { return ! f.key; } },
    };
    for (const auto& c : cases)
    {
        // The show action of the round before changed the filters, so they start from their
        // defaults again. They are set ahead of use(), which works out the note.
        studio().filters = {};
        c.set (studio().filters);
        use ({ c.rows });
        SCOPED_TRACE (c.note);
        EXPECT_EQ (studio().hiddenNoteKind, c.kind);
        EXPECT_EQ (view().noteLine(), c.note);
        content->studioForTest().showStudioHidden();
        EXPECT_TRUE (c.shown (studio().filters)) << c.note;
    }
}

TEST_F (StudioResults, TilesNameTheirClipProjectsAndUses)
{
    auto unnamed = clipRow (1, "", "u");
    // clipRow replaces an empty name with "Clip 1", so the name has to be cleared afterwards.
    unnamed.name.clear();
    auto bare = clipRow (2, "", "b");
    bare.name.clear();
    bare.trackName.clear();
    Snapshot snapshot { { unnamed, bare } };
    for (std::int64_t id = 3; id <= 7; ++id)
        snapshot.clips.push_back (clipRow (id, "Hook", "h", id - 2)); // five clips in projects 1 to 5
    use (std::move (snapshot));

    ASSERT_EQ (tiles().size(), 3u);
    // The five clips share one fingerprint and make one tile with 5 uses, ahead of the two single
    // clips, which follow by id.
    const auto& hook = tiles()[0];
    EXPECT_EQ (hook.title, "Hook");
    EXPECT_EQ (hook.trackName, "Bass");
    EXPECT_EQ (hook.projectText, "5 projects");
    EXPECT_EQ (hook.countText, "5x");
    EXPECT_EQ (hook.lengthText, "2 bars");
    EXPECT_EQ (hook.pitchText, "Middle");
    EXPECT_EQ (hook.pictureNote, "Note picture unavailable") << "the library holds no such clip to draw";
    // Without a clip name the title is taken from the track, and without a track as well it
    // becomes "Unnamed clip".
    EXPECT_EQ (tiles()[1].title, "Bass (unnamed)");
    EXPECT_EQ (tiles()[1].trackName, "") << "the track stands in the title already";
    EXPECT_EQ (tiles()[1].projectText, "Song 1");
    EXPECT_EQ (tiles()[2].title, "Unnamed clip");

    // With the name gone the tile shows an empty text and not the bare project id.
    studio().data.projectNames.erase (1);
    content->studioForTest().updateStudio();
    EXPECT_EQ (tiles()[1].projectText, "") << "a project without a name";
}

TEST_F (StudioResults, ASelectedTileThatDropsOutEmptiesTheDockAndAClosedDockStaysClosed)
{
    use ({ { clipRow (1, "Riff", "r"), clipRow (2, "Hook", "h") } });
    EXPECT_EQ (studio().selectedId, 1) << "the first tile is shown without being asked";
    EXPECT_EQ (dock().id, 1);

    content->studioForTest().selectStudioClip (2, false);
    // Set by hand without a player, to see that losing the selected tile also ends the wish to
    // play.
    studio().playing = true;
    studio().filters.program = "Nothing";
    content->studioForTest().updateStudio();
    EXPECT_EQ (studio().selectedId, 0);
    EXPECT_EQ (dock().id, 0);
    EXPECT_FALSE (studio().playing);

    studio().filters.program.reset();
    // Closed before the update that brings the tiles back. With tiles present again, the first
    // would otherwise be selected by itself as at the beginning of the test.
    view().detailDock().onClose();
    content->studioForTest().updateStudio();
    EXPECT_EQ (studio().selectedId, 0) << "the user closed the dock";
    EXPECT_EQ (view().tileGrid().selectedId(), 0);
}

TEST_F (StudioResults, BothModesListGroupsAndFilesByUsesAndIgnoreTheMidiOnlyFilters)
{
    Snapshot snapshot;
    for (std::int64_t id = 1; id <= 5; ++id)
        snapshot.clips.push_back (clipRow (id, "Riff", "r"));
    snapshot.clips.push_back (clipRow (6, "Long", "l"));
    snapshot.audio = { file ("used.wav", 5, 2), file ("even.wav", 5, 0) };
    // Index 6 is the last length band, "More than 16 bars". The filter stays set when the mode
    // changes, so its lack of effect there is due to the mode.
    studio().filters.length = 6; // no clip is that long
    use (std::move (snapshot));
    EXPECT_EQ (view().headerCount(), "0 patterns from 0 clips");

    content->studioForTest().chooseStudioFilter (3, 2);
    EXPECT_EQ (view().headerCount(), "2 patterns and 2 files") << "the length filter of mode 0 does not narrow mode 2";
    EXPECT_TRUE (panel().shownLengths().empty());
    EXPECT_TRUE (panel().shownPitches().empty());
    // Uses are 5 clips plus 2 instruments for -1, 5 for the group of clip 1, 5 for -2 and 1 for
    // the group of clip 6.
    EXPECT_EQ (tileIds(), (std::vector<long long> { -1, 1, -2, 6 }))
        << "7 uses before 5, a group before a file of equal uses, then the smaller id";
}

TEST_F (StudioResults, TheStatusLineOfFilesCountsClipsAndInstruments)
{
    struct Case
    {
        std::vector<TonvikStudioQueries::AudioReference> files;
        const char* status;
    };
    // In the second case the clips add up as 2 + 2 + 1 = 5 and the instruments as 0 + 1 + 1 = 2.
    // The part about instruments is left out when the sum is 0.
    const Case cases[] = {
        { { file ("a.wav", 1) }, "1 file used by 1 clip" },
        { { file ("a.wav", 2), file ("b.wav", 2, 1), file ("c.wav", 1, 1) }, "3 files used by 5 clips, plus 2 in instruments" },
    };
    for (const auto& c : cases)
    {
        Snapshot snapshot;
        snapshot.audio = c.files;
        use (std::move (snapshot));
        content->studioForTest().chooseStudioFilter (3, 1);
        EXPECT_EQ (view().headerCount(), c.status);
    }
    // The tiles of the last case are still shown after the loop. Its second file has 2 clips and 1
    // instrument, 3 uses in total, against 2 for the others.
    EXPECT_EQ (tiles().front().id, -2) << "the second file of the snapshot, used most";
    EXPECT_EQ (tiles().front().countText, "3x");
    EXPECT_TRUE (tiles().front().isAudio);
}

TEST_F (StudioResults, CountsAreWrittenInGroupsOfThree)
{
    EXPECT_EQ (StudioFeature::studioCountText (0), "0");
    // Four digits are the first count here that needs a comma; seven digits need two.
    EXPECT_EQ (StudioFeature::studioCountText (1234), "1,234");
    EXPECT_EQ (StudioFeature::studioCountText (1234567), "1,234,567");
}

TEST_F (StudioResults, WaveformsAreAskedForOnceAndAnUnreadyOneIsSaidToBeComing)
{
    // The worker waits before reading the sample until the test lets it go on.
    juce::WaitableEvent release;
    // The function given to the probe holds the work until release is signalled, which makes the
    // pending state certain and not a matter of timing. The wait ends after 10 seconds at the
    // latest, so a failing test does not hang.
    studio().waveProbe = std::make_unique<tonvik::WaveformProbe> (lib.library.databaseFile().getSiblingFile ("wavecache"), [&release] { release.wait (10000); });
    studio().waveProbe->reload (studio().waveGeneration);
    const auto wav = lib.library.databaseFile().getSiblingFile ("s/kick.wav");
    wav.getParentDirectory().createDirectory();
    const auto bytes = tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 4410);
    ASSERT_TRUE (wav.replaceWithData (bytes.data(), bytes.size()));

    Snapshot snapshot;
    snapshot.audio = { file ("kick.wav") };
    // The path from file() is under /s, so it is pointed at the wave written above, which the
    // worker can read.
    snapshot.audio[0].samplePath = wav.getFullPathName().toStdString();
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    // Showing the file's tile has asked for its waveform, and the worker is still held.
    EXPECT_TRUE (studio().wavesPending);
    EXPECT_EQ (tiles().front().pictureNote, "the waveform is still being computed");
    EXPECT_EQ (dock().pictureNote, "the waveform is still being computed");

    release.signal();
    // The result reaches the studio through the message loop, so the loop has to run; a plain wait
    // would never see it.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([this] { return ! studio().wavesPending; }, 10000));
    ASSERT_TRUE (studio().waves.contains (-1));
    EXPECT_FALSE (studio().waves.at (-1).points.empty());
    EXPECT_TRUE (view().tileGrid().hasWave (-1));
    EXPECT_FALSE (dock().waves.empty()) << "the dock shows the same file";

    // The waveform of -1 is already there, so asking again must not start new work or set the
    // pending flag.
    content->studioForTest().requestStudioWaves();
    EXPECT_FALSE (studio().wavesPending) << "nothing new to ask for";
}
