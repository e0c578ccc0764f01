#pragma once

#include "StudioControllerFixture.h"
#include "App/FilterStudio/StudioFeature.h"

#include "Core/AudioFixtures.h"
#include "FilterStudio/StudioRows.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test
{
/** The controller with its studio on a snapshot that a test builds in memory: clip rows, files,
    similarity and sound rows, built as the loader builds them. Projects 1 to 9 are "Song N" of
    Live ("ableton"). */
struct StudioResults : StudioController
{
    void SetUp() override
    {
        StudioController::SetUp();
        start();
        content->studioViewForTest().setSize (1200, 800);
    }

    struct Snapshot
    {
        std::vector<TonvikStudioQueries::ClipRow> clips {};
        std::vector<TonvikStudioQueries::AudioReference> audio {};
        std::vector<TonvikStudioQueries::SimilarityRow> similarities {};
        std::vector<TonvikStudioQueries::SoundFeatureRow> sounds {};
        /** Projects whose format is not "ableton". */
        std::map<std::int64_t, std::string> formats {};
    };

    void use (Snapshot snapshot)
    {
        StudioData data;
        std::set<std::int64_t> projects;
        for (const auto& row : snapshot.clips)
            projects.insert (row.projectId);
        for (const auto& file : snapshot.audio)
            projects.insert (file.projectIds.begin(), file.projectIds.end());
        for (const auto id : projects)
        {
            TonvikStudioQueries::ProjectName project;
            project.projectId = id;
            project.name = "Song " + juce::String (id);
            project.application = "Live";
            const auto format = snapshot.formats.find (id);
            project.sourceFormat = format != snapshot.formats.end() ? format->second : "ableton";
            data.projects.push_back (project);
            data.projectCalcs.push_back (currentCalcsOf (id));
        }
        data.clips = std::move (snapshot.clips);
        data.audio = std::move (snapshot.audio);
        data.similarities = std::move (snapshot.similarities);
        data.soundFeatures = std::move (snapshot.sounds);
        buildStudioData (data, true);

        auto& s = studio();
        s.data = std::move (data);
        s.data.model.projectNames = std::move (s.data.projects);
        s.data.projects.clear();
        s.stale = false;
        content->studioForTest().updateStudio();
    }

    /** A note clip of project 1 on track "Bass", named, in C major at 120. */
    static TonvikStudioQueries::ClipRow clipRow (std::int64_t id, std::string name = {}, std::string fingerprint = {}, std::int64_t project = 1)
    {
        auto row = studioRow (id, project, std::move (fingerprint));
        row.name = name.empty() ? "Clip " + std::to_string (id) : std::move (name);
        row.trackName = "Bass";
        row.application = "Live";
        return row;
    }

    /** A file of project 1 on disk at /s/NAME, used by `clips` clips. */
    static TonvikStudioQueries::AudioReference file (std::string name, std::int64_t clips = 1, std::int64_t instruments = 0,
                                                     std::vector<std::int64_t> projects = { 1 })
    {
        TonvikStudioQueries::AudioReference item;
        item.sampleKey = "ext:/s/" + name;
        item.fileName = name;
        item.samplePath = "/s/" + name;
        item.holderPath = "/m/song.als";
        item.external = "true";
        item.clipCount = clips;
        item.instrumentCount = instruments;
        item.projectIds = projects;
        item.projectCount = (std::int64_t) projects.size();
        item.projectId = projects.empty() ? 0 : projects.front();
        item.sampleTypeCurrent = true;
        return item;
    }

    FilterStudioView& view() { return content->studioViewForTest(); }
    StudioFilterPanel& panel() { return view().filterPanel(); }
    const StudioDockData& dock() { return view().detailDock().getData(); }
    const std::vector<StudioTileView>& tiles() { return view().tileGrid().getTiles(); }

    std::vector<long long> tileIds()
    {
        std::vector<long long> ids;
        for (const auto& tile : tiles())
            ids.push_back (tile.id);
        return ids;
    }

    /** Runs the message loop until the similar lists' workers have answered. */
    bool waitForSimilar()
    {
        return pumpMessagesUntil ([this] { return ! studio().similarRunning && ! studio().soundSimilarRunning; }, 10000);
    }
};
} // namespace tonvik::test
