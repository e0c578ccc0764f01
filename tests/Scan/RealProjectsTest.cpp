// The shared projects that other people's DAWs saved, each read as a scan reads it and compared
// with what an independent look at the file found (the folder's SOURCES.md).

#include "Core/Model/ProjectCounts.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "TreeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
namespace fs = std::filesystem;

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;

    std::vector<std::string> trackNames() const
    {
        std::vector<std::string> names;
        for (const auto& track : result.project.tracks)
            names.push_back (track.name.value_or ("-"));
        return names;
    }

    std::string signature() const
    {
        return result.project.timeSigNum.value_or ("-") + "/" + result.project.timeSigDen.value_or ("-");
    }

    bool hasFinding (const std::string& code) const
    {
        return result.project.importFindings.find ("\"code\":\"" + code + "\"") != std::string::npos;
    }

    std::vector<std::pair<std::string, std::string>> devices() const
    {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& device : result.project.devices)
            found.emplace_back (device.name, device.trackDawId.value_or (device.channel));
        return found;
    }
};

Read readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    Read read;
    read.result = ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {}, &read.tree);
    return read;
}

/** What a file holds by its SOURCES.md: tracks, clips and notes as counted there. */
struct Expected
{
    const char* file;
    std::size_t tracks;
    int clips;
    int notes;
};

int clipCount (const std::vector<tonvik::Clip>& clips)
{
    int count = 0;
    for (const auto& clip : clips)
        count += 1 + clipCount (clip.innerClips);
    return count;
}

void expectCounts (const Expected& e, const Read& read)
{
    ASSERT_EQ (read.result.error, "") << e.file;
    EXPECT_EQ (read.result.project.tracks.size(), e.tracks) << e.file;
    EXPECT_EQ (clipCount (read.result.project.clips), e.clips) << e.file;
    EXPECT_EQ (tonvik::countProject (read.result.project).notes, e.notes) << e.file;
}

/** The table names every project of the folder, so a file added there is not passed over. */
void expectEveryFileListed (const fs::path& folder, const std::set<std::string>& listed)
{
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator (folder))
        if (entry.path().filename() != "SOURCES.md")
            present.insert (entry.path().filename().string());
    EXPECT_EQ (listed, present) << folder;
}

TEST (RealProjects, MixcraftProjectsAndTheirBackups)
{
    TONVIK_REQUIRE_FIXTURES (folder, "mixcraft");
    // Tracks are TrkA and TrkM, clips ClpA and MIDI clips; the render project's stems store no
    // audio tempo and still come in.
    const Expected projects[] = {
        { "cymatic-soul-rhodes-project.mx8", 8, 13, 220 },
        { "cymatic-synth-city2-project.mx8", 11, 15, 0 },
        { "cymatic-palm-pads-project.mx8", 14, 19, 0 },
        { "cymatic-glowing-keys-render-project.mx8", 9, 8, 0 },
        { "cymatic-synth-city2-project backup - saved on 5-8-2022 at 20.58.30.mx8", 11, 15, 0 },
        { "cymatic-palm-pads-project backup - saved on 3-16-2025 at 01.23.36.mx8", 14, 19, 0 },
    };
    std::set<std::string> listed;
    for (const auto& e : projects)
    {
        listed.insert (e.file);
        const auto read = readPath (folder / e.file);
        expectCounts (e, read);
        EXPECT_FALSE (read.hasFinding ("mixcraft_audio_laenge_unbekannt")) << e.file;
        // Only a backup has a block past its declared end, which it otherwise holds as the project does.
        EXPECT_EQ (read.hasFinding ("mixcraft_daten_nach_dateiende"), std::string_view (e.file).find ("backup") != std::string_view::npos) << e.file;
    }
    expectEveryFileListed (folder, listed);

    const auto project = readPath (folder / "cymatic-palm-pads-project.mx8");
    const auto backup = readPath (folder / "cymatic-palm-pads-project backup - saved on 3-16-2025 at 01.23.36.mx8");
    EXPECT_EQ (backup.result.project.tracks, project.result.project.tracks);
    EXPECT_EQ (backup.result.project.clips, project.result.project.clips);
    EXPECT_EQ (backup.result.project.devices, project.result.project.devices);
}

TEST (RealProjects, BitwigSavesOfOneProject)
{
    TONVIK_REQUIRE_FIXTURES (folder, "bitwig-project");
    // The tracks carry no names of their own; the meta block's track tree names them. The 2.0
    // save has three clips where the later ones have two.
    const Expected saves[] = {
        { "git-moss-UnitTestsProject-2.0b5.bwproject", 4, 3, 0 },
        { "git-moss-UnitTestsProject-2.1.1b1.bwproject", 4, 2, 0 },
        { "git-moss-UnitTestsProject-2.4b1.bwproject", 4, 2, 0 },
    };
    std::set<std::string> listed;
    for (const auto& e : saves)
    {
        listed.insert (e.file);
        const auto read = readPath (folder / e.file);
        expectCounts (e, read);
        EXPECT_EQ (read.trackNames(), (std::vector<std::string> { "Polysynth", "Audio 2", "Delay-2", "Master" })) << e.file;
        EXPECT_FALSE (read.hasFinding ("spurname_fehlt")) << e.file;
        EXPECT_EQ (read.signature(), "4/4") << e.file;
        EXPECT_EQ (read.result.project.tempo, "110") << e.file;
        EXPECT_EQ (tonvik::test::countNamed (read.tree, "Scene"), 2) << e.file;
    }
    expectEveryFileListed (folder, listed);
    EXPECT_EQ (tonvik::test::countNamed (readPath (folder / "git-moss-UnitTestsProject-2.4b1.bwproject").tree, "Marker"), 1) << "My Mark";
}

TEST (RealProjects, AuditionSessionsWithTheirEffects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "audition-sesx");
    using Devices = std::vector<std::pair<std::string, std::string>>;
    const Devices limiter { { "Hard Limiter", "Vocals" } };
    const Devices dynamics { { "Dynamics Processing", "audition_track_0" },
                             { "Dynamics Processing", "audition_track_1" },
                             { "Dynamics Processing", "audition_track_2" },
                             { "Hard Limiter", "Vocals" } };
    const std::vector<std::string> podcast { "Greg", "Emily", "Rachel", "Skype", "Bumper Music", "Track 1" };
    struct Session
    {
        Expected counts;
        std::vector<std::string> tracks;
        Devices devices;
        bool clipEffects;
    };
    const Session sessions[] = {
        { { "scnerd-sample_1.sesx", 6, 6, 0 }, podcast, limiter, true },
        { { "scnerd-sample_2.sesx", 6, 179, 0 }, podcast, dynamics, true },
        { { "duik-test_export.sesx", 5, 5, 0 }, { "Track 1", "Track 2", "Track 3", "Track 4", "Track 5" }, {}, false },
    };
    std::set<std::string> listed;
    for (const auto& s : sessions)
    {
        listed.insert (s.counts.file);
        const auto read = readPath (folder / s.counts.file);
        expectCounts (s.counts, read);
        EXPECT_EQ (read.trackNames(), s.tracks) << s.counts.file;
        EXPECT_EQ (read.devices(), s.devices) << s.counts.file;
        // The clips' Amplify is counted, not a device.
        EXPECT_EQ (read.hasFinding ("audition_clip_effekte_nicht_uebernommen"), s.clipEffects) << s.counts.file;
    }
    expectEveryFileListed (folder, listed);
}

TEST (RealProjects, CakewalkSongsNoteForNote)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cakewalk-wrk");
    // The tracks that hold notes; longhair's two text-only tracks and oxygen4b's setup track
    // without a note come in as none. Of oxygen4b's 7643 note-ons one has velocity 0, which is
    // left out and said.
    const Expected songs[] = {
        { "seq66-longhair.wrk", 4, 4, 3881 },
        { "seq66-oxygen4b.wrk", 17, 17, 7642 },
    };
    std::set<std::string> listed;
    for (const auto& e : songs)
    {
        listed.insert (e.file);
        expectCounts (e, readPath (folder / e.file));
    }
    expectEveryFileListed (folder, listed);
    const auto longhair = readPath (folder / "seq66-longhair.wrk");
    EXPECT_EQ (longhair.result.project.tempo, "115");
    EXPECT_TRUE (readPath (folder / "seq66-oxygen4b.wrk").hasFinding ("wrk_anschlag_null"));
}

TEST (RealProjects, CutAndDamagedCopiesGiveAResult)
{
    // The Bitwig track tree and the Mixcraft blocks past the declared end are read from bytes
    // that the rest of the file's checks do not cover.
    TONVIK_REQUIRE_FIXTURES (bitwig, "bitwig-project");
    TONVIK_REQUIRE_FIXTURES (mixcraft, "mixcraft");
    const auto copies = tonvik::test::freshFolder ("damaged");
    for (const auto& folder : { bitwig, mixcraft })
        for (const auto& entry : fs::directory_iterator (folder))
        {
            if (entry.path().extension() == ".md")
                continue;
            const auto bytes = tonvik::test::readBytes (entry.path());
            std::vector<std::pair<std::string, std::vector<unsigned char>>> variants;
            for (const int percent : { 10, 50, 90, 99 })
                variants.emplace_back ("cut " + std::to_string (percent),
                                       std::vector<unsigned char> (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (bytes.size() * percent / 100)));
            auto flipped = bytes;
            for (std::size_t i = 40; i < flipped.size(); i += 7)
                flipped[i] = static_cast<unsigned char> (~flipped[i]);
            variants.emplace_back ("flipped", flipped);
            for (const auto& [what, variant] : variants)
            {
                const auto copy = copies / ("copy" + entry.path().extension().string());
                tonvik::test::writeBytes (copy, variant);
                const auto read = readPath (copy);
                // A refused copy leaves nothing half-read behind.
                if (! read.result.error.empty())
                {
                    EXPECT_EQ (read.result.project, tonvik::Project()) << entry.path().filename() << " " << what;
                }
            }
        }
}

TEST (RealProjects, CutOrZeroedMixcraftProjectsAreRefusedWithWhy)
{
    // A cut project keeps Mixcraft's header, whose size then runs past the end; zeros in the
    // middle stand where blocks must.
    TONVIK_REQUIRE_FIXTURES (folder, "mixcraft");
    const auto copies = tonvik::test::freshFolder ("damagedMixcraft");
    for (const auto& entry : fs::directory_iterator (folder))
    {
        if (entry.path().extension() != ".mx8")
            continue;
        const auto bytes = tonvik::test::readBytes (entry.path());
        auto zeroed = bytes;
        std::fill (zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() / 3), zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() * 2 / 3), 0);
        std::vector<std::pair<std::vector<unsigned char>, std::string>> variants { { zeroed, "corrupt Mixcraft block tree" } };
        for (const int percent : { 1, 10, 50, 99 })
            variants.emplace_back (std::vector<unsigned char> (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (bytes.size() * percent / 100)),
                                   "Mixcraft file is cut off");
        for (const auto& [variant, reason] : variants)
        {
            tonvik::test::writeBytes (copies / "copy.mx8", variant);
            EXPECT_EQ (readPath (copies / "copy.mx8").result.error, "Mixcraft file not readable: " + reason) << entry.path().filename() << " " << variant.size();
        }
    }
}
} // namespace
