/*
 * Finds out what can be played for a project and fills the row and strip with it. reloadMasters
 * raises masterGeneration and empties the earlier results; preparePlayable then moves a row one
 * step further per call, from the file look-up to the waveform or the preview picture. Results are
 * asked for by generation and uid, so an answer from before a reload is not taken for a current
 * one. refreshOpenMaster does the same for the open project and returns whether work is still
 * open.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "App/Playback/ArrangementCorner.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Audio/Players/TablePreview.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/Pictures/WavePointsOf.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <sqlite3.h>

#include <algorithm>

// The look-up half of the masters: each table row and the open project's master strip
// learn their master file, its waveform, or the arrangement preview that stands in for it,
// from the three probes of the current master generation.

namespace
{
// The sentence is translated before the name goes in, so translations must keep the word NAME. A
// match value not listed gives an empty text.
juce::String masterLine (std::int32_t match, const juce::String& name)
{
    juce::String text;
    switch (match)
    {
        case PlayableProbe::chosen: text = TRANS ("master: NAME, chosen by you"); break;
        case PlayableProbe::sameName: text = TRANS ("master: NAME, same name as the project"); break;
        case PlayableProbe::startsWithName: text = TRANS ("master: NAME, name starts with the project name"); break;
        case PlayableProbe::onlyMixFile:
            text = TRANS ("master: probably NAME, the only mix file next to the only project in this folder");
            break;
        default: return {};
    }
    return text.replace ("NAME", name);
}
} // namespace

juce::String PlaybackFeature::previewHint (const ProjectRowView& row, bool tempoMapKnown)
{
    return ArrangementCorner::previewTooltip (
        ArrangementCorner::tempoLine (row.tempoAutomated, tempoMapKnown, row.tempoUnknown));
}

// Does not wait: it takes what the probes already know, submits the next missing piece and returns
// what submit answered, or false when nothing is left to do. The caller repeats it until the row
// is settled. The state pointer may be null; refreshOpenMaster passes one for the strip.
bool PlaybackFeature::preparePlayable (ProjectRowView& row, ProjectMasterView::State* state)
{
    const auto setState = [state] (ProjectMasterView::State s)
    {
        if (state != nullptr)
            *state = s;
    };
    // The row is put back to its starting texts first, so the early returns below need to set only
    // what differs.
    setState (ProjectMasterView::Looking);
    row.masterText = TRANS ("master: not looked up yet");
    row.masterFound = row.masterMissing = row.previewShown = false;
    row.previewText.clear();
    row.previewDetail.clear();
    // A project that is not available, or a running tour, must not start any look-up on disk.
    if (! row.available || hooks.tourRunning())
    {
        setState (ProjectMasterView::NotLookedUp);
        return false;
    }

    const auto result = playableProbe.resultFor (masterGeneration, row.uid);
    if (! result.has_value())
    {
        // The user's stored choice goes along with the request; an empty string means there is
        // none.
        const auto chosen = storedMasterByUid.find (row.uid);
        return playableProbe.submit (masterGeneration, row.uid, juce::File (row.path),
                                     chosen != storedMasterByUid.end() ? chosen->second : juce::String());
    }

    if (result->status == PlayableProbe::unreadable)
    {
        setState (ProjectMasterView::FolderUnreadable);
        row.masterText = TRANS ("master: the project folder is not readable");
        return false;
    }
    if (result->status == PlayableProbe::none)
    {
        setState (ProjectMasterView::NoneFound);
        row.masterText = TRANS ("master: none found. Choose one with a right click.");
        row.masterMissing = true;
        // Without a master the preview can step in, but only for projects that reloadMasters found
        // to have a usable arrangement clip.
        if (tablePreview == nullptr || tablePreview->previewableUids.count (row.uid) == 0)
            return false;
        row.previewShown = true;
        // The hint first speaks of an unknown tempo map, since that arrives with the picture; it
        // is rewritten below once the picture holds a valid one.
        row.previewText = previewHint (row, false);
        if (const auto picture = tablePreview->pictures().resultFor (masterGeneration, row.uid))
        {
            row.previewPicture = picture->view;
            if (picture->tempoMap.valid())
                row.previewText = previewHint (row, true);
            return false;
        }
        // The picture is built from the database by project id, so a uid without an id gets no
        // picture and reports no open work.
        const auto id = projectIdByUid.find (row.uid);
        return id != projectIdByUid.end()
               && tablePreview->pictures().submit (masterGeneration, row.uid, library.databaseFile(), id->second);
    }

    row.masterText = masterLine (result->match, juce::File (result->file).getFileName());
    setState (ProjectMasterView::Found);
    row.masterFound = true;
    // From here on the play button and the wave click find the file, even while its waveform is
    // still being made.
    foundMasterByUid[row.uid] = result->file;

    if (masterProbe == nullptr)
    {
        masterProbe = std::make_unique<tonvik::WaveformProbe> (library.databaseFile().getSiblingFile ("wavecache"));
        // The probe is created late and has missed earlier reloads, so it must be told the current
        // generation before it is asked for anything.
        masterProbe->reload (masterGeneration);
    }
    if (const auto wave = masterProbe->resultFor (masterGeneration, row.uid))
    {
        // An empty envelope is a finished answer too: the reason is shown in place of a wave and
        // nothing is submitted again.
        if (wave->envelope.empty())
            row.masterWaveReason = ProjectViewModel::shownSampleReason (juce::String::fromUTF8 (wave->reason.c_str()));
        row.masterWave = wavePointsOf (*wave);
        return false;
    }
    tonvik::WaveformProbe::Request request;
    request.project = juce::File (row.path);
    // The answer is looked up by project, while the cache key names the file. Two projects that
    // share one master thus have the same cache key but separate answers.
    request.lookupKey = row.uid;
    request.cacheKey = ("ext:" + result->file).toStdString();
    request.path = result->file.toStdString();
    request.onDisk = true;
    return masterProbe->submit (masterGeneration, request);
}

bool PlaybackFeature::hasOpenMasterWork() const
{
    return playableProbe.hasOpen (masterGeneration) || (masterProbe != nullptr && masterProbe->hasOpen (masterGeneration))
           || (tablePreview != nullptr && tablePreview->pictures().hasOpen (masterGeneration));
}

bool PlaybackFeature::refreshOpenMaster()
{
    bool open = hasOpenMasterWork();
    ProjectMasterView strip;
    if (openProjectState.loaded)
        if (auto row = projectList.rowForUid (openProjectState.uid))
        {
            auto state = ProjectMasterView::NotLookedUp;
            // The call stands before the "or" on purpose: written the other way round, open work
            // elsewhere would skip it and the strip would stay unfilled.
            open = preparePlayable (*row, &state) || open;
            strip.state = state;
            strip.label = row->masterText;
            strip.points = row->masterWave;
            strip.note = row->masterWaveReason;
            const auto& bars = pageModel.arrangement().bars;
            // The preview takes the place of a missing master only if some bar can play and some
            // bar is enabled with its sample present.
            if (state == ProjectMasterView::NoneFound
                && std::any_of (bars.begin(), bars.end(), [] (const ClipBarView& bar) { return bar.canPlay; })
                && std::any_of (bars.begin(), bars.end(), [] (const ClipBarView& bar) { return ! bar.disabled && ! bar.sampleMissing; }))
            {
                strip.state = ProjectMasterView::Preview;
                strip.label = ArrangementCorner::previewTooltip (arrangementTempoLine());
            }
        }
    auto& page = libraryView.projectDetail();
    page.masterStrip().setMaster (strip);
    page.resized();
    // Must follow setMaster, because it reads the strip's new state to decide between the preview
    // head and the sample player.
    showMasterPlayback();
    return open;
}

void PlaybackFeature::reloadMasters()
{
    // The number is raised before the probes are reloaded, so all of them and the later questions
    // agree on the same generation.
    ++masterGeneration;
    playableProbe.reload (masterGeneration);
    if (masterProbe != nullptr)
        masterProbe->reload (masterGeneration);
    // Until preparePlayable finds a file again, no master of the former generation can be started
    // from the table.
    foundMasterByUid.clear();

    if (tablePreview == nullptr)
        return;
    tablePreview->previewableUids.clear();
    tablePreview->pictures().reload (masterGeneration);

    // One arrangement clip without a missing sample is enough. A project with three such clips,
    // two of them missing samples, is listed; with all three missing it is not.
    TonvikDatabase::Statement query (library.reader(),
                                     "SELECT DISTINCT p.uid FROM clips c JOIN projects p ON p.id=c.project_id WHERE "
                                     "c.placement='arrangement' AND NOT EXISTS (SELECT 1 FROM missing_sample_uses m WHERE "
                                     "m.clip_id = c.id)");
    // The set was emptied above, so after a failed query no project is offered a preview.
    if (query.stmt == nullptr)
    {
        juce::Logger::writeToLog ("Table preview | arrangement lookup failed | " + library.reader().lastError);
        return;
    }
    // The text belongs to SQLite and is valid only until the next step, so it is copied into a
    // string right away.
    while (sqlite3_step (query.stmt) == SQLITE_ROW)
        tablePreview->previewableUids.insert (juce::String::fromUTF8 ((const char*) sqlite3_column_text (query.stmt, 0)));
}
