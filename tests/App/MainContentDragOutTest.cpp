/*
 * Checks how clips and samples leave the window as files. The cases build a controller through the
 * fixture, call its drag-out feature and then look at three things: the texts given to the report
 * callback, the log, and the files in the clips folder. With no mouse button down a drag cannot
 * begin, so the earlier cases cover writing, reporting and refusing. The last case starts a drag
 * from a window of its own and plays the receiving program over a second X connection.
 */
#include "ControllerFixture.h"

#include "App/Playback/DragOutFeature.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Scan/Samples/SampleExport.h"
#include "UI/ExternalFileDrag.h"
#include "ViewModel/PageRows.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <X11/Xlib.h>

using tonvik::test::ControllerFixture;

namespace
{
struct Reports
{
    // The returned function keeps a pointer to this object, so the object has to outlive each call
    // of it. Texts pile up over several calls, and a test that wants to see just the next report
    // clears them first.
    DragOutFeature::DragReport callback()
    {
        return [this] (const juce::String& text) { texts.add (text); };
    }
    juce::StringArray texts;
};

struct DragOut : ControllerFixture
{
    void SetUp() override
    {
        // The base may skip the test. It then returns here before make(), and content stays null.
        // The source can join the controller's component tree only after make() has built it.
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        make();
        content->addAndMakeVisible (source);
    }

    void TearDown() override
    {
        // This also runs for a skipped test, where content is null. The source belongs to the
        // fixture and not to the controller, so it is taken out of the component tree before the
        // base tears down.
        if (content != nullptr)
            content->removeChildComponent (&source);
        ControllerFixture::TearDown();
    }

    // Builds the path without creating the folder, so a check that the folder does not exist tells
    // whether an export wrote something.
    juce::File clips() const { return lib.paths.dataFolder.getChildFile ("clips"); }

    juce::Component source;
    Reports reports;
};
} // namespace

TEST_F (DragOut, AClipWithoutSoundingNotesIsReportedAndNothingIsWritten)
{
    // The page model was given no rows in this test, so clip 7 has no notes to write. The refusal
    // comes before the folder is created.
    content->dragOutForTest().dragClip (7, source, reports.callback());
    EXPECT_TRUE (log.contains ("Clip | MIDI export | no sounding notes for clip 7"));
    EXPECT_EQ (reports.texts, juce::StringArray ({ "No sounding notes are stored for this clip" }));
    EXPECT_FALSE (clips().exists());
    content->dragOutForTest().dragClip (7, source, {}); // without a report callback
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

TEST_F (DragOut, AClipWithNotesIsWrittenIntoTheClipsFolderEvenWithAnUnreadableTempo)
{
    auto rows = tonvik::test::pageRows();
    rows.tracks = { tonvik::test::track (1, "Lead") };
    auto clip = tonvik::test::midiClip (10, 1, "0", 3840);
    tonvik::UsedExpressions expressions;
    // Gives the expressions one default entry for each used note, so that both lists have the same
    // length.
    expressions.notes.resize (clip.usedNotes.value.size());
    clip.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (expressions, tonvik::Origin::computed);
    rows.arrClips = { clip };
    content->pageModelForTest().setRows (rows);
    // A text that cannot be read as a tempo must not stop the export. The file is still written,
    // just without a tempo event.
    content->openProjectForTest().tempoText = "not a tempo";

    content->dragOutForTest().dragClip (10, source, reports.callback());
    // A successful export without remarks still calls back once, with an empty text. An empty
    // array here would mean that the callback had not been called.
    EXPECT_EQ (reports.texts, juce::StringArray ({ "" })) << "nothing to remark on";
    const auto file = clips().getChildFile (tonvik::clipMidiFileName (content->pageModelForTest().clipName (10)));
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    // Starts at a value no MIDI file type has, so the 1 expected below must have come from the
    // file's header.
    int format = -1;
    ASSERT_TRUE (midi.readFrom (stream, false, &format));
    EXPECT_EQ (format, 1);
    // A positive time format counts ticks per quarter note; JUCE gives negative values for SMPTE
    // time.
    EXPECT_EQ (midi.getTimeFormat(), 960);
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    EXPECT_EQ (tempos.getNumEvents(), 0) << "no tempo event for an unreadable tempo";
    // The file is written before the drag is tried, so a drag that does not start leaves the file
    // in place and the running state off.
    EXPECT_TRUE (log.contains ("Drag | " + file.getFullPathName() + " | the drag did not start")) << "no mouse is down here";
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

TEST_F (DragOut, PreparingWithoutASourceWritesTheSameFileAndReportsItsRemarks)
{
    // No velocity is set, which brings the remark about the half loud note. The nullopt passed
    // below brings the second remark, about the channel curves.
    tonvik::UsedNote quiet;
    quiet.duration = 960;
    quiet.key = 60;
    // With a null source the call stops after writing, which is why no drag line may be in the log
    // afterwards.
    const auto result = content->dragOutForTest().exportPreparedMidi ("Riff", { quiet }, 1920, std::nullopt, 120.0, nullptr, reports.callback());
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.file, clips().getChildFile ("Riff.mid"));
    EXPECT_EQ (reports.texts, juce::StringArray ({ "1 note has no velocity and is written half loud\n"
                                                   "Channel curves are unknown and were not added to the MIDI file" }));
    EXPECT_FALSE (log.contains ("Drag | "));

    reports.texts.clear();
    // A length of 0 is refused even with a source to drag from. The same error text goes to the
    // result, the report and the log.
    const auto failed = content->dragOutForTest().exportPreparedMidi ("Riff", { quiet }, 0, std::nullopt, 120.0, &source, reports.callback());
    EXPECT_EQ (failed.error, "Clip has no positive duration");
    EXPECT_EQ (reports.texts, juce::StringArray ({ "Clip has no positive duration" }));
    EXPECT_TRUE (log.contains ("Clip | MIDI export failed | Clip has no positive duration"));
}

TEST_F (DragOut, ASampleOnDiskIsHandedOnAsItIsAndAnUnknownKeyDoesNothing)
{
    const auto wav = juce::File (tonvik::test::freshFolder ("sample").string()).getChildFile ("kick.wav");
    // Four bytes make no playable wave file, yet the result names this very file and not a copy.
    wav.replaceWithText ("RIFF");
    const auto result = content->dragOutForTest().exportPreparedSample ({}, "k", wav.getFullPathName().toStdString(), true, nullptr,
                                                       reports.callback(), nullptr);
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.file, wav);
    EXPECT_TRUE (reports.texts.isEmpty()) << "a prepared sample reports nothing";

    // A sample that cannot be provided sets the error, reports once and logs the path as it was
    // given.
    const auto missing = content->dragOutForTest().exportPreparedSample (juce::File ("/music/Song.als"), "k", "Samples/gone.wav", false,
                                                        nullptr, reports.callback(), nullptr);
    EXPECT_NE (missing.error, "");
    EXPECT_EQ (reports.texts.size(), 1);
    EXPECT_TRUE (log.contains ("Sample | Samples/gone.wav not unpacked | "));

    reports.texts.clear();
    // Unlike the failed sample above, an unknown key ends without a report.
    content->dragOutForTest().dragSample ("nope", source, reports.callback());
    EXPECT_TRUE (reports.texts.isEmpty());
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

TEST_F (DragOut, TheWindowRefusesIncomingFilesAndAnIdleDragOutHandsNothingOver)
{
    // JUCE asks this hook when a drag leaves the window. Returning false with an empty list keeps
    // JUCE from starting an external file drag of its own.
    juce::StringArray files;
    bool canMove = true;
    const juce::DragAndDropTarget::SourceDetails details ("/music/a.mid", nullptr, {});
    EXPECT_FALSE (content->shouldDropFilesWhenDraggedExternally (details, files, canMove));
    EXPECT_TRUE (files.isEmpty());
    content->dragOutForTest().updateDragOutState (false);
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

namespace
{
/** A second X client that asks the drag's selection for its file list, as a file manager
    under the pointer does. */
class DropTarget
{
public:
    // Opens a connection separate from JUCE's. The window is not mapped, as it just has to own the
    // property that the answer is written to. Without a display the members stay 0 and usable() is
    // false.
    DropTarget() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        selection = XInternAtom (display, "XdndSelection", False);
        uriList = XInternAtom (display, "text/uri-list", False);
        property = XInternAtom (display, "TONVIK_DROP_TEST", False);
    }

    ~DropTarget()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool usable() const noexcept { return display != nullptr; }

    /** The text/uri-list the drag source hands over; empty when it answers nothing. */
    std::string askFiles()
    {
        // Asks the owner of the drag selection to store its list in the property on this window; a
        // SelectionNotify event tells when that is done. The owner lives in this same process and
        // answers from its message loop, so the wait has to pump messages: a blocking wait would
        // hold up the answer it waits for.
        XConvertSelection (display, selection, uriList, property, window, CurrentTime);
        XFlush (display);
        XEvent event {};
        const bool answered = tonvik::test::pumpMessagesUntil (
            [&] { return XCheckTypedWindowEvent (display, window, SelectionNotify, &event) == True; });
        // A notify event whose property is 0 means that the owner refused the conversion.
        if (! answered || event.xselection.property == 0)
            return {};

        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        std::string text;
        // The True argument deletes the property once it has been read to its end, so a repeated
        // question does not find an old answer. The count is in items, which are bytes for data of
        // format 8.
        if (XGetWindowProperty (display, window, property, 0, 65536, True, AnyPropertyType, &type, &format, &count, &left,
                                &data)
                == Success
            && data != nullptr)
            text.assign (reinterpret_cast<const char*> (data), count);
        if (data != nullptr)
            XFree (data);
        return text;
    }

    /** Lets the button go over the drag source's window, which ends its drag. */
    void releaseButton (juce::Component& source)
    {
        XEvent event {};
        event.xbutton.type = ButtonRelease;
        // Needs a component that has a peer, that is, one on the desktop or inside a window there.
        event.xbutton.window = (Window) (juce::pointer_sized_uint) source.getPeer()->getNativeHandle();
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        XSendEvent (display, event.xbutton.window, True, ButtonReleaseMask, &event);
        XFlush (display);
    }

private:
    Display* display = nullptr;
    Window window = 0;
    Atom selection = 0, uriList = 0, property = 0;
};
} // namespace

TEST_F (DragOut, AFileDraggedOutReachesTheDropTargetAsAnEscapedAddress)
{
    DropTarget target;
    if (! target.usable())
        GTEST_SKIP() << "needs an X display";

    // The space, the hash, the percent sign and the umlaut each need escaping in a file address.
    const auto file = juce::File (tonvik::test::freshFolder ("drag out").string())
                          .getChildFile (juce::String::fromUTF8 ("Take #2 100% Ärger.mid"));
    ASSERT_TRUE (file.replaceWithText ("MThd"));

    // A window of its own stands for a view outside the controller's drag container.
    juce::Component outside;
    outside.setBounds (0, 0, 200, 100);
    outside.addToDesktop (0);
    outside.setVisible (true);
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return outside.isShowing(); }));
    // Lets window events that are still under way be handled before the drag begins.
    tonvik::test::pumpMessagesFor (100);

    content->dragOutForTest().startMidiFileDragOut (file, outside, {}, 0, std::nullopt);
    ASSERT_TRUE (content->dragOutForTest().isDragOutRunning()) << log.lines().joinIntoString ("\n");
    // A slow machine may not have the drag ready for the first question; asked again until it answers.
    std::string offered;
    for (int asked = 0; asked < 10 && offered.empty(); ++asked)
        offered = target.askFiles();
    EXPECT_EQ (offered, ExternalFileDrag::fileUri (file.getFullPathName()).toStdString());
    // Pins the escaping itself, since the comparison above uses the same function on both sides of
    // the exchange. After "Take", the space becomes %20, # becomes %23, % becomes %25, and Ä
    // becomes its two UTF-8 bytes, %C3%84.
    EXPECT_NE (ExternalFileDrag::fileUri (file.getFullPathName()).indexOf ("%20%232%20100%25%20%C3%84rger.mid"), -1);

    // Under load the release may come before the drag has its grab; released again until it ends.
    bool ended = false;
    for (int released = 0; released < 5 && ! ended; ++released)
    {
        target.releaseButton (outside);
        ended = tonvik::test::pumpMessagesUntil ([&] { return ! content->dragOutForTest().isDragOutRunning(); }, 3000);
    }
    EXPECT_TRUE (ended) << "the release ends the drag";
}
