/*
 * Tests the dock that shows one item: title, preview, facts, the projects it is used in and its
 * similar clips. Data goes in through setData and smaller setters for similar clips, playback and
 * motion; the tests then read rectangles, child controls, painted text and the log of reports.
 * Similar clips belong to the item shown, so setData has to come before setSimilar. The Dock
 * fixture is 300 px wide, which leaves 276 px between margins of 12.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPreview.h"
#include "UI/FilterStudio/StudioDock.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
StudioProjectView project (long long id, const juce::String& name, int places = 2)
{
    StudioProjectView p;
    p.projectId = id;
    p.name = name;
    p.countText = "2x";
    p.daw = "ableton";
    for (int i = 0; i < places; ++i)
    {
        StudioPlaceView place;
        place.text = name + " place " + juce::String (i);
        place.useKey = "use" + juce::String (i);
        p.places.push_back (place);
    }
    return p;
}

// A clip with a sampleKey stands for a sample. The key travels with the id in a play report and
// also tells which row is playing.
StudioSimilarClip similarClip (long long id, const juce::String& name, const juce::String& sampleKey = {})
{
    StudioSimilarClip c;
    c.id = id;
    c.name = name;
    c.sampleKey = sampleKey;
    c.detail = "Song " + name;
    c.daw = "reaper";
    c.score = 80;
    c.labels = { "bass", "synth" };
    return c;
}

// The plain item has no subtitle, form, type or similar clips. Tests switch such parts on one at a
// time to see what each does to the layout.
StudioDockData item (long long id, int projects = 3)
{
    StudioDockData d;
    d.id = id;
    d.canDrag = true;
    d.title = "Bassline";
    d.lengthText = "2 bars";
    d.notesText = "14";
    d.keyText = "A minor";
    d.tempoText = "120";
    d.keyHint = "Key from the notes";
    d.tempoHint = "Tempo of the project";
    for (int i = 0; i < projects; ++i)
        d.projects.push_back (project (i + 1, "Song " + juce::String (i + 1)));
    return d;
}

/** A dock 300 x 800 that records its reports. */
struct Dock : StudioDock
{
    Dock()
    {
        setSize (300, 800);
        onPlay = [this] { log.add ("play"); };
        onDrag = [this] (long long id, juce::Component&) { log.add ("drag " + juce::String (id)); };
        onOpenPlace = [this] (const StudioPlaceView& place) { log.add ("open " + place.text); };
        onClose = [this] { log.add ("close"); };
        onPlayAt = [this] (double) { log.add ("playAt"); };
        onOpenSimilar = [this] (const StudioSimilarClip& clip) { log.add ("openSimilar " + clip.name); };
        onShowInGrid = [this] { log.add ("grid"); };
        onPlaySimilar = [this] (long long id, const juce::String& key) { log.add ("playSimilar " + juce::String (id) + " " + key); };
    }

    juce::StringArray labels() const
    {
        juce::StringArray shown;
        for (const auto& fact : factsForTest())
            shown.add (fact.label);
        return shown;
    }

    // The reference points into the dock's own list, so fetch it again after setData. An unknown
    // label fails the test without stopping it, and the static empty fact gives the caller
    // something valid to read until then.
    const Fact& fact (const juce::String& label) const
    {
        for (const auto& f : factsForTest())
            if (f.label == label)
                return f;
        static const Fact none;
        ADD_FAILURE() << "no fact " << label;
        return none;
    }

    juce::StringArray log;
};
} // namespace

TEST (StudioDock, WithoutAnItemShowsOnlyTheCloseButtonAndItsNote)
{
    Dock dock;
    dock.setData ({});
    EXPECT_TRUE (dock.closeControl().isVisible());
    EXPECT_EQ (dock.closeControl().getBounds(), juce::Rectangle<int> (264, 8, 24, 32));
    // The casts give the braced list one element type; the controls are not all of one class and
    // could not form a list otherwise.
    for (juce::Component* c : { (juce::Component*) &dock.revealControl(), (juce::Component*) &dock.gridControl(),
                                (juce::Component*) &dock.projectFilterField(), (juce::Component*) &dock.projectView(),
                                (juce::Component*) &dock.similarView() })
        EXPECT_FALSE (c->isVisible());
    EXPECT_TRUE (dock.previewBounds().isEmpty());
    const auto text = paintedText (dock);
    EXPECT_TRUE (text.has ("No clip selected"));
    EXPECT_FALSE (text.has ("Used in"));

    dock.closeControl().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (dock.log, juce::StringArray ({ "close" }));
}

TEST (StudioDock, LaysTheFactsOutInTwoColumnsByWhatTheItemHas)
{
    Dock dock;
    auto midi = item (5);
    dock.setData (midi);
    EXPECT_EQ (dock.labels(), juce::StringArray ({ "Length", "Notes", "Key", "Tempo" }));
    // The title runs from 12 to the close button at 264, which makes 252 px. The preview follows
    // at 8 + 32 + 8 = 48.
    EXPECT_EQ (dock.titleBounds(), juce::Rectangle<int> (12, 8, 252, 32));
    EXPECT_EQ (dock.previewBounds(), juce::Rectangle<int> (12, 48, 276, 96)) << "8 px below the title without a subtitle";

    // An audio item has no Notes fact, so Form fills the fourth place. The reveal button takes 24
    // px from the title, 252 - 24 = 228. A subtitle of 18 px and a gap of 4 replace the gap of 8,
    // so the preview starts at 62.
    auto audio = item (-3);
    audio.isAudio = true;
    audio.hasForm = true;
    audio.canReveal = true;
    audio.subtitle = "Drums/kick.wav";
    dock.setData (audio);
    EXPECT_EQ (dock.labels(), juce::StringArray ({ "Length", "Key", "Tempo", "Form" })) << "four facts in two full rows";
    EXPECT_EQ (dock.titleBounds().getWidth(), 228) << "the reveal button takes its place";
    EXPECT_EQ (dock.previewBounds().getY(), 8 + 32 + 18 + 4);
    const auto& tempo = dock.fact ("Tempo");
    const auto& form = dock.fact ("Form");
    EXPECT_EQ (tempo.labelRect.getY(), form.labelRect.getY());
    EXPECT_EQ (form.valueRect.getRight(), 288);
    // A column is (276 - 16) / 2 = 130 px wide. A left value may run 8 px into the 16 px gap, to
    // 12 + 130 + 8 = 150, and still ends 8 px before the right column at 158.
    EXPECT_EQ (tempo.valueRect.getRight(), 12 + (276 - 16) / 2 + 8);

    midi.hasForm = true;
    dock.setData (midi);
    const auto& fifth = dock.fact ("Form");
    EXPECT_EQ (fifth.labelRect.getX(), 12);
    EXPECT_EQ (fifth.valueRect.getRight(), 288) << "a fact alone in its row runs across both columns";

    // The type adds three facts to the five. Form is no longer alone, so Instrument takes the
    // right column of its row, at 158.
    midi.hasType = true;
    dock.setData (midi);
    EXPECT_EQ (dock.labels().size(), 8);
    EXPECT_EQ (dock.fact ("Instrument").labelRect.getX(), 12 + (276 - 16) / 2 + 16);
}

TEST (StudioDock, AValueTooWideForItsColumnTakesAWholeRow)
{
    Dock dock;
    auto data = item (5);
    data.lengthText = "unknown length (not stored)";
    data.hasType = true;
    data.instrumentTags = { { "Drums", "Drums" }, { "Bass", "Bass" }, { "Keys", "Keys" } };
    data.roleTags = { { "Lead", "Lead" } };
    data.containsText = "Chords";
    dock.setData (data);

    // Facts keep their order: Length has a row, Notes and Key share one, then come Tempo and
    // Instrument with a row each. No later short fact is pulled forward to stand beside Tempo.
    const auto& facts = dock.factsForTest();
    ASSERT_EQ (facts.size(), 7u);
    for (const auto& fact : facts)
        for (const auto& other : facts)
        {
            if (&fact != &other)
            {
                EXPECT_FALSE (fact.valueRect.intersects (other.labelRect) || fact.valueRect.intersects (other.valueRect))
                    << fact.label << " runs into " << other.label;
            }
        }
    EXPECT_EQ (dock.fact ("Length").valueRect.getRight(), 288) << "the long length has its own row";
    EXPECT_EQ (dock.fact ("Instrument").valueRect.getRight(), 288) << "three tags need the whole row";
    EXPECT_EQ (dock.fact ("Notes").labelRect.getX(), 12) << "the next fact starts the following row";
    EXPECT_EQ (dock.fact ("Key").labelRect.getY(), dock.fact ("Notes").labelRect.getY()) << "short facts still pair up";
    EXPECT_EQ (dock.fact ("Tempo").valueRect.getRight(), 288) << "alone before a whole row, so across both columns";

    const auto painted = paintedText (dock);
    EXPECT_TRUE (painted.has ("unknown length (not stored)"));
    EXPECT_TRUE (painted.has ("Role"));
}

TEST (StudioDock, TheUsedInBoxGrowsToFourRowsAndFiltersFromEightProjects)
{
    // The height is 48 px plus 30 per row, counting at least one and at most four rows, plus 28
    // for the filter field from eight projects on. So 0 and 1 give 78, 3 gives 48 + 90 = 138, 7
    // gives 48 + 120 = 168, and 8 gives 168 + 28 = 196.
    const struct
    {
        int projects, height;
        bool filter;
    } cases[] = { { 0, 78, false }, { 1, 78, false }, { 3, 138, false }, { 7, 168, false }, { 8, 196, true }, { 10, 196, true } };
    for (const auto& c : cases)
    {
        Dock dock;
        dock.setData (item (5, c.projects));
        EXPECT_EQ (dock.usedInBounds().getHeight(), c.height) << c.projects;
        EXPECT_EQ (dock.projectFilterField().isVisible(), c.filter) << c.projects;
        EXPECT_EQ (dock.projectRowCount(), c.projects);
        EXPECT_EQ (dock.titleOfUsedIn(), c.projects == 1 ? juce::String ("Used in 1 project")
                                                          : "Used in " + juce::String (c.projects) + " projects");
    }

    Dock dock;
    auto data = item (5, 10);
    data.projects[3].name = "Other tune";
    dock.setData (data);
    // The field reports its change asynchronously.
    dock.projectFilterField().setText ("OTHER", true);
    pumpMessagesFor (20);
    // The result holds indices into the record, not ids: the renamed project has index 3 and id 4.
    EXPECT_EQ (dock.visibleProjects(), (std::vector<int> { 3 }));
    EXPECT_EQ (dock.projectRows().getHeight(), 30);
    // One row is left, yet the field keeps its 28 px, because the total of ten decides whether it
    // shows. If the matches decided, typing would remove the field being typed in.
    EXPECT_EQ (dock.usedInBounds().getHeight(), 48 + 30 + 28);
    EXPECT_EQ (dock.titleOfUsedIn(), "Used in 10 projects") << "the title keeps the total";

    dock.setData (data);
    EXPECT_EQ (dock.projectFilterField().getText(), "") << "a new record clears the filter";
}

TEST (StudioDock, ProjectRowsOpenTheirPlacesAndPlacesOpen)
{
    Dock dock;
    dock.setData (item (5, 3));
    auto& rows = dock.projectRows();
    // y = 35 falls in row 1, Song 2. Opening it inserts its two places as rows 2 and 3, so five
    // rows make 150 px and Song 3 moves from row 2 to row 4. The presses below count on these new
    // positions.
    rows.mouseDown (mouseAt (rows, { 50.0f, 35.0f }));
    EXPECT_TRUE (dock.getData().projects[1].expanded);
    EXPECT_EQ (dock.projectRowCount(), 5);
    EXPECT_EQ (rows.getHeight(), 150);
    rows.mouseDown (mouseAt (rows, { 50.0f, 2 * 30.0f + 5.0f }));
    rows.mouseDown (mouseAt (rows, { 50.0f, 3 * 30.0f + 5.0f }));
    EXPECT_EQ (dock.log, juce::StringArray ({ "open Song 2 place 0", "open Song 2 place 1" }));
    rows.mouseDown (mouseAt (rows, { 50.0f, 4 * 30.0f + 5.0f }));
    EXPECT_TRUE (dock.getData().projects[2].expanded);
    rows.mouseDown (mouseAt (rows, { 50.0f, 40 * 30.0f }));
    EXPECT_EQ (dock.log.size(), 2) << "below the rows nothing happens";
}

TEST (StudioDock, TheSameItemKeepsItsSimilarResultsAndAnotherResetsMotionAndReveal)
{
    Dock dock;
    dock.setData (item (5));
    // These three settings come through setters, not with the record. The second record for item 5
    // carries no similar clips, so taking it over as it stands would wipe the list.
    dock.setSimilar ({ similarClip (9, "Near") }, false, {});
    dock.setRevealProblem ("The file is gone");
    dock.setPlayback (true, 0.3, 2.0);
    EXPECT_EQ (dock.barMotion().item, 5);

    auto again = item (5);
    again.title = "Bassline 2";
    dock.setData (again);
    ASSERT_EQ (dock.getData().similar.size(), 1u);
    EXPECT_EQ (dock.getData().title, "Bassline 2");
    EXPECT_EQ (dock.revealTooltip(), "The file is gone");
    EXPECT_EQ (dock.barMotion().item, 5);

    // A new id drops what the setters brought for the old item, so clips, problem text and motion
    // of item 5 cannot appear on item 6.
    dock.setData (item (6));
    EXPECT_TRUE (dock.getData().similar.empty());
    EXPECT_EQ (dock.revealTooltip(), "Show in folder");
    EXPECT_EQ (dock.barMotion().item, 0);

    dock.setPlayback (true, 0.3, 2.0);
    dock.setMotion (true, false);
    EXPECT_EQ (dock.barMotion().item, 0) << "note motion off resets a MIDI item's motion";
}

TEST (StudioDock, ThePreviewPlaysDragsAndExplainsItsFacts)
{
    Dock dock;
    auto data = item (5);
    data.canDrag = false;
    data.hasType = true;
    data.typeHint = "Type from the track name";
    dock.setData (data);
    const auto parts = ClipPreview::layout (dock.previewBounds(), dock.previewBounds().getHeight());
    const auto grip = parts.grip.getCentre().toFloat();

    EXPECT_EQ (dock.tooltipAt (grip.toInt()), "") << "no grip tooltip without a drag";
    dock.mouseDown (mouseAt (dock, grip));
    dock.mouseDrag (mouseAt (dock, grip + juce::Point<float> (30.0f, 0.0f), grip, true));
    dock.mouseUp (mouseAt (dock, grip));
    EXPECT_TRUE (dock.log.isEmpty());

    data.canDrag = true;
    dock.setData (data);
    EXPECT_EQ (dock.tooltipAt (grip.toInt()), "Drag as .mid");
    // Moves of 5, 6 and 20 px follow a single press and give one report. Without that limit,
    // further moves would start the same drag again.
    dock.mouseDown (mouseAt (dock, grip));
    dock.mouseDrag (mouseAt (dock, grip + juce::Point<float> (5.0f, 0.0f), grip, true));
    dock.mouseDrag (mouseAt (dock, grip + juce::Point<float> (6.0f, 0.0f), grip, true));
    dock.mouseDrag (mouseAt (dock, grip + juce::Point<float> (20.0f, 0.0f), grip, true));
    dock.mouseUp (mouseAt (dock, grip));
    EXPECT_EQ (dock.log, juce::StringArray ({ "drag 5" }));

    dock.log.clear();
    dock.mouseDown (mouseAt (dock, parts.picture.getCentre().toFloat()));
    dock.mouseMove (mouseAt (dock, parts.playButton.getCentre().toFloat()));
    dock.mouseDown (mouseAt (dock, parts.playButton.getCentre().toFloat()));
    EXPECT_EQ (dock.log, juce::StringArray ({ "playAt", "play" }));

    EXPECT_EQ (dock.tooltipAt (dock.fact ("Key").valueRect.getCentre()), "Key from the notes");
    EXPECT_EQ (dock.tooltipAt (dock.fact ("Key").labelRect.getCentre()), "") << "the key hint is on its value only";
    EXPECT_EQ (dock.tooltipAt (dock.fact ("Tempo").valueRect.getCentre()), "Tempo of the project");
    EXPECT_EQ (dock.tooltipAt (dock.fact ("Role").labelRect.getCentre()), "Type from the track name");

    data.isAudio = true;
    dock.setData (data);
    EXPECT_EQ (dock.tooltipAt (ClipPreview::layout (dock.previewBounds(), 96).grip.getCentre()), "Drag sample");
}

TEST (StudioDock, PaintsTitlesFactsAndTypeTags)
{
    Dock dock;
    auto data = item (5, 1);
    data.hasType = true;
    // The second string of a tag is the one shown, and several are joined with a comma. The role
    // has no tags here, so its roleText appears instead.
    data.instrumentTags = { { "bass", "Bass" }, { "synth", "Synth" } };
    data.roleText = "none";
    dock.setData (data);
    const auto text = paintedText (dock);
    EXPECT_EQ (text.colourOf ("Bassline"), Palette::text);
    EXPECT_TRUE (text.has ("Used in 1 project"));
    EXPECT_TRUE (text.has ("Similar clips"));
    EXPECT_TRUE (text.has ("Bass, Synth"));
    EXPECT_TRUE (text.has ("none"));
    EXPECT_EQ (text.colourOf ("Notes"), Palette::textMuted);
    EXPECT_EQ (text.colourOf ("A minor"), Palette::text);

    data.isAudio = true;
    dock.setData (data);
    EXPECT_TRUE (paintedText (dock).has ("Similar samples"));
}

TEST (StudioDockSimilar, ListsRowsOrShowsTheSearchOrTheNote)
{
    Dock dock;
    dock.setData (item (5));
    auto& list = dock.similarRows();

    dock.setSimilar ({}, false, {});
    EXPECT_EQ (list.getHeight(), 44) << "an empty result is one empty row";
    EXPECT_FALSE (dock.gridControl().isVisible());

    dock.setSimilar ({}, true, {});
    EXPECT_TRUE (paintedText (list).has ("Searching for similar clips"));

    // A note outranks clips: although two are given, the list falls to one row of 44 px and finds
    // no picture under the mouse, so a row that is not shown cannot be played.
    dock.setSimilar ({ similarClip (7, "A"), similarClip (8, "B") }, false, "Too few notes to compare");
    EXPECT_EQ (list.getHeight(), 44);
    EXPECT_FALSE (dock.gridControl().isVisible()) << "the note hides the button even with clips";
    EXPECT_TRUE (paintedText (list).has ("Too few notes to compare"));
    EXPECT_EQ (list.pictureRowAt ({ 50, 20 }), -1);

    dock.setSimilar ({ similarClip (7, "A"), similarClip (8, "B"), similarClip (9, "C") }, false, {});
    EXPECT_EQ (list.getHeight(), 3 * 44);
    EXPECT_TRUE (dock.gridControl().isVisible());
    EXPECT_EQ (dock.gridControl().getButtonText(), "Show in grid");
    EXPECT_EQ (dock.gridControl().getHeight(), 24);
    EXPECT_EQ (dock.gridControl().getRight(), dock.similarBoxBounds().getRight() - 8);

    // The caption depends on whether the grid's source is the dock's own item, 5. Source 6 leaves
    // it unchanged; source 5 turns the button into one that closes the grid.
    dock.setSimilarGridSource (6);
    EXPECT_EQ (dock.gridControl().getButtonText(), "Show in grid") << "the grid shows another item's results";
    dock.setSimilarGridSource (5);
    EXPECT_EQ (dock.gridControl().getButtonText(), "Close grid");
    EXPECT_EQ (dock.gridControl().getTitle(), "Close grid");
    dock.setData (item (6));
    EXPECT_FALSE (dock.gridControl().isVisible());

    auto audio = item (-2);
    audio.isAudio = true;
    dock.setData (audio);
    dock.setSimilar ({}, true, {});
    EXPECT_TRUE (paintedText (dock.similarRows()).has ("Searching for similar samples"));
}

TEST (StudioDockSimilar, PressesPlayDoublePressesOpenAndGripsDrag)
{
    Dock dock;
    dock.setData (item (5));
    dock.setSimilar ({ similarClip (7, "A"), similarClip (-4, "Kick", "kick.wav") }, false, {});
    auto& list = dock.similarRows();
    // All three points lie in row 1, since 44 + 20 = 64 is between 44 and 88. Only x tells them
    // apart: 15 is the grip, 60 the picture, 150 the text.
    const juce::Point<float> picture (60.0f, 44.0f + 20.0f), grip (15.0f, 44.0f + 20.0f), text (150.0f, 44.0f + 20.0f);

    // This is the order in which a double click arrives: press, release, second press with a count
    // of 2, double click. On the picture the second press must be ignored, or the sample would
    // start again, and the double click must not open the clip.
    list.mouseDown (mouseWith (list, picture, {}, 1));
    list.mouseUp (mouseWith (list, picture, {}, 1));
    list.mouseDown (mouseWith (list, picture, {}, 2));
    list.mouseDoubleClick (mouseWith (list, picture, {}, 2));
    EXPECT_EQ (dock.log, juce::StringArray ({ "playSimilar -4 kick.wav" })) << "a double press on the picture plays once";

    dock.log.clear();
    list.mouseDoubleClick (mouseWith (list, text, {}, 2));
    EXPECT_EQ (dock.log, juce::StringArray ({ "openSimilar Kick" }));

    dock.log.clear();
    list.mouseDown (mouseAt (list, grip));
    list.mouseDrag (mouseAt (list, grip + juce::Point<float> (10.0f, 0.0f), grip, true));
    list.mouseDrag (mouseAt (list, grip + juce::Point<float> (20.0f, 0.0f), grip, true));
    list.mouseUp (mouseAt (list, grip));
    EXPECT_EQ (dock.log, juce::StringArray ({ "drag -4" }));

    dock.log.clear();
    list.mouseDown (mouseAt (list, text));
    list.mouseDrag (mouseAt (list, text + juce::Point<float> (20.0f, 0.0f), text, true));
    list.mouseDown (mouseAt (list, { 60.0f, 500.0f }));
    EXPECT_TRUE (dock.log.isEmpty()) << "a drag beside the grip and a press below the rows do nothing";
    EXPECT_EQ (list.pictureRowAt (picture.toInt()), 1);
    EXPECT_EQ (list.pictureRowAt (text.toInt()), -1);
}

TEST (StudioDockSimilar, NarrowListsDropTheTypeIconsFirst)
{
    auto rowPicture = [] (int dockWidth)
    {
        Dock dock;
        dock.setSize (dockWidth, 800);
        dock.setData (item (5));
        dock.setSimilar ({ similarClip (7, "A") }, false, {});
        auto& list = dock.similarRows();
        // The counted area starts at 116 and stops 62 px before the right edge, which is the
        // score's 54 px plus its margin of 8. jmax keeps the width from going negative in a very
        // narrow list.
        const int w = list.getWidth();
        // The icons sit right of the name, left of the score.
        return std::pair { w, countNear (render (list), { 116, 15, juce::jmax (0, w - 116 - 62), 14 }, Palette::textMuted, 30) };
    };
    const auto [wide, wideIcons] = rowPicture (400);
    const auto [narrow, narrowIcons] = rowPicture (277);
    // The list's width follows from the dock's, so the test first makes sure that the two lists
    // lie on either side of 254 px. On the same side, the icon counts would prove nothing.
    ASSERT_GE (wide, 254 + 32);
    ASSERT_LT (narrow, 254);
    EXPECT_GT (wideIcons, 10);
    EXPECT_EQ (narrowIcons, 0);

    EXPECT_EQ (StudioDock::layoutSimilarRow ({ 0, 44, 300, 44 }).score, juce::Rectangle<int> (238, 44, 54, 44));
}

TEST (StudioDockSimilar, PicturesAndPlayheadsReachTheirRow)
{
    Dock dock;
    dock.setData (item (5));
    dock.setSimilar ({ similarClip (7, "A"), similarClip (-4, "Kick", "kick.wav") }, false, {});
    NotePictureView picture;
    picture.notes = { { 0.0, 0.0, 1.0, 1.0, 1.0f } };
    dock.setSimilarPicture (7, picture);
    dock.setSimilarWave (-4, { { -0.5f, 0.5f, 1.0f, 0.0f, 0.0f } });
    dock.setSimilarPicture (99, picture);
    EXPECT_EQ (dock.getData().similar[0].picture.notes.size(), 1u);
    EXPECT_EQ (dock.getData().similar[1].waves.size(), 1u);

    // The key kick.wav marks row 1 as playing. Its picture area starts at 44 + 6 = 50, while the
    // area at y = 6 belongs to row 0, which shows the notes set for item 7.
    dock.setSimilarPlayingSample ("kick.wav");
    dock.setSimilarPlayhead (0.5);
    const auto image = render (dock.similarRows());
    EXPECT_GT (countNear (image, { 30, 50, 78, 32 }, Palette::accent, 10), 10) << "the playhead and the active button of the playing row";
    EXPECT_GT (countNear (image, { 30, 6, 78, 32 }, Palette::accent, 10), 100) << "the note picture";
}
