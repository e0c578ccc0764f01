/*
 * Turns a project id and a track id into a render on the playback. Play and prepare take the same
 * path and differ in one flag: the track is looked up, its instrument settled, the installed
 * bundle found and the playback started. When no bundle is found, a prepare ends without a word,
 * while a play reports it on the display.
 */
#include "App/Plugins/PreviewRequests.h"

#include "Plugins/Catalogue/InstalledInstruments.h"
#include "UI/Export/ExportSoundPicker.h"

namespace
{
// With `play` false the render is only made ready. Must run on the message thread, as the playback
// it drives does.
void request (PreviewDisplay& display, PreviewPlayback& playback, const juce::File& databaseFile,
              const std::vector<tonvik::SoundSourceProject>* projects, const tonvik::ExportInstrumentChoice* choice,
              const std::optional<tonvik::InstalledPluginScan>* installedPlugins, std::int64_t projectId, std::int64_t trackId, bool play)
{
    // Copied, because a track's own instrument may replace it below without touching the caller's
    // choice.
    auto instrument = choice != nullptr ? *choice : tonvik::ExportInstrumentChoice();
    // Both ids must be -1 for the plugin's own sound; with project -1 and another track id nothing
    // is looked up and `track` stays null.
    const auto defaultSound = projectId == -1 && trackId == -1;
    const tonvik::SoundSourceProject* project = nullptr;
    const tonvik::SoundSourceTrack* track = nullptr;
    if (projectId != -1)
    {
        // The lookup also fills `project`, which the start below dereferences. An unknown or
        // unmatched track ends the request here, before anything is stopped, so a sounding preview
        // goes on.
        if (projects != nullptr)
            track = tonvik::findSoundTrack (*projects, projectId, trackId, &project);
        if (track == nullptr || ! track->matched)
            return;
        // A track's own instrument is what it is heard with, whatever the card chose.
        if (! track->instrument.pluginId.empty() || ! track->instrument.name.empty())
            instrument = track->instrument;
    }

    // The order of the tests matters: the pointer, then the optional, and only then the scan
    // behind both.
    const auto installed = installedPlugins != nullptr && installedPlugins->has_value()
                           && tonvik::installedInstrumentChoice (**installedPlugins, instrument);
    // A held scan can be older than the disk, so the bundle must also still exist.
    const auto bundle = installed ? tonvik::installedInstrumentBundle (**installedPlugins, instrument) : juce::File();
    if (bundle != juce::File() && bundle.exists())
    {
        if (defaultSound)
            playback.startDefault (instrument, bundle, &display, play);
        else if (track != nullptr)
            playback.start (databaseFile, *project, *track, instrument, bundle, &display, false, play);
        return;
    }
    // Stopping first voids a running render, so its late result cannot start playing under the
    // status shown here.
    if (play)
    {
        playback.stop();
        display.setPreviewState (trackId, TRANS ("Plugin not installed"), false);
    }
}
} // namespace

PreviewRequests makePreviewRequests (PreviewDisplay& display, PreviewPlayback& playback, const juce::File& databaseFile,
                                     const std::vector<tonvik::SoundSourceProject>* projects,
                                     const tonvik::ExportInstrumentChoice* choice,
                                     const std::optional<tonvik::InstalledPluginScan>* installedPlugins)
{
    PreviewRequests requests;
    // The database file is copied into the request, while the list, the choice and the scan are
    // captured as pointers and read at each call.
    requests.play = [&display, &playback, databaseFile, projects, choice, installedPlugins] (std::int64_t projectId, std::int64_t trackId)
    { request (display, playback, databaseFile, projects, choice, installedPlugins, projectId, trackId, true); };
    requests.prepare = [&display, &playback, databaseFile, projects, choice, installedPlugins] (std::int64_t projectId, std::int64_t trackId)
    { request (display, playback, databaseFile, projects, choice, installedPlugins, projectId, trackId, false); };
    requests.stop = [&playback] { playback.stop(); };
    return requests;
}

void configureExportSoundPreview (ExportSoundPicker& picker, PreviewPlayback& playback, const juce::File& databaseFile,
                                  const std::vector<tonvik::SoundSourceProject>* projects,
                                  const tonvik::ExportInstrumentChoice* choice,
                                  const std::optional<tonvik::InstalledPluginScan>* installedPlugins)
{
    auto requests = makePreviewRequests (picker, playback, databaseFile, projects, choice, installedPlugins);
    picker.onPlayPreview = std::move (requests.play);
    picker.onPreparePreview = std::move (requests.prepare);
    picker.onStopPreview = std::move (requests.stop);
    // The tick is no part of PreviewRequests, so it is wired straight to the playback.
    picker.onPreviewTick = [&picker, &playback] { playback.tick (&picker); };
}
