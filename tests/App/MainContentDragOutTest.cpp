#include "ControllerFixture.h"

#include "Export/ClipMidiFile.h"
#include "Scan/SampleExport.h"
#include "ViewModel/PageRows.h"

#include <juce_audio_basics/juce_audio_basics.h>

using tonvik::test::ControllerFixture;

namespace
{
struct Reports
{
    MainContent::DragReport callback()
    {
        return [this] (const juce::String& text) { texts.add (text); };
    }
    juce::StringArray texts;
};

struct DragOut : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        make();
        content->addAndMakeVisible (source);
    }

    void TearDown() override
    {
        if (content != nullptr)
            content->removeChildComponent (&source);
        ControllerFixture::TearDown();
    }

    juce::File clips() const { return lib.paths.dataFolder.getChildFile ("clips"); }

    juce::Component source;
    Reports reports;
};
} // namespace

TEST_F (DragOut, AClipWithoutSoundingNotesIsReportedAndNothingIsWritten)
{
    content->dragClip (7, source, reports.callback());
    EXPECT_TRUE (log.contains ("Clip | MIDI export | no sounding notes for clip 7"));
    EXPECT_EQ (reports.texts, juce::StringArray ({ "No sounding notes are stored for this clip" }));
    EXPECT_FALSE (clips().exists());
    content->dragClip (7, source, {}); // without a report callback
    EXPECT_FALSE (content->isDragOutRunning());
}

TEST_F (DragOut, AClipWithNotesIsWrittenIntoTheClipsFolderEvenWithAnUnreadableTempo)
{
    auto rows = tonvik::test::pageRows();
    rows.tracks = { tonvik::test::track (1, "Lead") };
    auto clip = tonvik::test::midiClip (10, 1, "0", 3840);
    tonvik::UsedExpressions expressions;
    expressions.notes.resize (clip.usedNotes.value.size());
    clip.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (expressions, tonvik::Origin::computed);
    rows.arrClips = { clip };
    content->pageModelForTest().setRows (rows);
    content->openProjectForTest().tempoText = "not a tempo";

    content->dragClip (10, source, reports.callback());
    EXPECT_EQ (reports.texts, juce::StringArray ({ "" })) << "nothing to remark on";
    const auto file = clips().getChildFile (tonvik::clipMidiFileName (content->pageModelForTest().clipName (10)));
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    int format = -1;
    ASSERT_TRUE (midi.readFrom (stream, false, &format));
    EXPECT_EQ (format, 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    EXPECT_EQ (tempos.getNumEvents(), 0) << "no tempo event for an unreadable tempo";
    EXPECT_TRUE (log.contains ("Drag | " + file.getFullPathName() + " | the drag did not start")) << "no mouse is down here";
    EXPECT_FALSE (content->isDragOutRunning());
}

TEST_F (DragOut, PreparingWithoutASourceWritesTheSameFileAndReportsItsRemarks)
{
    tonvik::UsedNote quiet;
    quiet.duration = 960;
    quiet.key = 60;
    const auto result = content->exportPreparedMidi ("Riff", { quiet }, 1920, std::nullopt, 120.0, nullptr, reports.callback());
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.file, clips().getChildFile ("Riff.mid"));
    EXPECT_EQ (reports.texts, juce::StringArray ({ "1 note has no velocity and is written half loud\n"
                                                   "Channel curves are unknown and were not added to the MIDI file" }));
    EXPECT_FALSE (log.contains ("Drag | "));

    reports.texts.clear();
    const auto failed = content->exportPreparedMidi ("Riff", { quiet }, 0, std::nullopt, 120.0, &source, reports.callback());
    EXPECT_EQ (failed.error, "Clip has no positive duration");
    EXPECT_EQ (reports.texts, juce::StringArray ({ "Clip has no positive duration" }));
    EXPECT_TRUE (log.contains ("Clip | MIDI export failed | Clip has no positive duration"));
}

TEST_F (DragOut, ASampleOnDiskIsHandedOnAsItIsAndAnUnknownKeyDoesNothing)
{
    const auto wav = juce::File (tonvik::test::freshFolder ("sample").string()).getChildFile ("kick.wav");
    wav.replaceWithText ("RIFF");
    const auto result = content->exportPreparedSample ({}, "k", wav.getFullPathName().toStdString(), true, nullptr,
                                                       reports.callback(), nullptr);
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.file, wav);
    EXPECT_TRUE (reports.texts.isEmpty()) << "a prepared sample reports nothing";

    const auto missing = content->exportPreparedSample (juce::File ("/music/Song.als"), "k", "Samples/gone.wav", false,
                                                        nullptr, reports.callback(), nullptr);
    EXPECT_NE (missing.error, "");
    EXPECT_EQ (reports.texts.size(), 1);
    EXPECT_TRUE (log.contains ("Sample | Samples/gone.wav not unpacked | "));

    reports.texts.clear();
    content->dragSample ("nope", source, reports.callback());
    EXPECT_TRUE (reports.texts.isEmpty());
    EXPECT_FALSE (content->isDragOutRunning());
}

TEST_F (DragOut, TheWindowRefusesIncomingFilesAndAnIdleDragOutHandsNothingOver)
{
    juce::StringArray files;
    bool canMove = true;
    const juce::DragAndDropTarget::SourceDetails details ("/music/a.mid", nullptr, {});
    EXPECT_FALSE (content->shouldDropFilesWhenDraggedExternally (details, files, canMove));
    EXPECT_TRUE (files.isEmpty());
    content->updateDragOutState (false);
    EXPECT_FALSE (content->isDragOutRunning());
}
