/*
 * Plays a project's arrangement straight from its row in the library table. A press enters
 * prepareTablePreview, which silences the other players, claims the row by uid and posts
 * loadTablePreview; that step reads the project, builds the play input, applies the track controls
 * and starts the sound. The two steps share tablePreview, whose key and generation tell a current
 * request from an outdated one. Changes of position and state come back through callbacks that end
 * in showMasterPlayback, and a running preview can be handed over to the full arrangement player.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "Audio/Arrangement/ArrangementPageInput.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/NotePictureView.h"
#include "Core/Music/Ticks.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/Arrangement/ArrangementTempoMapRead.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The arrangement preview of a library row, for a project without a master: the row's play
// button prepares it, the project is read on the message thread in one posted step, and it
// plays with the track settings the user saved for the project.

void PlaybackFeature::wireTablePreview()
{
    tablePreview = std::make_unique<TablePreview> (audioSetup, midiSetup);
    auto& playback = tablePreview->playback();
    playback.onPosition = [this] { showMasterPlayback(); };
    // tablePreviewStateChanged uses tablePreview without a null check; that holds because it is
    // connected here, after the object has been made.
    playback.onStateChanged = [this] { tablePreviewStateChanged(); };
    wireMasterPlayback();
}

juce::String PlaybackFeature::tablePreviewKey() const
{
    return tablePreview != nullptr ? tablePreview->key() : juce::String();
}

void PlaybackFeature::stopTablePreview()
{
    if (tablePreview != nullptr)
        tablePreview->stop();
}

void PlaybackFeature::tablePreviewStateChanged()
{
    // Copied by value, because the uid is still needed for the erase after stop().
    const auto key = tablePreview->key();
    const auto& playback = tablePreview->playback();
    if (key.isNotEmpty() && playback.state() == ArrangementPlayback::State::Stopped)
    {
        // The notice and the error code are both taken from the playback before stop(), so neither
        // depends on what stop() leaves behind.
        noticeMissingDeviceOnce (tablePreviewNoticePending, playback);

        // A row whose arrangement turns out to hold nothing playable offers no preview again.
        const bool nothing = playback.errorCode() == "nothing_to_play";
        tablePreview->stop();
        if (nothing)
        {
            tablePreview->previewableUids.erase (key);
            hooks.showTableRows ({});
        }
    }
    showMasterPlayback();
}

// Without startSeconds a press works as a toggle, with a value it is a seek. If the row is already
// the current one, no value stops it and ends there, while 30.0 stops it and prepares the same row
// again from 30 seconds.
void PlaybackFeature::prepareTablePreview (const juce::String& uid, std::optional<double> startSeconds)
{
    hooks.stopClipPluginPreview();
    stopScene();
    if (tablePreview == nullptr)
        return;

    // Until the notice has been seen nothing may sound, so all players are stopped and the whole
    // call is repeated from the top with the same arguments once the notice is done.
    if (! previewNoticeSeen())
    {
        clipPlayer.stop();
        samplePlayer.stop();
        stopArrangement();
        tablePreview->stop();
        afterPreviewNotice ([this, uid, startSeconds] { prepareTablePreview (uid, startSeconds); });
        return;
    }

    if (tablePreview->key() == uid)
    {
        tablePreview->stop();
        if (! startSeconds)
        {
            showMasterPlayback();
            return;
        }
    }

    clipPlayer.stop();
    samplePlayer.stop();
    stopArrangement();
    playbackNotice.notePress (libraryView.projectTable());
    // Set anew for each preparation that gets this far; tablePreviewStateChanged hands the flag to
    // noticeMissingDeviceOnce.
    tablePreviewNoticePending = true;
    const bool fresh = tablePreview->prepare (uid);
    showMasterPlayback();
    if (! fresh)
        return;
    // Posting lets the button's handler return before the blocking read. The weak reference covers
    // the feature being destroyed before the message arrives, and the generation is captured after
    // prepare() so that it belongs to this request.
    juce::MessageManager::callAsync ([self = juce::WeakReference<PlaybackFeature> (this), uid,
                                      number = tablePreview->generation(), startSeconds]
    {
        if (self != nullptr)
            self->loadTablePreview (uid, number, startSeconds);
    });
}

void PlaybackFeature::loadTablePreview (const juce::String& uid, int requestNumber, std::optional<double> startSeconds)
{
    // The key alone could not tell two requests for the same row apart, so the number captured at
    // posting must match too.
    const auto current = [this, &uid, requestNumber]
    { return tablePreview != nullptr && tablePreview->key() == uid && tablePreview->generation() == requestNumber; };
    if (! current())
        return;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto id = projectIdByUid.find (uid);
    if (id == projectIdByUid.end())
    {
        tablePreview->stop();
        showMasterPlayback();
        return;
    }

    auto& reader = library.reader();
    TonvikQueries::ProjectViewRows rows;
    const auto error = TonvikQueries::loadProjectView (reader, id->second, rows, clipNotePictureNoteLimit());
    ProjectViewModel model;
    std::vector<tonvikAudio::ArrangementTrackControl> controls;
    tonvikAudio::ArrangementInput input;
    // Only a failure to load the project rows ends the preview. Track settings or a tempo map that
    // cannot be read are logged, and playing goes on with what was loaded.
    if (error.isEmpty())
    {
        model.setRows (rows);
        juce::String controlsError;
        controls = tonvikAudio::loadArrangementControls (reader, uid, model.arrangement().lanes, model.laneDawIds(),
                                                         controlsError);
        if (controlsError.isNotEmpty())
            juce::Logger::writeToLog ("Table preview | track settings not loaded | " + controlsError);

        std::vector<tonvik::TempoChange> changes;
        bool tempoCurrent = false;
        if (const auto tempoError = TonvikQueries::readArrangementTempoMap (reader, id->second, changes, tempoCurrent);
            tempoError.isNotEmpty())
            juce::Logger::writeToLog ("Table preview | tempo map not read | " + tempoError);

        std::vector<tonvikAudio::InstrumentChoice> choices;
        // One choice per control in the same order, so an index means the same track in both
        // lists.
        for (const auto& control : controls)
            choices.push_back (control.instrument);
        const auto tempo = rows.meta.tempo.value_or (std::string());
        // The tempo map counts as current only if the read says so and the stored tempo text also
        // gives a known BPM.
        input = tonvikAudio::arrangementPlayInput (model, choices, tempo, rows.meta.tempoAutomated, changes,
                                                   tempoCurrent && tonvik::tempoBpm (tempo).known);
    }
    juce::Logger::writeToLog ("Table preview | local model and input | ms "
                              + juce::String (juce::Time::getMillisecondCounterHiRes() - started, 1) + " | "
                              + juce::String (rows.arrClips.size()) + " clips");

    // Asked again after the read and before the preview is touched, so an outdated request neither
    // stops the newer one nor changes its controls.
    if (! current())
        return;
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Table preview | could not be loaded | " + error);
        tablePreview->stop();
        showMasterPlayback();
        return;
    }

    ArrangementPlayback::Request request;
    request.input = std::move (input);
    request.databaseFile = library.databaseFile();
    request.projectId = id->second;
    request.trackIds = model.laneTrackIds();

    std::vector<bool> muted;
    std::vector<std::int32_t> parents;
    for (const auto& control : controls)
    {
        muted.push_back (control.muted);
        parents.push_back (control.parent);
    }
    auto& playback = tablePreview->playback();
    // The reset comes first, then solo and gain are set per track, with the position in controls
    // as the track number. Three controls with the second soloed give muted and parents three
    // entries each and solo calls for 0, 1 and 2, of which only 1 is true. All of it precedes
    // start(), so the saved settings are in place when playback begins.
    playback.resetControls (std::move (muted), std::move (parents));
    for (std::size_t t = 0; t < controls.size(); ++t)
    {
        playback.setTrackSolo ((std::int32_t) t, controls[t].solo);
        playback.setTrackGain ((std::int32_t) t, controls[t].gain);
    }
    if (tablePreview->start (uid, std::move (request), startSeconds))
        showMasterPlayback();
}

TablePreview::TakenOver PlaybackFeature::takeOverTablePreview (const juce::String& uid)
{
    return tablePreview != nullptr ? tablePreview->takeRunning (uid) : TablePreview::TakenOver {};
}

// Expects the result of takeOverTablePreview. A preview taken at 12.5 seconds calls
// startArrangement (12.5, false), one without a position calls it with (0.0, true), and one not
// taken starts nothing.
void PlaybackFeature::continueTakenOverPreview (const TablePreview::TakenOver& preview)
{
    // A preview still being prepared starts the arrangement at its first sound, as it would have.
    if (preview.taken)
        startArrangement (preview.playingAt.value_or (0.0), ! preview.playingAt.has_value());
}
