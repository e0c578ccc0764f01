// Managing a library of 10,000 projects in 200 stored folders: collecting the projects of one
// folder before it is removed, and the look at the disk before a moved folder is followed
// (every project of the library, 9,000 of them present at the new place on the local disk).
#include "App/Project/ProjectPlaces.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int projectCount = 10000, folderCount = 200;

struct Fixture
{
    static Fixture& shared()
    {
        static Fixture fixture;
        return fixture;
    }

    Fixture()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-manage", "")),
          oldRoot (root.getChildFile ("old")),
          newRoot (root.getChildFile ("new"))
    {
        // Every tenth folder lies inside another one, as folders added one inside another do.
        for (int f = 0; f < folderCount; ++f)
        {
            const auto folder = f % 10 == 9 ? oldRoot.getChildFile ("Set " + juce::String (f - 1) + "/Inner " + juce::String (f))
                                            : oldRoot.getChildFile ("Set " + juce::String (f));
            folders.push_back ({ folder.getFullPathName(), 1, 1 });
        }
        std::sort (folders.begin(), folders.end(), [] (const auto& a, const auto& b) { return a.path < b.path; });

        for (int i = 0; i < projectCount; ++i)
        {
            ProjectRowView row;
            row.uid = "uid-" + juce::String (i);
            const auto folder = juce::File (folders[(size_t) (i % folderCount)].path);
            const auto file = folder.getChildFile ("Song " + juce::String (i) + "/Take " + juce::String (i) + ".als");
            row.path = file.getFullPathName();
            pathByUid[row.uid] = row.path;
            listed[row.uid] = i + 1;
            if (i % 10 != 0)
            {
                const auto moved = newRoot.getChildFile (file.getRelativePathFrom (oldRoot));
                moved.getParentDirectory().createDirectory();
                moved.replaceWithText ("x");
            }
            rows.push_back (std::move (row));
        }
    }

    ~Fixture() { root.deleteRecursively(); }

    juce::File root, oldRoot, newRoot;
    std::vector<ImportFolders::Row> folders;
    std::vector<ProjectRowView> rows;
    std::map<juce::String, juce::String> pathByUid;
    ProjectIdsByUid listed;
};

// Goal: at most 50 ms.
void BM_FolderProjectsForRemoval (benchmark::State& state)
{
    auto& f = Fixture::shared();
    const auto folder = f.folders[(size_t) state.range (0)].path;
    size_t owned = 0;
    for (auto _ : state)
    {
        const auto uids = ProjectPlaces::ownedBy (folder, f.folders, f.rows);
        owned = uids.size();
        benchmark::DoNotOptimize (uids.data());
    }
    state.counters["projects"] = (double) owned;
}
BENCHMARK (BM_FolderProjectsForRemoval)->Arg (0)->Arg (100)->Unit (benchmark::kMillisecond);

// Goal: at most 200 ms.
void BM_PresenceAtTheNewLocation (benchmark::State& state)
{
    auto& f = Fixture::shared();
    ProjectPlaces::Presence presence;
    for (auto _ : state)
    {
        presence = ProjectPlaces::presenceBelow (f.pathByUid, f.listed, {}, f.oldRoot.getFullPathName(),
                                                 f.newRoot.getFullPathName());
        benchmark::DoNotOptimize (presence.found);
    }
    if (presence.total != projectCount || presence.found != projectCount - projectCount / 10)
        state.SkipWithError ("the presence check counted wrongly");
    state.counters["found"] = presence.found;
}
BENCHMARK (BM_PresenceAtTheNewLocation)->Unit (benchmark::kMillisecond);
} // namespace
