/*
 * Plays the clips and samples of the open project, one sound at a time: starting either kind stops
 * the other player first. A clip's notes are built into a programme with the chosen instrument and
 * given to clipPlayer, while a sample is opened by samplePlayer from the page's waveform requests.
 * audioChanged and samplePlaybackChanged carry the players' state back to the views, and the
 * latter also serves the masters, which sound in the same player. Failures caused by a missing
 * audio device are recognised here and shown as a notice.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "App/Playback/NoAudioDeviceSentence.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/ClipProgrammeBuild.h"
#include "Audio/Midi/InstrumentGuess.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/Project/ProjectViewQueryClips.h"
#include "Scan/Samples/SampleStream.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <utility>

namespace
{
// Without a window the default span is returned, the same value that masters are started with.
tonvikAudio::PlaySpan spanOf (const std::optional<WaveWindow>& window)
{
    if (window)
        return { window->start, window->end };
    return {};
}

SamplePlayer::StreamFactory openerFor (const tonvik::WaveformProbe::Request& request)
{
    // The request is copied into the lambda, so the stream can still be opened after the page's
    // requests have been replaced.
    return [request] { return tonvik::sampleStream (request.project, request.path, request.onDisk); };
}

// Compared without tolerance: a window moved by the smallest step counts as another span and makes
// the sample start anew.
bool sameSpan (const tonvikAudio::PlaySpan& a, const tonvikAudio::PlaySpan& b)
{
    return a.start == b.start && a.end == b.end;
}
} // namespace

bool PlaybackFeature::failedForNoAudioDevice (const juce::String& reason) const
{
    // The players keep the setup's own open error, or say this when no device was found.
    const auto& error = audioSetup.openError();
    // A failure counts as a device problem only while the device is closed and its error matches.
    // A file that cannot be decoded gives another reason and is not blamed on the device.
    return reason.isNotEmpty() && ! audioSetup.isOpen() && error.isNotEmpty()
           && (reason == error || reason == "No audio output device is available");
}

void PlaybackFeature::showNoAudioDeviceNotice()
{
    playbackNotice.show (noAudioDeviceSentence());
}

void PlaybackFeature::noticeMissingDeviceOnce (bool& pending, const ArrangementPlayback& player)
{
    // The exchange stands first so that the flag is cleared whatever the other tests say. One
    // press can therefore lead to one notice at most, even if the player reports several changes.
    if (std::exchange (pending, false) && player.errorCode() == "audio_device_required" && failedForNoAudioDevice (audioSetup.openError()))
        showNoAudioDeviceNotice();
}

juce::String PlaybackFeature::noAudioDeviceText (const juce::String& failure) const
{
    return failedForNoAudioDevice (failure) ? noAudioDeviceSentence() : juce::String();
}

void PlaybackFeature::toggleClipPlayback (long long clipId)
{
    hooks.stopClipPluginPreview();
    if (clipId == 0)
        return;
    // A press on the sounding clip stops it; another clip starts from its beginning.
    if (clipId == clipPlayer.playingClipId())
        clipPlayer.stop();
    else
        startClipPlayback (clipId, 0.0);
}

void PlaybackFeature::startClipPlayback (long long clipId, double fraction)
{
    if (clipId == 0)
        return;
    // Both players stop before it is known whether the new clip can play, so a press that fails
    // also ends the former sound.
    samplePlayer.stop();
    clipPlayer.stop();

    playbackNotice.notePress (libraryView.projectDetail());
    // Checked before any notes are read, as without an output there is nothing to build a
    // programme for. A device problem is shown both at the clip and as a notice.
    if (const auto reason = clipPlayer.unavailableReason(); reason.isNotEmpty())
    {
        juce::Logger::writeToLog ("Playback | not possible | " + reason);
        if (failedForNoAudioDevice (reason))
        {
            showClipPlaybackNote (clipId, noAudioDeviceSentence());
            showNoAudioDeviceNotice();
        }
        return;
    }

    const auto [clipName, trackName] = pageModel.clipAndTrackName (clipId);
    const auto choice = instrumentChoice (clipName, trackName);
    const auto tempo = openProjectState.tempoText.toStdString();

    const auto play = [&] (tonvikAudio::ClipProgramme built)
    {
        auto programme = std::make_shared<const tonvikAudio::ClipProgramme> (std::move (built));
        // The fraction is taken of the loop if there is one, otherwise of the whole length. With a
        // loop of 8 seconds 0.25 starts at 2 seconds; with no loop and a length of 3 seconds, at
        // 0.75.
        const double span = programme->loopSeconds > 0.0 ? programme->loopSeconds : programme->lengthSeconds;
        clipPlayer.play (programme, clipId, fraction * span, true);
    };

    std::vector<tonvik::UsedNote> notes;
    std::int64_t length = 0;
    // The notes the page already holds are preferred, with their expressions. If it has none for
    // this clip, the stored notes are read from the library further down.
    if (pageModel.playbackNotes (clipId, notes, length))
    {
        const auto expressions = pageModel.playbackExpressions (clipId);
        // The programme is built while expressions is still in scope, since a pointer into it is
        // passed.
        auto programme = tonvikAudio::buildUsedClipProgramme (notes, length, tempo, choice, nullptr,
                                                              expressions ? &*expressions : nullptr, nullptr);
        // Shown before the problem is checked, so the user learns about unreadable notes even when
        // the clip cannot play.
        showClipPlaybackNote (clipId, playbackNote (programme, 1));
        if (! programme.problem.empty())
        {
            juce::Logger::writeToLog ("Clip | not playable | " + juce::String (programme.problem));
            return;
        }
        play (std::move (programme));
        return;
    }

    std::vector<tonvik::Note> stored;
    std::int32_t parts = 0;
    // The read is capped at the player's note limit. It also tells how many note parts the clip
    // has, which the note shown to the user needs.
    if (const auto error = TonvikQueries::loadClipNotesForPlayback (library.reader(), clipId, stored, parts,
                                                                    tonvikAudio::clipPlaybackNoteLimit());
        error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Clip | notes not readable | " + error);
        return;
    }
    auto programme = tonvikAudio::buildClipProgramme (stored, tempo, choice);
    showClipPlaybackNote (clipId, playbackNote (programme, parts));
    if (programme.problem.empty())
        play (std::move (programme));
}

tonvikAudio::InstrumentChoice PlaybackFeature::instrumentChoice (const juce::String& clipName,
                                                             const juce::String& trackName) const
{
    tonvikAudio::InstrumentChoice choice;
    // A choice made by hand sets kind; Auto leaves kind at its default and fills the two auto
    // fields from the names.
    switch (instrumentPicker.kind())
    {
        case InstrumentPicker::Kind::Drums: choice.kind = 1; break;
        case InstrumentPicker::Kind::Program:
            choice.kind = 2;
            choice.program = instrumentPicker.program();
            break;
        case InstrumentPicker::Kind::Auto:
        {
            const auto guess = tonvikAudio::instrumentFromNames (clipName.toStdString(), trackName.toStdString());
            choice.autoKind = guess.kind;
            choice.autoProgram = guess.program;
            break;
        }
    }
    return choice;
}

void PlaybackFeature::instrumentChanged()
{
    const auto playing = clipPlayer.playingClipId();
    if (playing <= 0)
        return;
    // A clip the studio holds goes back to the studio's own toggle after the stop, instead of
    // being started here as a clip of the page.
    if (hooks.studioHoldsClip (playing))
    {
        clipPlayer.stop();
        hooks.toggleStudioPlayback();
        return;
    }
    // The instrument is built into the programme, so a running clip cannot just switch; it is
    // rebuilt and begins again at 0.
    startClipPlayback (playing, 0.0);
}

juce::String PlaybackFeature::playbackNote (const tonvikAudio::ClipProgramme& programme, int noteParts)
{
    juce::StringArray lines;
    addCountedLine (lines, programme.unreadableNotes, "COUNT note is not readable and does not sound",
                    "COUNT notes are not readable and do not sound");
    addCountedLine (lines, programme.notesWithoutVelocity, "COUNT note has no velocity and sounds at medium volume",
                    "COUNT notes have no velocity and sound at medium volume");
    addCountedLine (lines, programme.joinedNotes, "COUNT overlapping note of the same pitch was joined into one",
                    "COUNT overlapping notes of the same pitch were joined into one");
    addCountedLine (lines, programme.silentCurveValues, "Curve values that do not sound: COUNT");
    addCountedLine (lines, programme.notesWithoutExpressions, "Notes that sound without their per-note expressions: COUNT");
    // A clip with three note parts gets this line, one with a single part does not.
    if (noteParts > 1)
        addCountedLine (lines, noteParts, "only the first of COUNT note parts");
    return lines.joinIntoString ("\n");
}

// The text is kept in clipPlaybackNote besides being shown, so both must change together.
void PlaybackFeature::showClipPlaybackNote (long long clipId, const juce::String& note)
{
    clipPlaybackNote = note;
    libraryView.projectDetail().clipsView().setPlaybackNote (clipId, note);
}

void PlaybackFeature::audioChanged()
{
    // The device may have changed, so a failure remembered from before must not decide the next
    // press.
    clipPlayer.forgetOpenFailure();
    soundingClipId = clipPlayer.playingClipId();
    libraryView.projectDetail().clipsView().setSoundingClip (soundingClipId);
}

void PlaybackFeature::toggleSamplePlayback (const juce::String& key, const std::optional<WaveWindow>& window)
{
    hooks.stopClipPluginPreview();
    // Looked up before anything is stopped: a key without a request leaves the sounding clip or
    // sample alone.
    const auto found = openProjectState.waveformRequests.find (key);
    if (found == openProjectState.waveformRequests.end())
        return;
    clipPlayer.stop();
    playbackNotice.notePress (libraryView.projectDetail());
    samplePlayer.toggle (key, openerFor (found->second), 0.0, false, spanOf (window));
}

void PlaybackFeature::playSampleFromWave (const juce::String& key, double position, const std::optional<WaveWindow>& window)
{
    hooks.stopClipPluginPreview();
    const auto span = spanOf (window);
    if (key == samplePlayer.loadingKey())
        return;
    // Seeking needs the same key and the same span. The same sample shown through another window
    // is started again, because the player still holds the old span.
    if (key == samplePlayer.playingKey() && sameSpan (span, samplePlayer.playingSpan()))
    {
        samplePlayer.seek (position);
        return;
    }
    const auto found = openProjectState.waveformRequests.find (key);
    if (found == openProjectState.waveformRequests.end())
        return;
    clipPlayer.stop();
    playbackNotice.notePress (libraryView.projectDetail());
    samplePlayer.toggle (key, openerFor (found->second), position, true, span);
}

void PlaybackFeature::samplePlaybackChanged()
{
    const auto& loading = samplePlayer.loadingKey();
    const auto sounding = loading.isNotEmpty() ? loading : samplePlayer.playingKey();
    // The arrangement gives way as soon as a sample starts loading, not when it is first heard.
    if (sounding.isNotEmpty())
        stopArrangement();

    auto& page = libraryView.projectDetail();
    auto& samples = page.samplesView();
    samples.setLoading (loading.isNotEmpty());
    samples.setSoundingSample (sounding);
    if (sounding.isNotEmpty())
        samples.setPlaybackNote (sounding, ProjectViewModel::shownSampleReason (samplePlayer.playbackNote()));

    // The player keeps its failure until the next sample; it is logged once.
    const auto failure = samplePlayer.failedKey().isEmpty() ? juce::String()
                                                            : samplePlayer.failedKey() + "\n" + samplePlayer.failedReason();
    if (failure.isNotEmpty() && failure != loggedSampleFailure)
    {
        juce::Logger::writeToLog ("Sample | not played | " + samplePlayer.failedReason());
        if (failedForNoAudioDevice (samplePlayer.failedReason()))
            showNoAudioDeviceNotice();
    }
    // Cleared when there is no failure, so the same one is reported again if it comes back later.
    loggedSampleFailure = failure;
    if (failure.isNotEmpty())
        samples.setPlaybackNote (samplePlayer.failedKey(), ProjectViewModel::shownSampleReason (samplePlayer.failedReason()));

    const auto position = samplePlayer.position();
    samples.setPlayhead (position, samplePlayer.lengthSeconds());

    // Project page sample keys are decimal row ids; anything else marks no sample.
    const auto sampleId = sounding.containsOnly ("0123456789") ? sounding.getLargeIntValue() : 0;
    // Key "42" marks sample 42 in these views. A master's key has letters in it and gives 0, and
    // so does an empty key.
    page.arrangementView().setSamplePlayback (sampleId, position);
    page.sessionView().setSamplePlayback (sampleId, position);
    page.instrumentsView().setSamplePlayback (sampleId, position);

    // Masters have no callback of their own here, so each change of the sample player is passed on
    // to them.
    showMasterPlayback();
    hooks.studioSampleChanged();
    hooks.showLocatePlayback();
}
