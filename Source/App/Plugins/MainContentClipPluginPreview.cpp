/*
 * Shows a clip's preview on its row and finds out what is needed to play it. Display receives
 * state, length and position from the player and turns them into a playhead on the note picture of
 * the clip set by showClip. findClipPluginPreviewSource reads the library, picks the track and the
 * plugin file, and returns either a playable source or the first obstacle as text.
 */
#include "App/Plugins/MainContentClipPluginPreview.h"

#include "Core/Bytes/NumberText.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "UI/Project/ClipsView.h"

#include <algorithm>

//==============================================================================
void MainContentClipPluginPreview::Display::setPreviewState (std::int64_t, const juce::String& text, bool busy)
{
    previewBusy = busy;
    // The playhead is hidden when the preview ends and while a text such as the preparing message
    // is shown; busy without text leaves it where it is.
    if (! busy || text.isNotEmpty())
        clipsView.setPluginPlayhead (shownClip, std::nullopt, std::nullopt);
    clipsView.setPluginPreviewState (shownClip, text, busy);
}

void MainContentClipPluginPreview::Display::setPreviewPlayhead (std::int64_t, double position)
{
    if (beatShare <= 0 || previewSeconds <= 0 || startFraction > 1)
        return;
    // position is a share of the preview's length. With a start of 0.25, 4 seconds, 120 BPM and a
    // beat share of 0.125, position 0.5 is 2 seconds or 4 beats, giving 0.25 + 0.5 = 0.75. The
    // next line passes the seconds needed to cross the whole picture, here 60 / 15 = 4.
    const auto fraction = juce::jlimit (0.0, 1.0, startFraction + previewSeconds * position * tempoBpm / 60.0 * beatShare);
    clipsView.setPluginPlayhead (shownClip, fraction, 60.0 / (beatShare * tempoBpm));
}

void MainContentClipPluginPreview::Display::setPreviewLength (std::int64_t, double seconds)
{
    previewSeconds = seconds;
}

void MainContentClipPluginPreview::Display::showClip (std::int64_t clipId, const ClipRowView* row, const juce::String& tempoText)
{
    shownClip = clipId;
    startFraction = 1;
    beatShare = 0;
    if (row != nullptr)
    {
        for (const auto& box : row->notes.notes)
            startFraction = std::min (startFraction, box.x);
        beatShare = row->notes.beatFraction.value_or (0.0);
    }
    const auto tempo = tonvik::readFiniteDouble (tempoText.toStdString());
    // A tempo above 0 also keeps the division in setPreviewPlayhead valid.
    tempoBpm = tempo && *tempo > 0 ? *tempo : 120.0;
    // Keeps the playhead back until setPreviewLength brings this clip's length, instead of moving
    // it by the previous clip's.
    previewSeconds = 0;
}

MainContentClipPluginPreview::MainContentClipPluginPreview (ClipsView& view, SamplePlayer& player, const juce::File& dataFolder)
    : display (view), clipPlayback (player, dataFolder, keyPrefix, true)
{
}

ClipPluginPreviewSource findClipPluginPreviewSource (const juce::File& databaseFile, const tonvik::ExportInstrumentChoice& choice,
                                                     std::int64_t projectId, std::int64_t trackId, std::int64_t clipId,
                                                     const std::optional<tonvik::InstalledPluginScan>& scan,
                                                     tonvik::PluginRunsHere runsHere)
{
    ClipPluginPreviewSource source;
    std::vector<tonvik::SoundSourceProject> projects;
    {
        TonvikDatabase database;
        if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
            source.error = database.lastError;
        else
            source.error = tonvik::querySoundSources (database, choice, projects, projectId);
    }

    // track and project point into the local projects list, so both are copied into source before
    // it goes away.
    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (projects, projectId, trackId, &project);
    if (track == nullptr && source.error.isEmpty())
        source.error = TRANS ("Cannot be matched to the file");
    if (track != nullptr)
    {
        source.project = *project;
        source.track = *track;
    }
    // The preview plays this clip's notes, not the track's first clip.
    source.track.clipId = clipId;
    // Without a scan pluginFile stays empty, which is reported below as not installed.
    if (scan)
        source.pluginFile = tonvik::installedInstrumentBundle (*scan, choice);

    if (source.error.isNotEmpty())
        return source;
    // The order matters: an unmatched track is reported before a missing plugin, and runsHere is
    // asked only about a file that was found.
    if (! source.track.matched)
        source.error = juce::String::fromUTF8 (source.track.matchReason.c_str());
    else if (source.pluginFile == juce::File())
        source.error = TRANS ("Plugin not installed");
    else if (! runsHere (source.pluginFile))
        source.error = TRANS ("This plugin runs only on Intel Macs, so Tonvik cannot play it.");
    return source;
}
