/*
 * Starts, moves and shows the sound of a project's master, using the arrangement preview when no
 * master file is known for the uid. A press looks the uid up in foundMasterByUid, which
 * preparePlayable fills, and goes on either to samplePlayer or to prepareTablePreview.
 * showMasterPlayback works the other way: it reads the keys of the sample player and the table
 * preview and sets the open project's strip and the table from them. A newly picked file goes
 * through the library's write queue, and the projects are loaded again once that write has
 * succeeded.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "App/Playback/ArrangementCorner.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/ProjectUserData.h"
#include "Scan/Samples/SampleStream.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The playing half of the masters: a project's master plays in the sample player under
// "master:" and its uid, from the table's Master cell and the project page's strip; the user
// chooses or forgets it, and the table shows where it (or the arrangement preview) plays.

namespace
{
// Masters share samplePlayer with the project page's samples, whose keys are plain row numbers, so
// the prefix keeps the two apart. Uid "abc" plays under "master:abc".
const juce::String masterPrefix ("master:");

SamplePlayer::StreamFactory masterStream (const juce::String& path)
{
    // The lambda owns its own copy of the path, because the stream may be opened after the
    // caller's string is gone. No project file is passed: the path stands alone as a file on disk.
    return [path = path.toStdString()] { return tonvik::sampleStream ({}, path, true); };
}
} // namespace

void PlaybackFeature::wireMasterPlayback()
{
    auto& table = libraryView.projectTable();
    table.onPlayMaster = [this] (const juce::String& uid) { toggleMasterPlayback (uid); };
    table.onSeekMaster = [this] (const juce::String& uid, double fraction) { playMasterFromWave (uid, fraction); };
    libraryView.projectDetail().masterStrip().onChooseMaster = [this]
    {
        // The uid is read at the moment of the click, since the strip stays the same while the
        // open project changes. With no project open the click does nothing.
        if (openProjectState.uid.isNotEmpty())
            chooseMaster (openProjectState.uid);
    };
}

void PlaybackFeature::toggleMasterPlayback (const juce::String& uid)
{
    hooks.stopClipPluginPreview();
    playbackNotice.notePress (libraryView.projectTable());
    // A found master file wins over the preview. A uid with neither a file nor a previewable
    // arrangement starts nothing.
    if (const auto found = foundMasterByUid.find (uid); found != foundMasterByUid.end())
    {
        clipPlayer.stop();
        samplePlayer.toggle (masterPrefix + uid, masterStream (found->second), 0.0, false, {});
        return;
    }
    // No position is given here, whereas a click on the wave passes the seconds to start from.
    if (tablePreview != nullptr && tablePreview->previewableUids.count (uid) > 0)
        prepareTablePreview (uid, std::nullopt);
}

// The fraction is the clicked place along the wave, 0 to 1. For a master file it goes to the
// sample player as it is; for a preview it must first be turned into seconds with the tempo map of
// the picture.
void PlaybackFeature::playMasterFromWave (const juce::String& uid, double fraction)
{
    hooks.stopClipPluginPreview();
    if (const auto found = foundMasterByUid.find (uid); found != foundMasterByUid.end())
    {
        const auto key = masterPrefix + uid;
        // A second click while this master is still loading is dropped, so it does not reach
        // toggle.
        if (samplePlayer.loadingKey() == key)
            return;
        // The master already sounds, so the click moves it. Going through toggle, as the play
        // button does, is left for a master that is not playing yet.
        if (samplePlayer.playingKey() == key)
        {
            samplePlayer.seek (fraction);
            return;
        }
        clipPlayer.stop();
        playbackNotice.notePress (libraryView.projectTable());
        samplePlayer.toggle (key, masterStream (found->second), fraction, false, {});
        return;
    }
    if (tablePreview == nullptr)
        return;
    // Only a picture of the current generation counts. Without one, or with an arrangement of no
    // length, the fraction has no time to point to and the click is ignored.
    const auto picture = tablePreview->pictures().resultFor (masterGeneration, uid);
    if (! picture || picture->view == nullptr || picture->view->lengthTicks <= 0)
        return;
    const auto seconds = picture->secondsAtFraction (fraction);
    if (! std::isfinite (seconds))
        return;
    // The running preview is moved only if it belongs to this uid and is really playing. In any
    // other state the preview is prepared anew with the wanted start.
    if (tablePreview->key() == uid && tablePreview->playback().state() == ArrangementPlayback::State::Playing)
        tablePreview->playback().locate (seconds);
    else
        prepareTablePreview (uid, seconds);
}

// Runs after each sample player change and at the end of refreshOpenMaster. It derives everything
// from the players' present state, so it can be called again at any time.
void PlaybackFeature::showMasterPlayback()
{
    const auto& loadingKey = samplePlayer.loadingKey();
    // A loading sound goes before the playing one: if master B loads while A is still the playing
    // key, B is the one marked.
    const auto& activeKey = loadingKey.isNotEmpty() ? loadingKey : samplePlayer.playingKey();
    const auto openKey = masterPrefix + openProjectState.uid;
    const bool openActive = openProjectState.loaded && activeKey == openKey;
    const bool openLoading = openActive && loadingKey == activeKey;

    auto& strip = libraryView.projectDetail().masterStrip();
    // In this state the strip stands for the arrangement preview, so the sample player's position
    // and failure must not be written to it.
    if (strip.shownMaster().state == ProjectMasterView::Preview)
        showPreviewHead();
    else
    {
        const bool openFailed = openProjectState.loaded && samplePlayer.failedKey() == openKey;
        // The position is handed over only when the open project's own master is active. Otherwise
        // the playhead of some other sample would move on this strip.
        strip.setPlayback (openActive && ! openLoading, openLoading, openActive ? samplePlayer.position() : std::nullopt,
                           openFailed ? ProjectViewModel::shownSampleReason (samplePlayer.failedReason()) : juce::String());
    }

    // The player keeps its failure until the next sound; each is logged once.
    const auto failure = samplePlayer.failedKey().startsWith (masterPrefix)
                             ? samplePlayer.failedKey() + "\n" + samplePlayer.failedReason()
                             : juce::String();
    if (failure.isNotEmpty() && failure != loggedMasterFailure)
        juce::Logger::writeToLog ("Master | not played | " + samplePlayer.failedReason());
    // Also stored when empty, so the same failure is logged again if it returns after a sound that
    // did not fail.
    loggedMasterFailure = failure;

    auto& table = libraryView.projectTable();
    if (activeKey.startsWith (masterPrefix))
    {
        // The table knows rows by bare uid, so the prefix is cut off: "master:abc" becomes "abc".
        table.setPlayback (activeKey.substring (masterPrefix.length()), samplePlayer.position(), {});
        return;
    }
    if (tablePreview == nullptr || tablePreview->key().isEmpty())
    {
        table.setPlayback ({}, std::nullopt, {});
        return;
    }

    const auto& key = tablePreview->key();
    const auto& preview = tablePreview->playback();
    // The preview has a key but does not sound yet, so its row is marked without a playhead.
    if (preview.state() != ArrangementPlayback::State::Playing)
    {
        table.setPlayback (key, std::nullopt, TRANS ("Preparing ..."));
        return;
    }
    const auto seconds = preview.positionSeconds();
    const auto text = TRANS ("Preview TIME / TOTAL")
                          .replace ("TIME", ArrangementCorner::clockText (seconds))
                          .replace ("TOTAL", ArrangementCorner::clockText (preview.durationSeconds()));
    std::optional<double> position;
    // Position stays empty unless the picture can place the time. The limit keeps the playhead
    // inside the wave: a fraction of 1.02 is drawn at 1.0.
    if (const auto picture = tablePreview->pictures().resultFor (masterGeneration, key);
        picture && picture->view != nullptr && picture->view->lengthTicks > 0)
        if (const auto fraction = picture->fractionAtSeconds (seconds))
            position = juce::jlimit (0.0, 1.0, *fraction);
    table.setPlayback (key, position, text);
}

void PlaybackFeature::chooseMaster (const juce::String& uid)
{
    juce::File start;
    if (const auto path = projectPathByUid.find (uid); path != projectPathByUid.end())
        start = juce::File (path->second).getParentDirectory();
    // launchAsync returns at once, so the chooser is kept in a member; as a local it would be
    // destroyed before the user answers.
    masterChooser = std::make_unique<juce::FileChooser> (TRANS ("Choose the master file"), start,
                                                         "*.wav;*.aiff;*.aif;*.mp3;*.flac;*.m4a;*.ogg", true);
    masterChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [self = juce::WeakReference<PlaybackFeature> (this), uid] (const juce::FileChooser& chooser)
                                {
                                    const auto file = chooser.getResult();
                                    // A cancelled dialog gives an empty file, which does not exist
                                    // and so saves nothing. The weak reference covers a feature
                                    // destroyed while the dialog was open.
                                    if (self != nullptr && file.existsAsFile())
                                        self->saveMaster (uid, file.getFullPathName());
                                });
}

void PlaybackFeature::saveMaster (const juce::String& uid, const juce::String& path)
{
    // Whatever plays for this uid is stopped first, preview or old master, because the choice
    // about to be saved replaces it.
    if (tablePreview != nullptr && tablePreview->key() == uid)
        tablePreview->stop();
    const auto key = masterPrefix + uid;
    if (samplePlayer.playingKey() == key || samplePlayer.loadingKey() == key)
        samplePlayer.stop();

    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return;
    // Taken now, so the stored time is that of the user's choice and not of the queued write.
    const auto now = juce::Time::currentTimeMillis();
    queue->post ([uid, path, now] (TonvikDatabase& writer) { return ProjectUserData::setMasterPath (writer, uid, path, now); },
                 [self = juce::WeakReference<PlaybackFeature> (this)] (bool ok, const juce::String& error)
                 {
                     if (! ok)
                     {
                         juce::Logger::writeToLog ("Master | could not be saved | " + error);
                         return;
                     }
                     // Loading waits for the finished write, otherwise the list could be read back
                     // with the old path. The feature may be gone by the time the answer comes.
                     if (self != nullptr)
                         self->hooks.loadProjects();
                 },
                 WriteQueue::Safety::UserData);
}
