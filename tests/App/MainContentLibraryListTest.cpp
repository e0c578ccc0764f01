/*
 * Checks the project list on a prepared library: loading, counts, folded versions, sorting, the
 * plugin filter, masters and waveforms, and at the end the window as a whole. Loading fills the
 * rows at once, while counts, version groups, masters and waveforms come from jobs whose results
 * arrive through the message loop. The cases therefore act, pump messages until a condition holds,
 * and then compare. Arriving results replace rows, so a row is looked up again by name or uid
 * after pumping, or copied before it is worked on.
 */
#include "ViewLibraryFixture.h"
#include "App/Library/LibraryFeature.h"

#include "App/Playback/PlaybackFeature.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "App/Plugins/PluginsFeature.h"


using namespace tonvik::test;

namespace
{
/** The list controller's cases build the controller at once. */
struct LibraryListFixture : ViewLibraryFixture
{
    void SetUp() override
    {
        // An ASSERT that fails in the base's SetUp() ends just that function, so both the skip and
        // the failure are asked for before the controller is built on a library that may not be
        // there.
        ViewLibraryFixture::SetUp();
        if (! IsSkipped() && ! HasFatalFailure())
            make();
    }
};

// The member pointer picks the column to compare. An empty list gives true, so a caller has to
// make sure first that there are rows.
bool everyCell (const std::vector<ProjectRowView>& rows, juce::String ProjectRowView::*cell, const juce::String& text)
{
    return std::all_of (rows.begin(), rows.end(), [&] (const ProjectRowView& row) { return row.*cell == text; });
}
} // namespace

TEST_F (LibraryListFixture, ALoadResetsTheCountsAndStartsTheJobs)
{
    ASSERT_TRUE (content->loadProjects());
    const auto rows = content->projectListForTest().orderedRows();
    ASSERT_FALSE (rows.empty());
    // No messages are pumped between the load and this check, so the cells still hold the dash
    // that stands for a count not yet known.
    EXPECT_TRUE (everyCell (rows, &ProjectRowView::midiText, juce::String::fromUTF8 ("\xe2\x80\x93")));
    EXPECT_TRUE (everyCell (rows, &ProjectRowView::pluginsText, juce::String::fromUTF8 ("\xe2\x80\x93")));

    // The two versions of Dub Techno fold under the newer once the grouping arrives.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shownRow ("Dub/Dub Techno 2") == nullptr; }, 20000));
    const auto* lead = shownRow ("Dub/Dub Techno final");
    ASSERT_NE (lead, nullptr);
    // The group has two projects, as the log line says: the lead and one older version. The count
    // leaves out the lead itself.
    EXPECT_EQ (lead->olderVersionCount, 1);
    EXPECT_TRUE (log.contains ("Versions | groups 1 | projects 2 | ms "));
    EXPECT_TRUE (log.contains (" | read ms "));
    // No pumping follows this load, so the older version can be hidden just because the known
    // grouping is applied again, not because a new one came in.
    ASSERT_TRUE (content->loadProjects());
    EXPECT_EQ (shownRow ("Dub/Dub Techno 2"), nullptr) << "a reload unfolded the versions until the grouping came again";

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->projectListForTest().orderedRows().front().midiText.startsWith (juce::String::fromUTF8 ("\xe2\x80\x93")); }, 20000));
    EXPECT_TRUE (log.contains ("Library | midi counts | projects "));

    // Opening the group shows the older version under it; closing it with the older one
    // selected moves the selection to the lead.
    // Rows are replaced whenever counts arrive, so the lead is looked up again.
    content->libraryForTest().setVersionGroupOpen (shownRow ("Dub/Dub Techno final")->versionGroupId, true);
    // Looked up only after the group was opened, since a row pointer from before might belong to
    // replaced rows.
    const auto* older = shownRow ("Dub/Dub Techno 2");
    ASSERT_NE (older, nullptr);
    EXPECT_TRUE (older->isOlderVersion);
    // The selected row is the one that closing the group hides. The selection has to move to the
    // lead, or it would name a row that is no longer shown.
    content->libraryViewForTest().projectTable().selectUid (made.uids.at ("Dub/Dub Techno 2"));
    // Copied out of the row, so the id does not depend on the row still being there while the list
    // is rebuilt.
    const auto groupId = shownRow ("Dub/Dub Techno final")->versionGroupId;
    content->libraryForTest().setVersionGroupOpen (groupId, false);
    EXPECT_EQ (shownRow ("Dub/Dub Techno 2"), nullptr);
    EXPECT_EQ (content->libraryViewForTest().projectTable().selectedUid(), made.uids.at ("Dub/Dub Techno final"));
}

TEST_F (LibraryListFixture, SortedByMidiTheRowsWaitForTheCounts)
{
    // Set before loading, so the load itself has to cope with a sort column that has no values
    // yet.
    content->libraryForTest().setTableSortForTest (ProjectListModel::Midi, false);
    ASSERT_TRUE (content->loadProjects());
    // A second load with no pumping in between, so it is also tried while the counts of the first
    // may still be open.
    ASSERT_TRUE (content->loadProjects());
    // Without counts the rows keep path order.
    auto paths = [&]
    {
        juce::StringArray list;
        for (const auto& row : content->projectListForTest().orderedRows())
            list.add (row.path);
        return list;
    };
    auto sorted = paths();
    // The false keeps upper and lower case apart, so the list must be in plain character order.
    sorted.sort (false);
    EXPECT_EQ (paths(), sorted);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Library | midi counts | projects ") >= 1; }, 20000));
    // Two loads can each bring counts. The wait above is content with the first ones; this gives
    // later ones time to arrive before the order is checked.
    pumpMessagesFor (200);
    // Descending by count: P1 holds the most MIDI clips.
    EXPECT_EQ (content->projectListForTest().orderedRows().front().uid, made.uids.at ("P1/P1"));
}

TEST_F (LibraryListFixture, AnUnreadableListIsReported)
{
    // The start's own counts come first, so that only a count of the failed load could add a line.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Library | midi counts"); }, 20000));
    {
        // The inner scope ends this connection before the list is read. Renaming the table makes
        // the list's query fail while the database file itself stays readable.
        TonvikDatabase writer;
        ASSERT_TRUE (writer.open (made.database, TonvikDatabase::Role::Writer)) << writer.lastError;
        ASSERT_TRUE (writer.execute ("ALTER TABLE projects RENAME TO projects_gone")) << writer.lastError;
    }
    const auto before = log.count ("Library | midi counts");
    EXPECT_FALSE (content->loadProjects());
    EXPECT_TRUE (log.contains ("Project list | could not be read | "));
    // The rows of an earlier load must not stay on screen beside the error message.
    EXPECT_TRUE (shown().empty());
    EXPECT_EQ (content->libraryViewForTest().projectTable().emptyMessageForTest(),
               "The project list could not be read. Details are in the log.");
    // That something does not happen can be seen just by waiting a while and comparing the number
    // of log lines with the one taken before the load.
    pumpMessagesFor (300);
    EXPECT_EQ (log.count ("Library | midi counts"), before);
}

TEST_F (LibraryListFixture, ThePluginFilterFollowsTheCountTables)
{
    ASSERT_TRUE (content->loadProjects());
    // A reference to the live tables: what is written here is what the filter and its popup read,
    // without plugins having to be scanned.
    auto& tables = content->pluginsForTest().pluginCountsForTest();
    const auto song = idOf ("Songs/A/My Song/My Song");
    const auto p1 = idOf ("P1/P1");
    tables.counts[song] = { true, true, 2, 1, { "Lost" }, {} };
    tables.counts[p1] = { true, true, 1, 0, {}, {} };
    tables.projectsByKey["synth|"] = { song, p1 };
    // An id that stands for no project in the list. The plugin is therefore known but has nothing
    // to count, which gives the "0" expected below.
    tables.projectsByKey["unused|"] = { 999999 };
    tables.names["synth|"] = "Synth";
    tables.names["unused|"] = "Unused";

    auto& popup = content->libraryViewForTest().pluginPopupContent();
    // Choosing a group narrows the list to the ids stored under its key, here the two projects
    // entered above.
    popup.chooseForTest ("group", "synth|", "Synth");
    EXPECT_EQ (shown().size(), 2u);
    // The plugin that no listed project uses comes last, with 0.
    const auto groups = popup.listForTest().shownChoices();
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0].key, "synth|");
    EXPECT_EQ (groups[1].key, "unused|");
    EXPECT_EQ (groups[1].count, "0");

    // Chosen again, the filter goes; "missing" is ignored while installs cannot be checked.
    popup.chooseForTest ("group", "synth|", "Synth");
    EXPECT_GT (shown().size(), 2u);
    // Without this the "missing" choice could be taken. With it the kind stays None, so the
    // ignored choice leaves no half-set filter behind.
    content->libraryForTest().pluginFilterForTest().canCheckInstalled = false;
    popup.chooseForTest ("missing", "", "");
    EXPECT_EQ (content->libraryForTest().pluginFilterForTest().kind, tonvik::ProjectPluginFilterState::Kind::None);
    // This is a filter and not a reset: it leaves two rows, whereas the unfiltered list has more.
    popup.chooseForTest ("all", "", "");
    EXPECT_EQ (shown().size(), 2u);
    // A group chosen while another kind is active takes its place, and does not switch the filter
    // off as choosing the same group twice does.
    popup.chooseForTest ("group", "synth|", "Synth");
    EXPECT_EQ (content->libraryForTest().pluginFilterForTest().kind, tonvik::ProjectPluginFilterState::Kind::OnePlugin);
}

TEST_F (LibraryListFixture, MastersAreLookedUpForTheRows)
{
    ASSERT_TRUE (content->loadProjects());
    // A new generation: nothing is looked up until asked.
    content->playbackForTest().reloadMasters();
    // A copy, because preparePlayable() writes its findings into the row it is given, and the list
    // may replace its own rows while messages are pumped. The first call starts the look-up and
    // shows the waiting text; the call after the work has ended fills in the result.
    auto row = *content->projectListForTest().rowForUid (made.uids.at ("Songs/A/My Song/My Song"));
    EXPECT_TRUE (content->playbackForTest().preparePlayable (row, nullptr));
    EXPECT_EQ (row.masterText, "master: not looked up yet");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().hasOpenMasterWork(); }));
    content->playbackForTest().preparePlayable (row, nullptr);
    EXPECT_EQ (row.masterText, "master: My Song.wav, same name as the project");
    EXPECT_TRUE (row.masterFound);

    auto without = *content->projectListForTest().rowForUid (made.uids.at ("Odd/Waltz"));
    content->playbackForTest().preparePlayable (without, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().hasOpenMasterWork(); }));
    content->playbackForTest().preparePlayable (without, nullptr);
    // The folder could be searched but holds no fitting file, which is a different answer from the
    // unreadable folder below.
    EXPECT_EQ (without.masterText, "master: none found. Choose one with a right click.");
    EXPECT_TRUE (without.masterMissing);

    auto gone = *content->projectListForTest().rowForUid (made.uids.at ("Odd/Waltz"));
    // With a uid and a path of its own, the row stands for a project that has not been looked up
    // before, so the answer found for Waltz does not fit it.
    gone.uid = "elsewhere";
    // The folder "absent" is not created here, so the search has no folder to read.
    gone.path = made.database.getSiblingFile ("absent").getChildFile ("X.dawproject").getFullPathName();
    content->playbackForTest().preparePlayable (gone, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().hasOpenMasterWork(); }));
    content->playbackForTest().preparePlayable (gone, nullptr);
    EXPECT_EQ (gone.masterText, "master: the project folder is not readable");
}

TEST_F (LibraryListFixture, TheOpenProjectsWaveformsArriveByGeneration)
{
    TonvikQueries::ProjectViewRows rows;
    TonvikDatabase reader;
    ASSERT_TRUE (reader.open (made.database, TonvikDatabase::Role::Reader));
    // Reads the rows straight from the database instead of opening the project, so that the
    // request for waveforms is tested by itself. The query returns an error text, which is empty
    // on success.
    ASSERT_EQ (TonvikQueries::loadProjectView (reader, idOf ("P1/P1"), rows, 0), "");
    content->pageModelForTest().setRows (rows);
    content->playbackForTest().requestWaveforms (rows);
    const auto& requests = content->openProjectForTest().waveformRequests;
    // Counts the samples whose files are there. Just these may be requested: a request for a
    // missing file could not be answered with a waveform.
    std::size_t present = 0;
    for (const auto& sample : rows.samples)
        present += sample.missing ? 0 : 1;
    EXPECT_EQ (requests.size(), present);
    // The timer is what picks up finished waveforms, so it has to run while requests are open.
    EXPECT_TRUE (content->isPollTimerRunning());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().waveformsPendingForTest(); }, 20000));
    // Once nothing is pending, no sample may be left marked as waiting.
    EXPECT_TRUE (content->pageModelForTest().waitingSampleUids().isEmpty());
}

TEST_F (LibraryListFixture, OpeningAProjectBringsItsWaveformsSlicesAndPluginHook)
{
    ASSERT_TRUE (content->loadProjects());
    content->openProject (made.uids.at ("P1/P1"));
    ASSERT_TRUE (content->openProjectForTest().loaded);

    // Checked without pumping: opening the project must itself have made the requests.
    EXPECT_FALSE (content->openProjectForTest().waveformRequests.empty());
    EXPECT_TRUE (log.contains ("Arrangement | wave slices | clips 2 | ms ")) << "the arrangement's audio clips are read";
    // Asks just whether a function is attached, without calling it.
    EXPECT_TRUE ((bool) content->libraryViewForTest().projectDetail().pluginsView().onScanRequest);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().waveformsPendingForTest(); }, 20000));
    const auto& samples = content->pageModelForTest().samples();
    // One sample with a drawn picture is enough here. The pointer is tested before the points, as
    // a sample may have no picture.
    EXPECT_TRUE (std::any_of (samples.begin(), samples.end(), [] (const auto& sample) {
        return sample.wavePicture != nullptr && ! sample.wavePicture->points.empty();
    }));
}

namespace
{
// Builds the event by hand, so no real pointer is needed. The press and the current position are
// both the centre of the component, the click count is 2 and the mouse counts as not dragged.
juce::MouseEvent doubleClickOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = component.getLocalBounds().getCentre().toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, p, now, 2, false);
}

/** Where the name text starts in a painted cell, and whether any pixel has that colour. */
std::pair<int, bool> textIn (const juce::Image& image, juce::Colour colour)
{
    // Stays -1 if no pixel differs from the background.
    int left = -1;
    bool found = false;
    // One pixel near the corner stands for the whole background, so nothing may be drawn there.
    const auto background = image.getPixelAt (1, 1);
    // Goes column by column from the left, so the first pixel that differs gives the left edge.
    // The search ends at the first pixel of the wanted colour; by then the edge is known, provided
    // that colour is not the background's.
    for (int x = 0; x < image.getWidth() && ! found; ++x)
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (left < 0 && pixel != background)
                left = x;
            // Transparency is left out of the comparison. Blended pixels at the edge of a letter
            // do not match, so the text needs at least one pixel in its full colour.
            if (pixel.withAlpha ((juce::uint8) 255) == colour)
            {
                found = true;
                break;
            }
        }
    return { left, found };
}
} // namespace

// The window as the user sees it on the view library: counts arriving, versions folding,
// masters, and a project opened by a double click and left with Escape.
TEST_F (LibraryListFixture, TheWindowOverTheViewLibrary)
{
    content->setSize (1280, 800);
    content->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    content->setVisible (true);
    auto& library = content->libraryViewForTest();
    library.importDialog().setVisible (false);
    auto& table = library.projectTable();
    // Row numbers shift when versions fold or open, so they are worked out anew at each use. The
    // result is -1 for a project that is not shown, and callers check for that before they use it
    // as an index.
    const auto rowOf = [&] (const juce::String& name)
    {
        for (int row = 0; row < (int) table.shownRows().size(); ++row)
            if (table.shownRows()[(size_t) row].uid == made.uids.at (name))
                return row;
        return -1;
    };

    // The MIDI column turns from a dash to numbers: the counts come back through the message
    // loop, which has not run yet.
    ASSERT_GE (rowOf ("P1/P1"), 0);
    EXPECT_EQ (table.shownRows()[(size_t) rowOf ("P1/P1")].midiText, juce::String::fromUTF8 ("\xe2\x80\x93"));
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        const auto row = rowOf ("P1/P1");
        return row >= 0 && table.shownRows()[(size_t) row].midiText.containsOnly ("0123456789")
               && table.shownRows()[(size_t) row].midiText.isNotEmpty();
    }, 20000));

    // "Dub Techno final" leads its group with an arrow and "+ 1 version"; opening it shows
    // "Dub Techno 2" indented in the secondary text colour.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rowOf ("Dub/Dub Techno 2") < 0; }, 20000));
    const auto lead = rowOf ("Dub/Dub Techno final");
    ASSERT_GE (lead, 0);
    EXPECT_EQ (table.shownRows()[(size_t) lead].olderVersionCount, 1);
    auto* leadCell = table.listBox().getCellComponent (ProjectListModel::Name, lead);
    ASSERT_NE (leadCell, nullptr);
    // Relies on the arrow being the first child of the name cell. If another child is added in
    // front of it, the cast gives null and the next check fails.
    auto* arrow = dynamic_cast<juce::Button*> (leadCell->getChildComponent (0));
    ASSERT_NE (arrow, nullptr);
    EXPECT_TRUE (arrow->isVisible());
    // triggerClick() posts the click as a message instead of handling it at once, so the older row
    // can appear only after pumping.
    arrow->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rowOf ("Dub/Dub Techno 2") >= 0; }, 2000));
    // Opening the group has moved rows, so the numbers from before are not used for the cells from
    // here on.
    auto* olderCell = table.listBox().getCellComponent (ProjectListModel::Name, rowOf ("Dub/Dub Techno 2"));
    ASSERT_NE (olderCell, nullptr);
    // Paints the cell into an image, so what is tested is the drawn text and not a property of the
    // row.
    const auto [olderLeft, secondary] = textIn (olderCell->createComponentSnapshot (olderCell->getLocalBounds()), juce::Colour (0xFFB4B9C0));
    EXPECT_TRUE (secondary);
    const auto [leadLeft, leadSecondary] = textIn (
        table.listBox().getCellComponent (ProjectListModel::Name, rowOf ("Dub/Dub Techno final"))->createComponentSnapshot ({ 0, 0, 60, 24 }),
        juce::Colour (0xFFB4B9C0));
    juce::ignoreUnused (leadSecondary);
    EXPECT_GT (olderLeft, leadLeft + 10) << "the older version is indented";

    // My Song A's Master cell shows its master's waveform.
    EXPECT_TRUE (pumpMessagesUntil ([&] {
        const auto row = rowOf ("Songs/A/My Song/My Song");
        // The table has components just for rows that are on screen, so the cell can be null even
        // for a row that is in the list.
        auto* cell = row < 0 ? nullptr : table.listBox().getCellComponent (ProjectListModel::Master, row);
        if (cell == nullptr)
            return false;
        cell->repaint();
        // The wave is read from a copy prepared here, as the shown rows are not to be changed by
        // the test.
        auto copy = table.shownRows()[(size_t) row];
        content->playbackForTest().preparePlayable (copy, nullptr);
        return ! copy.masterWave.empty();
    }, 20000));

    // A double click on P1 opens its page; Loop's waveform follows within a second; Escape
    // goes back to the table with P1 selected.
    const auto p1 = rowOf ("P1/P1");
    ASSERT_GE (p1, 0);
    auto* p1Row = table.listBox().getComponentForRowNumber (p1);
    ASSERT_NE (p1Row, nullptr);
    p1Row->mouseDoubleClick (doubleClickOn (*p1Row));
    ASSERT_TRUE (library.isDetailVisibleForTest());
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "All projects");
    // Taken after the page has opened, so it measures the wait for the waveform and not the
    // opening. It also catches a single slow step that would carry the pumping past its limit.
    const auto opened = juce::Time::getMillisecondCounterHiRes();
    const auto loopWave = [&] {
        for (const auto& sample : content->pageModelForTest().samples())
            if (sample.name == "loop.wav")
                return sample.wavePicture != nullptr && ! sample.wavePicture->points.empty();
        return false;
    };
    EXPECT_TRUE (pumpMessagesUntil (loopWave, 1000));
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - opened, 1000.0);

    // Handed to the controller directly, so the result does not depend on which window has the
    // keyboard. True means that the key was used.
    EXPECT_TRUE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (library.isDetailVisibleForTest());
    EXPECT_EQ (table.selectedUid(), made.uids.at ("P1/P1"));
    content->removeFromDesktop();
}
