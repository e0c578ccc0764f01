/*
 * Keeps the projects of the sound list, filters them by the search text and shows the result as
 * heads and track rows in a viewport. New projects or a new search go through filterPluginSounds
 * into matches; rebuildRows then makes rows for the open projects, and layoutContent stacks them
 * and asks for the pictures in view. Rows are short-lived, so what must outlast them (preview
 * texts, lengths, render progress, look states) is stored by track id and put back by hookUp and
 * updatePreviewRows. User actions leave through the on... callbacks, and the owner answers through
 * the setters. While a preview plays, a 30 Hz timer calls onTick.
 */
#include "UI/Plugins/PluginSoundList.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int headHeight = 32;

juce::TextLayout wrapped (const juce::String& text, juce::Colour colour, int width)
{
    // The floor of 40 px keeps the text layout usable when the component is still unsized or very
    // narrow and the caller's width is zero or negative.
    return TextMeasure::wrappedLayout (text, TonvikLookAndFeel::font (11.0f, false), colour, juce::jmax (40, width));
}

bool holds (const std::vector<std::int64_t>& ids, std::int64_t id)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

juce::String tempoNote()
{
    return TRANS ("This project has tempo or time signature changes that are not known. The start values are used, so the "
                  "track may not line up with the original.");
}
} // namespace

//==============================================================================
void PluginSoundList::ScrollView::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (onVisibleAreaChanged)
        onVisibleAreaChanged();
}

PluginSoundList::Magnifier::Magnifier (SearchField& searchField) : field (searchField)
{
    // Clicks pass through the drawing to the search field beneath it.
    setInterceptsMouseClicks (false, false);
}

void PluginSoundList::Magnifier::paint (juce::Graphics& g)
{
    // The colour depends on the field's text, so searchChanged has to repaint this component too.
    g.setColour (field.getText().isNotEmpty() ? Palette::accentBright : Palette::textMuted);
    g.drawEllipse (2.0f, 2.0f, 9.0f, 9.0f, 1.5f);
    g.drawLine (10.0f, 10.0f, 14.0f, 14.0f, 1.5f);
}

//==============================================================================
PluginSoundList::PluginSoundList()
    : heads (*this), search (TRANS ("Search projects and tracks")), magnifier (search),
      useButton (TRANS ("Use in new project"), TonvikButton::Tier::Primary)
{
    // False means the viewport does not delete heads, which is a member of this list.
    viewport.setViewedComponent (&heads, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.onVisibleAreaChanged = [this]
    {
        // Scrolling is reported as user activity, and it can bring projects into view whose
        // pictures have not been asked for yet.
        if (onUserActivity)
            onUserActivity();
        requestVisiblePictures();
    };
    // The magnifier covers 7 to 23 px from the field's left edge, so typed text begins 5 px after
    // it.
    search.setLeftInset (28);
    search.onSearch = [this] (const juce::String&) { searchChanged(); };
    search.onCommit = [this] (const juce::String& text)
    {
        searchChanged();
        if (onSearchCommitted)
            onSearchCommitted (text);
    };
    search.onClearRecent = [this]
    {
        if (onClearRecentSearches)
            onClearRecentSearches();
    };
    useButton.setNarrow (true);
    useButton.setEnabled (false);
    useButton.onClick = [this]
    {
        // The selection is checked again at the click, so the callback gets only ids that are
        // still in the list.
        if (projectFor (selectedProject) != nullptr && selectedTrack() != nullptr && onUseInNewProject)
            onUseInNewProject (selectedProject, selectedTrackNumber);
    };

    addAndMakeVisible (search);
    addAndMakeVisible (magnifier);
    // The viewport and the button start hidden; resized shows them once there are matches or
    // projects.
    addChildComponent (viewport);
    addChildComponent (useButton);
}

PluginSoundList::~PluginSoundList()
{
    stopTimer();
    // The rows are children of heads and their callbacks capture this list, so they are destroyed
    // while the other members still exist.
    rows.clear();
}

juce::String PluginSoundList::searchText() const
{
    // This is the trimmed text of the last applied search, not the live text of the field.
    return query;
}

const ExportSoundProject* PluginSoundList::projectFor (std::int64_t p) const
{
    // The pointer goes into the projects vector and is valid only until that vector is replaced or
    // cleared.
    for (const auto& project : projects)
        if (project.id == p)
            return &project;
    return nullptr;
}

const PluginSoundMatch* PluginSoundList::matchFor (std::int64_t p) const
{
    for (const auto& match : matches)
        if (match.projectId == p)
            return &match;
    return nullptr;
}

const ExportSoundTrack* PluginSoundList::selectedTrack() const
{
    if (const auto* project = projectFor (selectedProject))
        for (const auto& track : project->tracks)
            if (track.id == selectedTrackNumber)
                return &track;
    return nullptr;
}

int PluginSoundList::trackCount() const
{
    // Counts the tracks of all projects, including closed ones and those the search hides.
    int count = 0;
    for (const auto& project : projects)
        count += (int) project.tracks.size();
    return count;
}

ExportSoundTrackRow* PluginSoundList::rowFor (std::int64_t track) const
{
    // Null is normal here: a track has no row while its project is closed or filtered out.
    for (const auto& [id, row] : rows)
        if (id == track)
            return row.get();
    return nullptr;
}

void PluginSoundList::forEachRowOf (std::int64_t track, const std::function<void (ExportSoundTrackRow&)>& apply) const
{
    // Goes on after the first hit, so every row with this id gets the change. The function passed
    // in must not rebuild the rows, because the vector is being walked.
    for (const auto& [id, row] : rows)
        if (id == track)
            apply (*row);
}

//==============================================================================
void PluginSoundList::setProjects (std::vector<ExportSoundProject> list)
{
    stopTimer();
    // The flag is derived here from the track list, so a value set by the caller is overwritten.
    for (auto& project : list)
        project.hasTracks = ! project.tracks.empty();
    projects = std::move (list);

    hoveredProject = 0;
    message.clear();
    openProjects.clear();
    selectedProject = selectedTrackNumber = previewTrack = 0;
    previewTexts.clear();
    previewLengths.clear();
    previewPlaying = false;
    playhead = 0.0;
    renderProgress.clear();
    wholeTrackReady.clear();
    lookStates.clear();
    lookThumbnails.clear();
    picturesRequested.clear();
    // The last choice made through setAllOpen also decides how a new list starts.
    if (defaultOpen)
        for (const auto& project : projects)
            openProjects.push_back (project.id);

    // Text already in the field stays in force and filters the new projects at once.
    query = search.getText().trim();
    matches = filterPluginSounds (projects, query);
    // With the key cleared, any head in the new list makes rebuildRows create new rows. Equal ids
    // would otherwise keep rows that hold the old track data.
    shownKey.clear();
    rebuildRows();
    resized();
    viewport.setViewPosition (0, 0);
    requestVisiblePictures();
    if (onContentChanged)
        onContentChanged();
}

void PluginSoundList::searchChanged()
{
    query = search.getText().trim();
    // Open and close choices made during a search last while the text is edited and are dropped
    // when it becomes empty.
    if (query.isEmpty())
        searchOpen.clear();
    matches = filterPluginSounds (projects, query);
    magnifier.repaint();
    resized();
    rebuildRows();
    heads.repaint();
    repaint();
    if (onContentChanged)
        onContentChanged();
}

void PluginSoundList::clearSearch()
{
    if (search.getText().isEmpty())
        return;
    // The field is emptied through its silent setter, so the new state is applied by calling
    // searchChanged directly.
    search.setTextSilently ({});
    searchChanged();
}

//==============================================================================
bool PluginSoundList::shownOpen (std::int64_t p) const
{
    // During a search the user's own choice comes first. Without one, a project found through its
    // tracks is shown open so that the hits can be seen, while a project whose name matched keeps
    // its state from outside the search.
    if (searchText().isNotEmpty())
    {
        if (const auto chosen = searchOpen.find (p); chosen != searchOpen.end())
            return chosen->second;
        if (const auto* match = matchFor (p); match != nullptr && ! match->projectNameMatched)
            return true;
    }
    return holds (openProjects, p);
}

bool PluginSoundList::allOpen() const
{
    for (const auto& match : matches)
        if (! shownOpen (match.projectId))
            return false;
    // Only the projects in the current matches count, and an empty result is not reported as all
    // open.
    return ! matches.empty();
}

void PluginSoundList::toggleProject (std::int64_t p)
{
    // Read before anything changes, since shownOpen looks at the very containers that are modified
    // below.
    const bool wasOpen = shownOpen (p);
    if (onUserActivity)
        onUserActivity();
    // A toggle during a search goes to searchOpen alone, so clearing the search brings back the
    // earlier state. A project open in openProjects and closed during a search is open again
    // afterwards.
    if (searchText().isNotEmpty())
        searchOpen[p] = ! wasOpen;
    else if (wasOpen)
        openProjects.erase (std::remove (openProjects.begin(), openProjects.end(), p), openProjects.end());
    else
        openProjects.push_back (p);
    rebuildRows();
    if (! wasOpen)
        requestVisiblePictures();
}

void PluginSoundList::setAllOpen (bool open)
{
    defaultOpen = open;
    if (searchText().isNotEmpty())
    {
        // During a search only the matched projects change, but defaultOpen above still takes the
        // new value for the next list.
        for (const auto& match : matches)
            searchOpen[match.projectId] = open;
    }
    else
    {
        openProjects.clear();
        if (open)
            for (const auto& project : projects)
                openProjects.push_back (project.id);
    }
    rebuildRows();
    requestVisiblePictures();
    if (onAllOpenChanged)
        onAllOpenChanged (open);
}

//==============================================================================
void PluginSoundList::rebuildRows()
{
    // The key lists what is on show: each matched project as (id, 0), followed by its tracks if it
    // is open. Project 7 open with tracks 3 and 5, then project 9 closed, gives (7,0) (7,3) (7,5)
    // (9,0). Opening, closing or filtering changes it.
    std::vector<std::pair<std::int64_t, std::int64_t>> key;
    std::vector<bool> open (matches.size());
    for (size_t m = 0; m < matches.size(); ++m)
    {
        const auto& match = matches[m];
        key.emplace_back (match.projectId, 0);
        open[m] = shownOpen (match.projectId);
        if (open[m])
            for (const auto t : match.trackIds)
                key.emplace_back (match.projectId, t);
    }

    // With the same heads and tracks the rows are kept and only the marked search text is renewed.
    // This spares rebuilding them for every letter typed that does not change the result.
    if (key == shownKey)
    {
        for (auto& [id, row] : rows)
            if (row->matchText != query)
            {
                row->matchText = query;
                row->repaint();
            }
        layoutContent();
        return;
    }

    shownKey = std::move (key);
    // Rows are taken out of their parent before they are destroyed.
    for (auto& [id, row] : rows)
        heads.removeChildComponent (row.get());
    rows.clear();

    std::map<std::int64_t, size_t> matchIndex;
    for (size_t m = 0; m < matches.size(); ++m)
        matchIndex.emplace (matches[m].projectId, m);
    for (const auto& project : projects)
    {
        const auto found = matchIndex.find (project.id);
        if (found == matchIndex.end() || ! open[found->second])
            continue;
        const auto& shownTracks = matches[found->second].trackIds;
        // Both lists are walked together, and next moves on only at a hit. With project tracks 1,
        // 2, 3, 4 and matched tracks 2, 4, the walk skips 1, takes 2, skips 3 and takes 4. A match
        // list in another order would lose tracks.
        size_t next = 0;
        for (const auto& track : project.tracks)
        {
            // The match lists its tracks in project order.
            if (next >= shownTracks.size() || shownTracks[next] != track.id)
                continue;
            ++next;
            // The ids are copied for the callbacks, because project and track are references into
            // a vector that setProjects and setMessage replace or clear.
            const auto p = project.id, t = track.id;
            auto row = std::make_unique<ExportSoundTrackRow> (track.name, track.previewKind, track.picture, track.pictureLabel,
                                                              track.playable, p == selectedProject && t == selectedTrackNumber,
                                                              track.reason, [this, p, t] { selectTrack (p, t, true); });
            hookUp (*row, project, track);
            row->matchText = query;
            heads.addAndMakeVisible (*row);
            rows.emplace_back (t, std::move (row));
        }
    }
    updateUseButton();
    // New rows start without preview state; this puts it back and also runs the layout that gives
    // them their bounds.
    updatePreviewRows();
}

void PluginSoundList::hookUp (ExportSoundTrackRow& row, const ExportSoundProject& project, const ExportSoundTrack& track)
{
    const auto p = project.id, t = track.id;
    row.onPlay = [this, p, t]
    {
        // Selecting another track already stops a running preview and clears previewPlaying. The
        // stop below is therefore for pressing play on the selected track while a preview is
        // running.
        selectTrack (p, t, false);
        if (previewPlaying && onStopRequested)
            onStopRequested();
        // Set before the request goes out, so that a state the owner reports from inside
        // onPlayRequested is not overwritten.
        setPreviewState (t, TRANS ("Preparing preview"), true);
        if (onPlayRequested)
            onPlayRequested (p, t);
    };
    row.onStop = [this, t]
    {
        if (onStopRequested)
            onStopRequested();
        setPreviewState (t, {}, false);
    };
    row.onSeek = [this, p, t] (double position)
    {
        const double now = BarMotion::now();
        forEachRowOf (t, [&] (ExportSoundTrackRow& shown) { shown.jumpMotionTo (position, now); });
        // If this track is the one playing, only the seek is sent and playback goes on. Otherwise
        // a running preview is stopped and the row shows the preparing text first.
        const bool straight = previewPlaying && previewTrack == t;
        if (! straight)
        {
            if (previewPlaying && onStopRequested)
                onStopRequested();
            setPreviewState (t, TRANS ("Preparing preview"), true);
        }
        if (onSeekRequested)
            onSeekRequested (p, t, position);
    };
    row.onAudioGripPressed = [this, p, t]
    {
        // The same callback serves press and drag: null means the grip was only pressed, a
        // component is the source of a drag.
        if (onAudioRequested)
            onAudioRequested (p, t, nullptr);
    };
    row.onDragAudio = [this, p, t] (juce::Component* source)
    {
        if (onAudioRequested)
            onAudioRequested (p, t, source);
    };
    row.onDragMidi = [this, p, t] (juce::Component* source)
    {
        if (onMidiDragRequested)
            onMidiDragRequested (p, t, source);
    };

    row.showMotion = motion;
    row.showDragGrips();
    row.formatText = track.formatLabel;
    // The look tile, its state and its thumbnail are set up only for tracks with runsHere.
    if (track.runsHere)
    {
        row.showLookTile (track.playable);
        row.onShowLook = [this, p, t]
        {
            if (onLookRequested)
                onLookRequested (p, t);
        };
        if (const auto state = lookStates.find (t); state != lookStates.end())
            row.setLookState (state->second);
        if (const auto thumbnail = lookThumbnails.find (t); thumbnail != lookThumbnails.end())
            row.setLookThumbnail (thumbnail->second);
    }
    if (project.tempoApproximate)
        row.setDragTooltip (tempoNote());
    // A track with a session note gets an audio tooltip of its own, which repeats the tempo note
    // on a second line when that applies too.
    if (track.sessionNote.isNotEmpty())
        row.setAudioTooltip (project.tempoApproximate ? track.sessionNote + "\n" + tempoNote() : track.sessionNote);
    // From here on, values that arrived earlier for this track are given to the new row, which
    // would otherwise lose them at each rebuild.
    if (const auto length = previewLengths.find (t); length != previewLengths.end())
        row.previewSeconds = length->second;
    if (const auto fraction = renderProgress.find (t); fraction != renderProgress.end())
        row.setRenderProgress (fraction->second);
    if (holds (wholeTrackReady, t))
        row.setWholeTrackReady (true);
}

void PluginSoundList::updateUseButton()
{
    const auto* track = selectedTrack();
    // Keep this in step with the test in selectTrack: the track must be playable and have some
    // kind of preview.
    useButton.setEnabled (track != nullptr && track->playable && track->previewKind != ExportPreviewKind::none);
}

void PluginSoundList::layoutContent()
{
    // Room for the scroll bar is taken off whether or not it shows, so the row width does not jump
    // when it appears.
    const int width = juce::jmax (viewport.getWidth() - viewport.getScrollBarThickness(), 1);
    heads.heads.clear();
    int y = 0;
    // Projects, matches and rows are in the same order, so one pass with two indexes is enough. An
    // open project with rows 48 and 60 px high has its head at 0 and its rows at 32 and 80, and
    // the next head comes at 140.
    size_t next = 0, match = 0;
    for (const auto& project : projects)
    {
        // The matches keep the projects' order.
        if (match >= matches.size() || matches[match].projectId != project.id)
            continue;
        ++match;
        heads.heads.push_back ({ project.id, 0, y, width, headHeight, PluginSoundHeads::shownNameWidth (project, width) });
        y += headHeight;
        if (! shownOpen (project.id))
            continue;
        for (const auto& track : project.tracks)
            if (next < rows.size() && rows[next].first == track.id)
            {
                auto& row = *rows[next].second;
                const int height = row.heightFor (width);
                row.setBounds (0, y, width, height);
                y += height;
                ++next;
            }
    }
    heads.setSize (width, y);
    heads.repaint();
    requestVisiblePictures();
}

//==============================================================================
void PluginSoundList::selectTrack (std::int64_t p, std::int64_t t, bool fromRowClick)
{
    // Choosing the selected track again does nothing: no callback fires and its preview goes on.
    if (p == selectedProject && t == selectedTrackNumber)
        return;
    // The owner is asked to stop while the old preview state is still in place; only then is it
    // reset.
    if (previewPlaying && onStopRequested)
        onStopRequested();
    stopTimer();
    previewTexts.clear();
    previewPlaying = false;
    previewTrack = 0;
    playhead = 0.0;

    selectedProject = p;
    selectedTrackNumber = t;
    for (auto& [id, row] : rows)
        row->setSelected (id == t);
    updatePreviewRows();
    if (onTrackSelected)
        onTrackSelected (p, t);

    // Looked up after onTrackSelected, since a handler that changes the projects would leave an
    // earlier pointer dangling.
    const auto* track = selectedTrack();
    const bool usable = track != nullptr && track->playable && track->previewKind != ExportPreviewKind::none;
    useButton.setEnabled (usable);
    // Only a click on the row itself reports a track click; play selects the track with
    // fromRowClick false.
    if (fromRowClick && usable && onTrackClicked)
        onTrackClicked (p, t);
}

//==============================================================================
void PluginSoundList::setPreviewState (std::int64_t t, const juce::String& text, bool playing)
{
    // Track 0 clears the texts of all tracks. For another id an empty text removes that track's
    // entry and leaves the others.
    if (t == 0)
        previewTexts.clear();
    else if (text.isNotEmpty())
        previewTexts[t] = text;
    else
        previewTexts.erase (t);
    previewTrack = t;
    previewPlaying = playing;
    // The playhead is kept while playing, so a changed text does not move it; stopping sets it
    // back to 0 and ends the timer.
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

void PluginSoundList::updatePreviewRows()
{
    applyPreviewRows();
    layoutContent();
}

bool PluginSoundList::applyPreviewRows()
{
    // True is returned only if some row's message changed, which tells setPreviewPlayhead whether
    // a new layout is needed.
    bool messageChanged = false;
    for (auto& [id, row] : rows)
    {
        const auto found = previewTexts.find (id);
        const auto text = found != previewTexts.end() ? found->second : juce::String();
        const bool playing = previewPlaying && id == previewTrack;
        const double position = playing ? playhead : 0.0;
        // Rows already showing this state are left alone: the playhead moves 30 times a second.
        const bool same = row->isPlaying() == playing && row->playheadPosition() == juce::jlimit (0.0, 1.0, position)
                       && (playing ? row->busy() == text && row->status().isEmpty()
                                   : row->status() == text && row->busy().isEmpty());
        if (same)
            continue;
        const auto before = row->message();
        row->setPreview (text, playing, position);
        messageChanged = messageChanged || row->message() != before;
    }
    return messageChanged;
}

void PluginSoundList::setPreviewPlayhead (std::int64_t t, double fraction)
{
    // Positions that arrive for another track or after the stop are dropped. Accepted ones are
    // kept within 0 to 1, so 1.2 becomes 1.0.
    if (t != previewTrack || ! previewPlaying)
        return;
    playhead = juce::jlimit (0.0, 1.0, fraction);
    // Thirty times a second: only a changed message can change the rows' heights.
    if (applyPreviewRows())
        layoutContent();
}

void PluginSoundList::setPreviewLength (std::int64_t t, double seconds)
{
    previewLengths[t] = seconds;
    forEachRowOf (t, [&] (ExportSoundTrackRow& row) { row.previewSeconds = seconds; });
}

void PluginSoundList::timerCallback()
{
    if (onTick)
        onTick();
}

void PluginSoundList::stopPreview()
{
    if (! previewPlaying)
        return;
    if (onStopRequested)
        onStopRequested();
    // Passing 0 also removes the status texts left on other tracks.
    setPreviewState (0, {}, false);
}

void PluginSoundList::setRenderProgress (std::int64_t t, std::optional<double> fraction)
{
    // No value means that no render is running: the stored entry goes, and the rows are told the
    // same.
    if (fraction.has_value())
        renderProgress[t] = *fraction;
    else
        renderProgress.erase (t);
    forEachRowOf (t, [&] (ExportSoundTrackRow& row) { row.setRenderProgress (fraction); });
}

void PluginSoundList::setWholeTrackReady (std::int64_t t, bool ready)
{
    // The id is removed first, so calling this twice with true leaves a single entry.
    wholeTrackReady.erase (std::remove (wholeTrackReady.begin(), wholeTrackReady.end(), t), wholeTrackReady.end());
    if (ready)
        wholeTrackReady.push_back (t);
    forEachRowOf (t, [&] (ExportSoundTrackRow& row) { row.setWholeTrackReady (ready); });
}

void PluginSoundList::setLookState (std::int64_t t, PluginLookTile::State state)
{
    lookStates[t] = state;
    forEachRowOf (t, [&] (ExportSoundTrackRow& row) { row.setLookState (state); });
}

void PluginSoundList::setLookThumbnail (std::int64_t t, const juce::Image& image)
{
    lookThumbnails[t] = image;
    forEachRowOf (t, [&] (ExportSoundTrackRow& row) { row.setLookThumbnail (image.createCopy()); });
}

void PluginSoundList::setTrackPictures (std::int64_t projectId, const std::vector<ExportSoundTrackPicture>& pictures)
{
    for (auto& project : projects)
    {
        if (project.id != projectId || ! project.hasTracks)
            continue;
        for (const auto& picture : pictures)
            for (auto& track : project.tracks)
                if (track.id == picture.trackId)
                {
                    track.picture = picture.picture;
                    track.pictureLabel = picture.label;
                    // An unplayable track keeps its preview kind, even when a picture arrives for
                    // it.
                    if (track.playable)
                        track.previewKind = picture.previewKind;
                }
    }
    // Rows take their picture in the constructor, and new pictures do not alter the key, so it is
    // cleared to get new rows.
    shownKey.clear();
    rebuildRows();
}

void PluginSoundList::setMotion (bool on)
{
    // Stored as well, because hookUp gives the value to rows made later.
    motion = on;
    for (auto& [id, row] : rows)
    {
        row->showMotion = on;
        row->repaint();
    }
}

void PluginSoundList::requestVisiblePictures()
{
    if (! onPicturesNeeded)
        return;
    const int top = viewport.getViewPositionY();
    const int bottom = top + viewport.getViewHeight();
    std::vector<std::int64_t> wanted;
    for (size_t i = 0; i < heads.heads.size(); ++i)
    {
        const auto& head = heads.heads[i];
        // A project reaches down to the next head, the last one to the end of the content. With
        // the view from 100 to 300, a project from 32 to 120 is wanted and one that ends at 100 is
        // not.
        const int headBottom = i + 1 < heads.heads.size() ? heads.heads[i + 1].y : heads.getHeight();
        if (shownOpen (head.projectId) && ! holds (picturesRequested, head.projectId) && head.y < bottom && top < headBottom)
            wanted.push_back (head.projectId);
    }
    // The ids are collected first, because a handler may answer at once through setTrackPictures,
    // which rebuilds the heads. Each id is marked before its call, so a nested pass does not ask
    // for it again.
    for (const auto p : wanted)
    {
        picturesRequested.push_back (p);
        onPicturesNeeded (p);
    }
}

void PluginSoundList::setMessage (const juce::String& text)
{
    message = text;
    hoveredProject = 0;
    // A message replaces the list for good: emptying the message later does not bring the projects
    // back, which takes a new setProjects.
    if (text.isNotEmpty() && ! projects.empty())
    {
        if (previewPlaying && onStopRequested)
            onStopRequested();
        stopTimer();
        projects.clear();
        matches.clear();
        shownKey.clear();
        openProjects.clear();
        previewTexts.clear();
        previewLengths.clear();
        previewPlaying = false;
        selectedProject = selectedTrackNumber = previewTrack = 0;
        rebuildRows();
    }
    viewport.setVisible (message.isEmpty());
    resized();
    repaint();
    if (onContentChanged)
        onContentChanged();
}

void PluginSoundList::setNotice (const juce::String& text)
{
    if (text == notice)
        return;
    notice = text;
    resized();
    repaint();
}

//==============================================================================
void PluginSoundList::resized()
{
    auto bounds = getLocalBounds();
    noticeArea = {};
    if (notice.isNotEmpty() && message.isEmpty())
    {
        // The height is the wrapped text plus 6 px above and below, and the 20 px off the width
        // are the side margins paint uses. A text 26.4 px high gives 27 + 12 = 39.
        const int height = juce::jmin (bounds.getHeight(), (int) std::ceil (wrapped (notice, {}, bounds.getWidth() - 20).getHeight()) + 12);
        noticeArea = bounds.removeFromTop (height);
        bounds.removeFromTop (juce::jmin (bounds.getHeight(), 6));
    }
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // A message takes the whole area, hides the controls and leaves the footer note without room.
    if (message.isNotEmpty())
    {
        boxArea = bounds;
        noteArea = {};
        for (auto* child : std::initializer_list<juce::Component*> { &useButton, &search, &magnifier, &viewport })
            child->setVisible (false);
        return;
    }

    const int footer = juce::jmin (h, 30);
    // At a height of 300 the footer takes 30 and the gap 6, which leaves a box of 264. At 32 the
    // gap shrinks to 2 and the box to 0.
    boxArea = { x, y, w, h - footer - juce::jmin (h - footer, 6) };
    const int footerTop = y + h - footer;

    search.setVisible (true);
    magnifier.setVisible (true);
    const int band = juce::jmin (boxArea.getHeight(), 44);
    search.setBounds (boxArea.getX() + 10, boxArea.getY() + 6, juce::jmax (boxArea.getWidth() - 20, 0), juce::jmax (band - 12, 0));
    magnifier.setBounds (search.getX() + 7, search.getY() + search.getHeight() / 2 - 8, 16, 16);

    // The viewport sits inside the 1 px outline and below the search band. In a box of 264 it runs
    // from 45 to 263; the inner floor of 2 keeps the height from going negative.
    viewport.setBounds (boxArea.getX() + 1, boxArea.getY() + 45, juce::jmax (boxArea.getWidth() - 2, 0),
                        juce::jmax (boxArea.getHeight() - band, 2) - 2);
    // Without matches the viewport gives way to the empty search text that paint draws in the same
    // place.
    viewport.setVisible (! matches.empty());

    useButton.setVisible (! projects.empty());
    const int narrow = TonvikButton::height (true);
    // The button gets at most half the width and the note the rest, less a gap of 6. At width 300
    // a preferred 180 is cut to 150, and the note gets 144.
    const int B = juce::jmin (useButton.preferredWidth(), w / 2), C = juce::jmin (w, B);
    useButton.setBounds (x + w - C + (C - B) / 2, footerTop + (footer - narrow) / 2, B, narrow);
    noteArea = { x, footerTop, (w - C) - juce::jmin (w - C, 6), footer };
    layoutContent();
}

juce::String PluginSoundList::emptySearchTitle() const
{
    if (query.isEmpty() || ! matches.empty() || message.isNotEmpty())
        return {};
    // The placeholder is filled in after translation, so a translated text must contain QUERY
    // unchanged.
    return TRANS ("No project or track matches \"QUERY\".").replace ("QUERY", query);
}

juce::String PluginSoundList::emptySearchHint()
{
    return TRANS ("Check the spelling or clear the search.");
}

juce::String PluginSoundList::footerNote()
{
    return TRANS ("Instrument only, without the track's effects.");
}

void PluginSoundList::paint (juce::Graphics& g)
{
    if (! noticeArea.isEmpty())
        wrapped (notice, Palette::textMuted, noticeArea.getWidth() - 20)
            .draw (g, noticeArea.reduced (10, 6).toFloat());
    // With no projects, message or search text only the notice is drawn.
    if (projects.empty() && message.isEmpty() && query.isEmpty())
        return;

    // The half pixel inset puts the 1 px outline on whole pixels, so it stays sharp.
    const auto box = boxArea.toFloat().reduced (0.5f);
    g.setColour (Palette::background);
    g.fillRoundedRectangle (boxArea.toFloat(), 4.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    if (message.isNotEmpty())
    {
        wrapped (message, Palette::textMuted, boxArea.getWidth() - 20)
            .draw (g, juce::Rectangle<int> (boxArea.getX() + 10, boxArea.getY() + 10, juce::jmax (boxArea.getWidth() - 20, 0),
                                            juce::jmax (boxArea.getHeight() - 20, 0))
                          .toFloat());
        return;
    }

    if (const auto title = emptySearchTitle(); title.isNotEmpty())
    {
        const int textWidth = juce::jmax (boxArea.getWidth() - 28, 0);
        // The room below the 44 px search band is split so that the title shrinks before anything
        // turns negative. In a box of 264 the room is 220, the title 20 high at 70, and the hint
        // starts at 94 with a height of 144.
        const int room = juce::jmax (boxArea.getHeight() - 44, 52);
        const int titleHeight = juce::jmin (room - 52, 20);
        g.setColour (Palette::textSecondary);
        g.setFont (TonvikLookAndFeel::font (13.0f, true));
        g.drawText (title, boxArea.getX() + 14, boxArea.getY() + 70, textWidth, titleHeight, juce::Justification::centredTop, true);
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (emptySearchHint(), boxArea.getX() + 14, boxArea.getY() + 74 + titleHeight,
                    textWidth, juce::jmax (room - titleHeight - 56, 0), juce::Justification::centredTop, true);
    }

    wrapped (footerNote(), Palette::textMuted, noteArea.getWidth())
        .draw (g, juce::Rectangle<int> (noteArea.getX(), noteArea.getY() + (noteArea.getHeight() - 16) / 2, noteArea.getWidth(), 16)
                      .toFloat());
}
