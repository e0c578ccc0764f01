#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "App/Playback/ArrangementCorner.h"
#include "App/Playback/DragOutFeature.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/InstrumentGuess.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/Ticks.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/UserTrackSettings.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <cmath>

namespace
{
using PlaybackState = ArrangementPlayback::State;

/** Auto with what the lane's name alone suggests; the notes add their part when prepared. */
tonvikAudio::InstrumentChoice autoChoiceFor (const juce::String& laneName)
{
    const auto guess = tonvikAudio::instrumentFromNames ({}, laneName.toStdString());
    return { 0, 0, guess.kind, guess.program };
}

/** The tempo text positions are converted at: the project's own, or 120 BPM when it names none. */
std::string tempoOrDefault (const juce::String& tempoText)
{
    const auto tempo = tempoText.toStdString();
    return tonvik::tempoBpm (tempo).known ? tempo : std::string ("120");
}
} // namespace

void PlaybackFeature::wireArrangementPlayback()
{
    arrangementPlayback = std::make_unique<ArrangementPlayback> (audioSetup, midiSetup);

    arrangementPlayback->onAutoInstruments = [this] (const std::vector<tonvikAudio::ArrangementAutoInstrument>& instruments)
    {
        auto& view = libraryView.projectDetail().arrangementView();
        for (size_t lane = 0; lane < instruments.size(); ++lane)
        {
            const auto [label, tooltip] = ArrangementCorner::autoLabel (instruments[lane]);
            view.setTrackAutoLabel ((int) lane, label, tooltip);
        }
    };
    arrangementPlayback->onPosition = [this] { arrangementPositionTick(); };
    arrangementPlayback->onStateChanged = [this] { arrangementStateChanged(); };

    // Whatever else plays ends before a clip starts, so that only one thing sounds.
    clipPlayer.onBeforePlay = [this]
    {
        hooks.stopClipPluginPreview();
        samplePlayer.stop();
        stopArrangement();
    };

    wireArrangementView();
}

void PlaybackFeature::wireArrangementView()
{
    auto& page = libraryView.projectDetail();
    auto& view = page.arrangementView();
    const auto validLane = [this] (int lane) { return juce::isPositiveAndBelow (lane, (int) arrangementControls.size()); };

    view.onPlayToggle = [this] { toggleArrangement(); };
    view.onTrackMuteChanged = [this, validLane] (int lane, bool on)
    {
        if (validLane (lane))
            arrangementControls[(size_t) lane].muted = on;
        arrangementPlayback->setTrackMuted (lane, on);
        saveArrangementTrack (lane);
    };
    view.onTrackSoloChanged = [this, validLane] (int lane, bool on)
    {
        if (validLane (lane))
            arrangementControls[(size_t) lane].solo = on;
        arrangementPlayback->setTrackSolo (lane, on);
        saveArrangementTrack (lane);
    };
    view.onTrackVolumeChanged = [this, validLane] (int lane, float gain)
    {
        if (validLane (lane))
            arrangementControls[(size_t) lane].gain = gain;
        arrangementPlayback->setTrackGain (lane, gain);
    };
    view.onTrackVolumeDone = [this] (int lane) { saveArrangementTrack (lane); };
    view.onPlayFrom = [this] (long long tick)
    {
        const auto seconds = arrangementSecondsOfTicks (tick);
        if (arrangementPlayback->state() == PlaybackState::Stopped)
            beginArrangement (seconds, false);
        else
            arrangementPlayback->locate (seconds);
    };
    view.onTrackInstrumentChanged = [this] (int lane, InstrumentPicker::Kind kind, int program)
    { chooseArrangementInstrument (lane, kind, program); };
    view.onAllTracksAuto = [this] { resetArrangementInstruments(); };

    view.onDetailOpenChanged = [this] (bool open)
    {
        if (! hooks.restoring())
            settings.writeText ("arrangement_detail_open", open ? "1" : "0");
    };
    view.onClipSelected = [this, &view] (long long clipId)
    {
        if (const auto* detail = pageModel.detail (clipId))
            view.setDetail (*detail);
        else
            view.clearDetail();
    };
    view.onEmptyClicked = [&view] { view.clearDetail(); };

    // A clip with a sample plays the sample's part the clip uses; one without plays its notes.
    const auto playFrom = [this] (long long clipId, long long sampleId, double fraction)
    {
        if (sampleId == 0)
            startClipPlayback (clipId, fraction);
        else
            playSampleFromWave (juce::String (sampleId), fraction, pageModel.waveWindow (clipId));
    };
    const auto toggle = [this] (long long clipId, long long sampleId)
    {
        if (sampleId == 0)
            toggleClipPlayback (clipId);
        else
            toggleSamplePlayback (juce::String (sampleId), pageModel.waveWindow (clipId));
    };
    const auto dragFrom = [this] (juce::Component& source)
    {
        return [this, &source] (long long clipId, long long sampleId)
        {
            if (sampleId != 0)
                drags.dragSample (juce::String (sampleId), source, {});
            else
                drags.dragClip (clipId, source, {});
        };
    };
    view.onPlayClipFrom = playFrom;
    view.onPlayClip = toggle;
    view.onDragClip = dragFrom (view);
    view.onDragTrack = [this, &view] (int lane)
    {
        juce::String error;
        drags.dragTrack (lane, view, error, false);
    };
    view.onTrackGripDown = [this, &view] (int lane)
    {
        juce::String error;
        drags.dragTrack (lane, view, error, true);
    };

    auto& session = page.sessionView();
    session.onPlayCell = toggle;
    session.onDragCell = dragFrom (session);

    auto& strip = page.masterStrip();
    strip.onPlay = [this, &strip]
    {
        if (strip.shownMaster().state == ProjectMasterView::Preview)
        {
            toggleArrangement();
            playbackNotice.notePress (strip.playButton());
        }
        else
            toggleMasterPlayback (openProjectState.uid);
    };
    strip.onSeek = [this, &strip, &view] (double fraction)
    {
        if (const auto picture = strip.previewPicture())
        {
            const auto tick = (std::int64_t) std::llround (fraction * (double) picture->lengthTicks);
            view.onPlayFrom (tick);
        }
        else if (strip.shownMaster().state != ProjectMasterView::Preview)
            playMasterFromWave (openProjectState.uid, fraction);
    };

    page.onTabChanged = [this] { leaveProjectTab(); };
}

void PlaybackFeature::leaveProjectTab()
{
    hooks.stopClipPluginPreview();
    const auto master = "master:" + openProjectState.uid;
    if (samplePlayer.playingKey() != master && samplePlayer.loadingKey() != master)
        samplePlayer.stop();
    clipPlayer.stop();

    // A preview the master strip plays in place of a master goes on across the tabs.
    const bool stripPreview = libraryView.projectDetail().masterStrip().shownMaster().state == ProjectMasterView::Preview;
    if (sceneBusy() || ! stripPreview)
        stopArrangement();
}

//==============================================================================
void PlaybackFeature::toggleArrangement()
{
    if (arrangementPlayback == nullptr)
        return;
    if (arrangementPlayback->state() == PlaybackState::Stopped)
    {
        playbackNotice.notePress (libraryView.projectDetail().arrangementView().playButton());
        arrangementNoticePending = true;
        beginArrangement (arrangementPlayback->startPosition(), false);
    }
    else
        stopArrangement();
}

void PlaybackFeature::stopArrangement()
{
    stopScene();
    if (arrangementPlayback != nullptr)
        arrangementPlayback->stop();
    if (tablePreview != nullptr)
        tablePreview->stop();
}

bool PlaybackFeature::arrangementBusy() const
{
    return sceneBusy() || (arrangementPlayback != nullptr && arrangementPlayback->state() != PlaybackState::Stopped)
           || (tablePreview != nullptr && tablePreview->key().isNotEmpty());
}

void PlaybackFeature::beginArrangement (double startSeconds, bool fromFirstSound)
{
    const auto uid = openProjectState.uid;
    afterPreviewNotice ([this, uid, startSeconds, fromFirstSound]
    {
        // Accepted after another project was opened: the press was for the one before.
        if (openProjectState.uid == uid)
            startArrangement (startSeconds, fromFirstSound);
    });
}

void PlaybackFeature::startArrangement (double startSeconds, bool fromFirstSound)
{
    hooks.stopClipPluginPreview();
    if (! openProjectState.loaded || arrangementPlayback == nullptr)
        return;
    if (tablePreview != nullptr)
        tablePreview->stop();
    stopScene();
    clipPlayer.stop();
    samplePlayer.stop();

    auto request = arrangementRequest();
    request.startAtFirstSound = fromFirstSound;
    arrangementPlayback->play (std::move (request), startSeconds);
}

ArrangementPlayback::Request PlaybackFeature::arrangementRequest() const
{
    std::vector<tonvikAudio::InstrumentChoice> choices;
    choices.reserve (arrangementControls.size());
    for (const auto& control : arrangementControls)
        choices.push_back (control.instrument);

    ArrangementPlayback::Request request;
    request.input = tonvikAudio::arrangementPlayInput (pageModel, choices, openProjectState.tempoText.toStdString(),
                                                       openProjectState.tempoAutomated, openTempoChanges,
                                                       openTempoMap && openTempoMap->valid());
    request.databaseFile = library.databaseFile();
    request.projectId = openProjectState.rowId;
    request.trackIds = pageModel.laneTrackIds();
    return request;
}

//==============================================================================
void PlaybackFeature::arrangementProjectOpened (const juce::String& projectUid)
{
    arrangementPlayback->stop();

    const auto& lanes = pageModel.arrangement().lanes;
    juce::String error;
    arrangementControls = tonvikAudio::loadArrangementControls (library.reader(), projectUid, lanes,
                                                                pageModel.laneDawIds(), error);
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Arrangement | track settings not loaded | " + error);

    std::vector<bool> muted;
    std::vector<std::int32_t> parents;
    for (const auto& control : arrangementControls)
    {
        muted.push_back (control.muted);
        parents.push_back (control.parent);
    }
    arrangementPlayback->resetControls (std::move (muted), std::move (parents));

    auto& view = libraryView.projectDetail().arrangementView();
    for (int lane = 0; lane < (int) arrangementControls.size(); ++lane)
    {
        const auto& control = arrangementControls[(size_t) lane];
        view.setTrackControls (lane, control.muted, control.solo, control.gain);
        arrangementPlayback->setTrackSolo (lane, control.solo);
        arrangementPlayback->setTrackGain (lane, control.gain);
        if (control.instrument.kind == 1)
            view.setTrackChoice (lane, InstrumentPicker::Kind::Drums, 0);
        else if (control.instrument.kind == 2)
            view.setTrackChoice (lane, InstrumentPicker::Kind::Program, control.instrument.program);
    }

    updateArrangementCorner();
    view.playButton().setNote ({});
    requestArrangementAutoNames();
}

void PlaybackFeature::saveArrangementTrack (int lane)
{
    const auto& keys = pageModel.laneDawIds();
    const auto& lanes = pageModel.arrangement().lanes;
    // After a failed load the page still holds the project before; its lanes are not this uid's.
    if (! openProjectState.loaded || lane < 0 || (size_t) lane >= keys.size() || (size_t) lane >= lanes.size()
        || (size_t) lane >= arrangementControls.size())
        return;
    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return;

    const auto row = tonvikAudio::arrangementTrackSettings (keys[(size_t) lane], arrangementControls[(size_t) lane],
                                                            lanes[(size_t) lane].mutedInProject);
    const auto uid = openProjectState.uid;
    const auto now = juce::Time::currentTimeMillis();
    queue->post ([uid, row, now] (TonvikDatabase& writer) { return UserTrackSettings::save (writer, uid, row, now); },
                 [] (bool ok, const juce::String& failure)
                 {
                     if (! ok)
                         juce::Logger::writeToLog ("Arrangement | track settings not saved | " + failure);
                 },
                 WriteQueue::Safety::UserData);
}

void PlaybackFeature::chooseArrangementInstrument (int lane, InstrumentPicker::Kind kind, int program)
{
    if (! juce::isPositiveAndBelow (lane, (int) arrangementControls.size()))
        return;
    auto& control = arrangementControls[(size_t) lane];
    switch (kind)
    {
        case InstrumentPicker::Kind::Program: control.instrument = { 2, program, 0, 0 }; break;
        case InstrumentPicker::Kind::Drums: control.instrument = { 1, 0, 0, 0 }; break;
        case InstrumentPicker::Kind::Auto:
        {
            const auto& lanes = pageModel.arrangement().lanes;
            control.instrument = autoChoiceFor ((size_t) lane < lanes.size() ? lanes[(size_t) lane].name : juce::String());
            break;
        }
    }
    control.instrumentSaved = kind != InstrumentPicker::Kind::Auto;
    saveArrangementTrack (lane);

    if (arrangementPlayback->state() != PlaybackState::Stopped)
        startArrangement (arrangementPlayback->positionSeconds(), false);
    else if (kind == InstrumentPicker::Kind::Auto)
        requestArrangementAutoNames();
}

void PlaybackFeature::resetArrangementInstruments()
{
    const auto& lanes = pageModel.arrangement().lanes;
    for (size_t lane = 0; lane < arrangementControls.size(); ++lane)
    {
        arrangementControls[lane].instrument = autoChoiceFor (lane < lanes.size() ? lanes[lane].name : juce::String());
        arrangementControls[lane].instrumentSaved = false;
    }

    if (auto* queue = library.writeQueue(); queue != nullptr && openProjectState.loaded)
    {
        const auto uid = openProjectState.uid;
        const auto now = juce::Time::currentTimeMillis();
        queue->post ([uid, now] (TonvikDatabase& writer) { return UserTrackSettings::clearInstruments (writer, uid, now); },
                     [] (bool ok, const juce::String& failure)
                     {
                         if (! ok)
                             juce::Logger::writeToLog ("Arrangement | track settings not saved | " + failure);
                     },
                     WriteQueue::Safety::UserData);
    }

    if (arrangementPlayback->state() != PlaybackState::Stopped)
        startArrangement (arrangementPlayback->positionSeconds(), false);
    else
        requestArrangementAutoNames();
}

void PlaybackFeature::requestArrangementAutoNames()
{
    if (arrangementPlayback != nullptr)
        arrangementPlayback->prepareAutoInstruments (arrangementRequest());
}

//==============================================================================
void PlaybackFeature::arrangementPositionTick()
{
    showPreviewHead();
    auto& view = libraryView.projectDetail().arrangementView();
    const auto [levels, peaks] = arrangementPlayback->trackLevels();
    view.setTrackLevels (levels, peaks);
    view.setArrangementPlayhead (arrangementTicksOfSeconds (arrangementPlayback->positionSeconds()));
    updateArrangementCorner();
}

void PlaybackFeature::arrangementStateChanged()
{
    showPreviewHead();
    auto& view = libraryView.projectDetail().arrangementView();
    const auto state = arrangementPlayback->state();
    view.playButton().setState (state == PlaybackState::Preparing ? ArrangementPlayButton::State::Preparing
                                : state == PlaybackState::Playing ? ArrangementPlayButton::State::Playing
                                                                  : ArrangementPlayButton::State::Stopped);
    if (state == PlaybackState::Playing)
    {
        const auto [levels, peaks] = arrangementPlayback->trackLevels();
        view.setTrackLevels (levels, peaks);
    }
    else
        view.setTrackLevels ({}, {});
    view.repaint();

    if (state == PlaybackState::Stopped && ! (arrangementPlayback->startPosition() > 0.0))
        view.setArrangementPlayhead (std::nullopt);
    if (state != PlaybackState::Preparing)
        noticeMissingDeviceOnce (arrangementNoticePending, *arrangementPlayback);

    const auto shared = arrangementPlayback->sharedTracks();
    for (int lane = 0; lane < (int) pageModel.arrangement().lanes.size(); ++lane)
        view.setTrackShared (lane, (size_t) lane < shared.size() && shared[(size_t) lane]);
    updateArrangementCorner();
}

void PlaybackFeature::showPreviewHead()
{
    auto& strip = libraryView.projectDetail().masterStrip();
    if (arrangementPlayback == nullptr || strip.shownMaster().state != ProjectMasterView::Preview)
        return;

    const auto state = arrangementPlayback->state();
    std::optional<double> fraction;
    if (const auto picture = strip.previewPicture(); state == PlaybackState::Playing && picture != nullptr)
        if (const auto tick = arrangementTicksOfSeconds (arrangementPlayback->positionSeconds()))
            fraction = juce::jlimit (0.0, 1.0, (double) *tick / (double) picture->lengthTicks);
    strip.setPlayback (state == PlaybackState::Playing, state == PlaybackState::Preparing, fraction, {});
}

juce::String PlaybackFeature::arrangementTempoLine() const
{
    const auto programme = arrangementPlayback != nullptr ? arrangementPlayback->currentProgramme() : nullptr;
    return ArrangementCorner::tempoLine (openProjectState.tempoAutomated, openTempoMap && openTempoMap->valid(),
                                         programme != nullptr && programme->tempoDefaulted);
}

void PlaybackFeature::updateArrangementCorner()
{
    auto& page = libraryView.projectDetail();
    auto& view = page.arrangementView();
    if (arrangementPlayback == nullptr)
        return;

    const auto& playback = *arrangementPlayback;
    if (openProjectState.loaded)
    {
        // The song lasts as long as its ruler, also when its last clips cannot sound here, and
        // whether its tempo follows a course or stays the one it plays at.
        auto length = playback.durationSeconds();
        if (openProjectState.arrangementEndTicks > 0)
            if (const auto end = arrangementSecondsOfTicks (openProjectState.arrangementEndTicks); std::isfinite (end))
                length = std::max (length, end);
        view.setClock (ArrangementCorner::clockText (playback.positionSeconds()),
                       length > 0.0 ? ArrangementCorner::clockText (length) : juce::String());
    }
    else
        view.setClock ({}, {});

    const auto tempo = arrangementTempoLine();
    const auto note = playback.errorCode().isNotEmpty()
                        ? ArrangementCorner::failureNote (playback.errorCode())
                        : ArrangementCorner::note ({ playback.counters(), playback.audioFailureCount(),
                                                     playback.tooManyStretchedCount() },
                                                   tempo);
    if (note != view.playButton().note())
        view.playButton().setNote (note);

    auto& strip = page.masterStrip();
    if (strip.shownMaster().state == ProjectMasterView::Preview)
        if (const auto tooltip = ArrangementCorner::previewTooltip (tempo); strip.shownMaster().label != tooltip)
        {
            auto shown = strip.shownMaster();
            shown.label = tooltip;
            strip.setMaster (shown);
        }
}

//==============================================================================
double PlaybackFeature::arrangementSecondsOfTicks (std::int64_t ticks) const
{
    if (openTempoMap && openTempoMap->valid())
        return openTempoMap->secondsAtBeat ((double) ticks / 960.0);
    const auto seconds = tonvik::ticksToSeconds (ticks, tempoOrDefault (openProjectState.tempoText));
    return seconds.known ? seconds.value : 0.0;
}

std::optional<std::int64_t> PlaybackFeature::arrangementTicksOfSeconds (double seconds) const
{
    if (openTempoMap && openTempoMap->valid())
    {
        const auto ticks = openTempoMap->beatAtSeconds (seconds) * 960.0;
        if (! std::isfinite (ticks))
            return std::nullopt;
        return (std::int64_t) std::llround (ticks);
    }
    const auto ticks = tonvik::secondsToTicks (seconds, tempoOrDefault (openProjectState.tempoText));
    if (! ticks.known)
        return std::nullopt;
    return (std::int64_t) std::llround (ticks.value);
}
