/*
 * Builds the window for choosing an instrument and its starting preset, and keeps the selection in
 * two indexes: projectIndex below 0 means the default preset, and a project counts as a full
 * choice only once trackIndex is set too. The choose and set methods change that state and then
 * call updateRows(), which recreates both row columns and refreshes the notes, facts, Use button
 * and layout. Previews are not played here: the rows ask the owner through callbacks, and the
 * owner reports back through setPreviewState() and setPreviewPlayhead(). Callbacks are tested
 * before they are called, so the owner may leave them unset.
 */
#include "UI/Export/ExportSoundPicker.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"

namespace
{
// Decides by the id's prefix, with case counting: "vst3:abc" and "clap:abc" pass, while "VST3:abc"
// and an empty id do not.
bool takesDefaultPreview (const juce::String& pluginId)
{
    return pluginId.startsWith ("vst3:") || pluginId.startsWith ("clap:");
}

void styleNote (juce::Label& label)
{
    label.setFont (TonvikLookAndFeel::font (11.0f, false));
    label.setColour (juce::Label::textColourId, Palette::textMuted);
    label.setJustificationType (juce::Justification::topLeft);
    // A minimum scale of 1 keeps the label from squeezing its text horizontally when the column is
    // narrow.
    label.setMinimumHorizontalScale (1.0f);
}

void styleViewport (juce::Viewport& view, juce::Component& column)
{
    // False leaves ownership with the caller: the columns are members of the window, so the
    // viewport must not delete them.
    view.setViewedComponent (&column, false);
    view.setScrollBarsShown (true, false);
    view.setScrollBarThickness (6);
    view.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::outlineStrong);
}
} // namespace

ExportSoundPicker::ColumnDivider::ColumnDivider()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void ExportSoundPicker::ColumnDivider::mouseDrag (const juce::MouseEvent& e)
{
    // The position is converted to the parent's coordinates because the divider itself moves
    // during a drag; its own x would shift with each new layout.
    if (onDrag && getParentComponent() != nullptr)
        onDrag (e.getEventRelativeTo (getParentComponent()).getPosition().x);
}

//==============================================================================
ExportSoundPicker::ExportSoundPicker()
    : juce::DocumentWindow (juce::translate ("Instrument for MIDI tracks"), juce::Colour (0xff212429),
                            juce::DocumentWindow::closeButton),
      cancel (juce::translate ("Cancel"), TonvikButton::Tier::Secondary),
      use (juce::translate ("Use this"), TonvikButton::Tier::Primary)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, 10000, 10000);

    title.setText (juce::translate ("Instrument for MIDI tracks"), juce::dontSendNotification);
    title.setFont (TonvikLookAndFeel::font (19.0f, false));
    title.setColour (juce::Label::textColourId, Palette::text);
    content.addAndMakeVisible (title);
    intro.setFont (TonvikLookAndFeel::font (12.0f, false));
    intro.setColour (juce::Label::textColourId, Palette::textMuted);
    intro.setJustificationType (juce::Justification::topLeft);
    intro.setMinimumHorizontalScale (1.0f);
    content.addAndMakeVisible (intro);
    for (int i = 0; i < 3; ++i)
    {
        steps[(size_t) i] = std::make_unique<StepNumber> (i + 1);
        content.addAndMakeVisible (*steps[(size_t) i]);
    }

    search.setTextToShowWhenEmpty (juce::translate ("Search projects and tracks"), Palette::textMuted);
    search.setColour (juce::TextEditor::backgroundColourId, Palette::inset);
    search.setColour (juce::TextEditor::outlineColourId, Palette::outline);
    search.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    search.setColour (juce::TextEditor::textColourId, Palette::text);
    // The search text is stored in lower case once, and updateRows() lowers each name before
    // comparing, so the search ignores case.
    search.onTextChange = [this] {
        searchText = search.getText().toLowerCase();
        updateRows();
    };
    // A focused text editor takes Escape for itself, so the window's keyPressed() cannot be relied
    // on while the user types here.
    search.onEscapeKey = [this] { cancelWindow(); };
    content.addAndMakeVisible (search);

    status.setJustificationType (juce::Justification::centred);
    status.setColour (juce::Label::textColourId, Palette::textMuted);
    content.addAndMakeVisible (status);

    styleViewport (projectsView, projectsColumn);
    styleViewport (tracksView, tracksColumn);
    content.addAndMakeVisible (projectsView);
    content.addAndMakeVisible (tracksView);
    styleNote (projectsNote);
    styleNote (tracksNote);
    projectsColumn.addAndMakeVisible (projectsNote);
    tracksColumn.addAndMakeVisible (tracksNote);

    // Dragging the first divider changes the first column and fixes the second at its present
    // width, so that both saved widths are set together. With a content width of 900 and a second
    // column of 250, the first may grow to 900 - 236 - 250 = 414; a drag to x = 500 gives 482 and
    // is cut to 414. The inner jmax keeps the upper limit from falling below the minimum in a
    // narrow window, as jlimit needs ordered limits.
    firstDivider.onDrag = [this] (int x) {
        const auto [first, second] = columnWidths (widthNow());
        const int minimum = firstColumnMinimum();
        savedFirst = juce::jlimit (minimum, juce::jmax (minimum, widthNow() - 236 - second), x - 18);
        savedSecond = second;
        layout();
        content.repaint();
    };
    // The mirror case: the first column is fixed and the second follows the pointer, never below
    // 200. With a first column of 300, x = 600 gives 600 - 300 - 18 = 282, and x = 450 gives 132,
    // which is raised to 200.
    secondDivider.onDrag = [this] (int x) {
        const auto [first, second] = columnWidths (widthNow());
        juce::ignoreUnused (second);
        savedFirst = first;
        savedSecond = juce::jlimit (200, juce::jmax (200, widthNow() - 236 - first), x - first - 18);
        layout();
        content.repaint();
    };
    content.addAndMakeVisible (firstDivider);
    content.addAndMakeVisible (secondDivider);

    cancel.onClick = [this] { cancelWindow(); };
    use.onClick = [this] { useChoice(); };
    content.addAndMakeVisible (cancel);
    content.addAndMakeVisible (use);

    // The content is a member, so the window only borrows it. It is set before setSize() so that
    // the first resize already reaches it.
    setContentNonOwned (&content, false);
    setSize (initialWidth, initialHeight);
    updateFacts();
    updateRows();
}

ExportSoundPicker::~ExportSoundPicker()
{
    // Borrowed components are detached while they still exist: members are destroyed before the
    // DocumentWindow base, which would otherwise still hold the content. The timer is stopped
    // first so that no tick comes during the teardown.
    stopTimer();
    projectsView.setViewedComponent (nullptr, false);
    tracksView.setViewedComponent (nullptr, false);
    trackRowList.clear();
    projectRowList.clear();
    list.reset();
    clearContentComponent();
}

//==============================================================================
void ExportSoundPicker::setProjects (std::vector<ExportSoundProject> next)
{
    // The running preview and its texts belong to tracks of the old projects, so they are dropped
    // before the vector is replaced.
    stopPreview();
    clearPreview();
    stopTimer();
    projects = std::move (next);
    status.setText ({}, juce::dontSendNotification);
    // This has to be cleared before the saved track is restored below, because chooseTrack()
    // returns at once while reading is set.
    reading = false;
    projectIndex = trackIndex = -1;
    // The saved ids are turned back into indexes, since positions may differ in the new vector: a
    // saved id 7 found at position 2 gives projectIndex 2. An id that is not found leaves -1, the
    // default preset.
    if (savedProject.has_value())
        for (int i = 0; i < (int) projects.size(); ++i)
            if (projects[(size_t) i].id == *savedProject)
                projectIndex = i;
    updateRows();
    if (projectIndex >= 0)
    {
        // Restoring does not call onProjectChosen. If the saved track is gone or not playable, the
        // project stays selected without a track and Use stays disabled. Only chooseTrack()
        // prepares the preview on this path.
        const auto& tracks = projects[(size_t) projectIndex].tracks;
        if (savedTrack.has_value())
            for (int i = 0; i < (int) tracks.size(); ++i)
                if (tracks[(size_t) i].id == *savedTrack)
                {
                    chooseTrack (i);
                    break;
                }
        return;
    }
    preloadSelection();
}

void ExportSoundPicker::setPluginName (const juce::String& name)
{
    // Only the intro changes at once; the rows and the empty-library note take the new name at the
    // next updateRows().
    pluginName = name;
    intro.setText (juce::translate ("Pick an instrument, then a preset from one of your projects. Presets are used exactly as "
                                    "they were saved there."),
                   juce::dontSendNotification);
}

void ExportSoundPicker::setInstrumentChoices (std::vector<ExportInstrumentItem> next, std::function<bool (int)> choose)
{
    // Looks for the current instrument among the new items. An equal plugin id settles it. An item
    // without an id can still match by name, format prefix and vendor: the id "vst3:abc" matches
    // an item of format "vst3" with the same name, if the item's vendor is empty or equal. An
    // instrument without an id is compared by name and vendor alone.
    bool listed = false;
    for (const auto& item : next)
    {
        if (instrument.pluginId.isNotEmpty())
        {
            if (item.pluginId == instrument.pluginId)
                listed = true;
            else if (item.pluginId.isEmpty() && item.name == instrument.name
                     && instrument.pluginId.startsWith (item.format + ":")
                     && (item.shownVendor().isEmpty() || item.shownVendor() == instrument.vendor))
                listed = true;
        }
        else if (item.name == instrument.name && item.shownVendor() == instrument.vendor)
        {
            listed = true;
        }
    }
    // Unlisted blocks the Use button. It is not set when no instrument has been named at all, nor
    // when the instrument is already marked missing.
    instrument.unlisted = ! listed && ! (instrument.pluginId.isEmpty() && instrument.name.isEmpty()) && ! instrument.missing;

    // The old list was built from the items, so it is destroyed before they are replaced, and the
    // new one is created after the move.
    list.reset();
    items = std::move (next);
    chooser = std::move (choose);
    list = std::make_unique<ExportInstrumentList> (
        items, instrument,
        [this] (int index) {
            // A copy: the chooser may hand over new choices, and with them a new chooser.
            const auto answer = chooser;
            return answer ? answer (index) : false;
        },
        [this] { cancelWindow(); }, nullptr);
    content.addAndMakeVisible (*list);
    // The new list was added last and would lie above the dividers, so they are raised again to
    // stay draggable.
    firstDivider.toFront (false);
    secondDivider.toFront (false);
    refreshUse();
    layout();
}

void ExportSoundPicker::setInstrumentChoice (const juce::String& pluginId, const juce::String& name, const juce::String& vendor)
{
    instrument.pluginId = pluginId;
    instrument.name = name;
    instrument.vendor = vendor;
    // An instrument set here counts as listed until setInstrumentChoices() compares it again; the
    // missing flag is left as it was.
    instrument.unlisted = false;
    if (list != nullptr)
        list->setState (instrument);
    refreshUse();
}

void ExportSoundPicker::setInstrumentMissing (bool missing)
{
    instrument.missing = missing;
    instrument.unlisted = false;
    if (list != nullptr)
        list->setState (instrument);
    refreshUse();
}

void ExportSoundPicker::setInstrumentDefaultIsOsc (bool osc)
{
    instrument.defaultIsOsc = osc;
    if (list != nullptr)
        list->setState (instrument);
}

void ExportSoundPicker::setInstrumentCounts (const std::vector<int>& counts)
{
    if (counts.size() != items.size())
        return;
    // The counts go into the items first, because refreshForCounts() is given none and has to find
    // them there.
    for (size_t i = 0; i < items.size(); ++i)
        items[i].projectCount = counts[i];
    if (list != nullptr)
        list->refreshForCounts();
}

// Compares item by item, so the same items in another order count as different. Project counts are
// left out on purpose of this test: they change through setInstrumentCounts() without a new list.
bool ExportSoundPicker::showsInstruments (const std::vector<ExportInstrumentItem>& other) const
{
    if (other.size() != items.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& a = items[i];
        const auto& b = other[i];
        if (a.name != b.name || a.pluginId != b.pluginId || a.path != b.path || a.format != b.format
            || a.shownVendor() != b.shownVendor() || a.selectable != b.selectable)
            return false;
    }
    return true;
}

void ExportSoundPicker::setPresetAvailable (bool available)
{
    // The flag is set before setProjects() runs, so that emptying the projects neither prepares a
    // preview nor shows the note about an empty library. Turning it on again does not bring the
    // projects back; they have to be set anew.
    presetAvailable = available;
    if (! available)
        setProjects ({});
    updateRows();
}

void ExportSoundPicker::setSavedSource (std::int64_t projectId, std::int64_t trackId)
{
    // Only remembered here; the selection follows at the next setProjects().
    savedProject = projectId;
    savedTrack = trackId;
}

void ExportSoundPicker::setTrackPictures (std::int64_t projectId, const std::vector<ExportSoundTrackPicture>& pictures)
{
    // Pictures are matched by track id, and tracks without one keep what they had. The rows are
    // then rebuilt because they receive their picture when they are created.
    for (auto& project : projects)
    {
        if (project.id != projectId)
            continue;
        for (auto& track : project.tracks)
            for (const auto& picture : pictures)
                if (picture.trackId == track.id)
                {
                    track.picture = picture.picture;
                    track.pictureLabel = picture.label;
                    track.previewKind = picture.previewKind;
                }
    }
    updateRows();
}

void ExportSoundPicker::setLoading (bool on)
{
    // While this is set, updateRows() holds back the note that no project uses the plugin, since
    // an empty vector does not yet prove it.
    loading = on;
    status.setText (on ? juce::translate ("Loading projects") : juce::String(), juce::dontSendNotification);
    status.setVisible (true);
    updateRows();
}

void ExportSoundPicker::setReading (bool on)
{
    // While settings are read, the choose methods and useChoice() refuse to act, so the selection
    // cannot change under the read. Cancelling still works.
    reading = on;
    status.setText (on ? juce::translate ("Reading settings") : juce::String(), juce::dontSendNotification);
    status.setVisible (true);
    refreshUse();
}

void ExportSoundPicker::setError (const juce::String& text)
{
    status.setText (text, juce::dontSendNotification);
    status.setVisible (true);
    loading = false;
}

void ExportSoundPicker::refreshUse()
{
    // A project without a chosen track is neither a default nor a track selection, so it leaves
    // the button disabled.
    use.setEnabled (! reading && ! instrument.unlisted && (defaultSelected() || trackSelected()));
}

//==============================================================================
void ExportSoundPicker::stopPreview()
{
    // Only asks the owner to stop. The preview state kept here changes through clearPreview() or
    // setPreviewState(), which the callers use as well.
    if (onStopPreview)
        onStopPreview();
}

void ExportSoundPicker::clearPreview()
{
    previewPlaying = false;
    previewTrack = 0;
    playhead = 0.0;
    previewText.clear();
    previewTexts.clear();
}

void ExportSoundPicker::chooseDefault()
{
    if (reading)
        return;
    stopPreview();
    previewTexts.clear();
    projectIndex = trackIndex = -1;
    previewPlaying = false;
    updateRows();
    preloadSelection();
}

void ExportSoundPicker::chooseProject (int index)
{
    // The index counts in projects, not in the filtered rows, and an index out of range is
    // ignored.
    if (reading || index < 0 || index >= (int) projects.size())
        return;
    stopPreview();
    clearPreview();
    projectIndex = index;
    trackIndex = -1;
    updateRows();
    // A sole track needs no second click. chooseTrack() makes its own checks, so a track that is
    // not playable stays unchosen.
    if (projects[(size_t) index].tracks.size() == 1)
        chooseTrack (0);
    if (onProjectChosen)
        onProjectChosen (projects[(size_t) index].id);
}

void ExportSoundPicker::chooseTrack (int index)
{
    if (reading || projectIndex < 0)
        return;
    const auto& tracks = projects[(size_t) projectIndex].tracks;
    // The range is tested before the element is read, so the order of these conditions matters.
    if (index < 0 || index >= (int) tracks.size() || ! tracks[(size_t) index].playable)
        return;
    stopPreview();
    clearPreview();
    trackIndex = index;
    updateRows();
    updateFacts();
    refreshUse();
    preloadSelection();
}

bool ExportSoundPicker::defaultPresetPlayable() const
{
    return presetAvailable && takesDefaultPreview (instrument.pluginId);
}

void ExportSoundPicker::preloadSelection()
{
    // Lets the owner prepare the sound before Play is pressed. The default preset is prepared only
    // for ids that pass takesDefaultPreview(), a track for whatever instrument is set; a project
    // without a track prepares nothing.
    if (! onPreparePreview || ! presetAvailable)
        return;
    if (defaultSelected())
    {
        if (takesDefaultPreview (instrument.pluginId))
            onPreparePreview (-1, -1);
    }
    else if (trackSelected())
    {
        const auto& project = projects[(size_t) projectIndex];
        onPreparePreview (project.id, project.tracks[(size_t) trackIndex].id);
    }
}

//==============================================================================
void ExportSoundPicker::setPreviewState (std::int64_t track, const juce::String& text, bool playing)
{
    // Only one track is current, but texts are kept per track: if track 5 ends with a message and
    // track 6 then starts, row 5 still shows its message. An empty text removes the entry, and id
    // -1 stands for the default preset. The timer runs only while something plays.
    previewTrack = track;
    previewText = text;
    if (text.isEmpty())
        previewTexts.erase (track);
    else
        previewTexts[track] = text;
    previewPlaying = playing;
    if (playing)
    {
        startTimerHz (30);
    }
    else
    {
        playhead = 0.0;
        stopTimer();
    }
    updatePreviewRows();
}

void ExportSoundPicker::setPreviewPlayhead (std::int64_t track, double fraction)
{
    // Late reports for a track that is no longer current, or after playing ended, are dropped so
    // they cannot move another row's playhead.
    if (track != previewTrack || ! previewPlaying)
        return;
    // A fraction that is not a number counts as the start.
    playhead = fraction >= 0.0 ? juce::jmin (1.0, fraction) : 0.0;
    updatePreviewRows();
}

void ExportSoundPicker::timerCallback()
{
    if (onPreviewTick)
        onPreviewTick();
}

//==============================================================================
void ExportSoundPicker::cancelWindow()
{
    stopPreview();
    // Checked after stopPreview(), because the owner may already have reported the end from within
    // that callback.
    if (previewPlaying)
        setPreviewState (previewTrack, {}, false);
    if (onClosed)
        onClosed();
    // Hiding comes last: it triggers visibilityChanged() and so the layout report, which means
    // onClosed is called before onLayoutChanged.
    setVisible (false);
}

void ExportSoundPicker::useChoice()
{
    // The preview ends even when the choice is then refused. The window does not hide itself here;
    // that is left to the owner.
    stopPreview();
    if (previewPlaying)
        setPreviewState (previewTrack, {}, false);
    if (reading || instrument.unlisted)
        return;
    if (defaultSelected())
    {
        if (onUseDefault)
            onUseDefault();
    }
    else if (trackSelected() && onUseTrack)
    {
        const auto& project = projects[(size_t) projectIndex];
        onUseTrack (project.id, project.tracks[(size_t) trackIndex].id);
    }
}

void ExportSoundPicker::closeButtonPressed()
{
    cancelWindow();
}

bool ExportSoundPicker::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    cancelWindow();
    return true;
}

void ExportSoundPicker::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    // The layout is reported when the window is hidden, not when it appears.
    if (! isVisible())
        notifyLayout();
}

void ExportSoundPicker::notifyLayout()
{
    windowState = getWindowStateAsString();
    if (onLayoutChanged)
        onLayoutChanged (windowState, columnsText());
}

//==============================================================================
void ExportSoundPicker::updateRows()
{
    // Both columns are rebuilt from nothing; a destroyed row removes itself from its parent
    // column.
    trackRowList.clear();
    projectRowList.clear();
    shownProjects.clear();

    projectRowList.push_back (std::make_unique<ExportSoundProjectRow> (
        juce::translate ("Default preset"), juce::translate ("PLUGIN as it opens").replace ("PLUGIN", pluginName), projectIndex == -1,
        [this] { chooseDefault(); }, juce::translate ("Plugin default")));

    if (presetAvailable)
    {
        for (int i = 0; i < (int) projects.size(); ++i)
        {
            const auto& project = projects[(size_t) i];
            // A project stays visible if its own name or the name of one of its tracks matches.
            // The filter does not touch the selection, so a hidden project can remain chosen and
            // its tracks remain listed.
            bool shown = searchText.isEmpty() || project.name.toLowerCase().contains (searchText);
            for (const auto& track : project.tracks)
                shown = shown || track.name.toLowerCase().contains (searchText);
            if (! shown)
                continue;
            // Maps visible rows to projects. If the search leaves projects 1 and 4, this holds {1,
            // 4}; with the default row at position 0, row 2 is project 4. The click callback
            // therefore captures the project index, not the row position.
            shownProjects.push_back (i);
            projectRowList.push_back (std::make_unique<ExportSoundProjectRow> (project.name, project.summary, i == projectIndex,
                                                                                  [this, i] { chooseProject (i); }));
        }
    }
    for (auto& row : projectRowList)
        projectsColumn.addAndMakeVisible (*row);

    if (defaultSelected() && defaultPresetPlayable())
    {
        auto row = std::make_unique<ExportSoundTrackRow> (juce::translate ("Default preset"), ExportPreviewKind::demoNotes, demoPicture,
                                                          juce::translate ("Demo notes"), true, true, juce::String(), [] {});
        row->onPlay = [this] {
            // The row is marked as preparing before the owner is called, so that a result the
            // owner reports straight away is not overwritten.
            setPreviewState (-1, juce::translate ("Preparing preview"), true);
            if (onPlayPreview)
                onPlayPreview (-1, -1);
        };
        row->onStop = [this] {
            stopPreview();
            setPreviewState (-1, {}, false);
        };
        trackRowList.push_back (std::move (row));
    }
    else if (projectIndex >= 0 && presetAvailable)
    {
        const auto& project = projects[(size_t) projectIndex];
        const auto projectId = project.id;
        for (int i = 0; i < (int) project.tracks.size(); ++i)
        {
            const auto& track = project.tracks[(size_t) i];
            const auto trackId = track.id;
            auto row = std::make_unique<ExportSoundTrackRow> (track.name, track.previewKind, track.picture, track.pictureLabel,
                                                              track.playable, i == trackIndex, track.reason,
                                                              [this, i] { chooseTrack (i); });
            // The ids are captured by value because the callback outlives the loop's references.
            // Another preview is stopped first, as only one track can be current.
            row->onPlay = [this, projectId, trackId] {
                if (previewPlaying)
                    stopPreview();
                setPreviewState (trackId, juce::translate ("Preparing preview"), true);
                if (onPlayPreview)
                    onPlayPreview (projectId, trackId);
            };
            row->onStop = [this, trackId] {
                stopPreview();
                setPreviewState (trackId, {}, false);
            };
            trackRowList.push_back (std::move (row));
        }
    }
    for (auto& row : trackRowList)
        tracksColumn.addAndMakeVisible (*row);

    projectsNote.setText (! loading && projects.empty() && presetAvailable
                              ? juce::translate ("No project in your library uses PLUGIN yet. The default preset is the only choice.")
                                    .replace ("PLUGIN", pluginName)
                              : juce::String(),
                          juce::dontSendNotification);
    const bool demoTrack = trackSelected() && presetAvailable
                        && projects[(size_t) projectIndex].tracks[(size_t) trackIndex].previewKind == ExportPreviewKind::demoNotes;
    tracksNote.setText (demoTrack ? juce::translate ("This track has no notes of its own. Play uses demo notes, so you can still hear "
                                                     "the preset.")
                                  : juce::String(),
                        juce::dontSendNotification);

    // Fresh rows know nothing of a running preview, so texts, play state and playhead are given to
    // them again. Layout comes last, when all rows and notes are in place.
    updatePreviewRows();
    updateFacts();
    refreshUse();
    layout();
}

void ExportSoundPicker::updatePreviewRows()
{
    const bool withDefault = defaultSelected();
    for (size_t i = 0; i < trackRowList.size(); ++i)
    {
        // Relies on row i being track i of the chosen project, which holds because updateRows()
        // skips no track. Filtering the track rows would need a mapping like shownProjects.
        const std::int64_t id = withDefault ? -1 : projects[(size_t) projectIndex].tracks[i].id;
        const auto found = previewTexts.find (id);
        trackRowList[i]->setPreview (found != previewTexts.end() ? found->second : juce::String(), previewPlaying && previewTrack == id,
                                     playhead);
    }
    layoutTrackRows();
}

void ExportSoundPicker::updateFacts()
{
    factList.clear();
    // Without a track there is no complete choice to describe, so the facts stay empty. The return
    // also keeps the code below from reading tracks at index -1.
    if (projectIndex >= 0 && trackIndex < 0)
    {
        content.repaint();
        return;
    }
    factList.push_back ({ juce::translate ("Instrument"), instrument.name });
    if (defaultSelected())
    {
        factList.push_back ({ juce::translate ("Preset"), juce::translate ("Default preset") });
    }
    else
    {
        const auto& project = projects[(size_t) projectIndex];
        factList.push_back ({ juce::translate ("Preset from track"), project.tracks[(size_t) trackIndex].name });
        factList.push_back ({ juce::translate ("In project"), project.name });
    }
    if (midiTrackCount >= 0)
        factList.push_back ({ juce::translate ("Used for"),
                              countedText (midiTrackCount, "1 MIDI track", "COUNT MIDI tracks") });
    content.repaint();
}
