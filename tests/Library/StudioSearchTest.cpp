/*
 * Checks the queries behind the library's search: the items to search with the samples they use,
 * the search over project names, the search over names of clips, tracks and samples, and the
 * loading of stored sound features. The project search reads tables that must be filled first,
 * from given names by fillProjectSearch or from the library by loadProjectSearch; the other name
 * search needs no such step. Removed projects stay findable in the project search and are left out
 * of the rest.
 */
#include "StudioFixture.h"

#include "Core/Analysis/Sound/SoundFeatureText.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"

#include <algorithm>

using namespace tonvik;
using namespace tonvik::test;
using namespace TonvikStudioQueries;

namespace
{



// The default file and folder are words that no text searched below matches, so hits come only
// from names a test gives. The name goes through fromUTF8 because juce::String expects plain ASCII
// from a bare char pointer.
ProjectName named (std::int64_t id, std::string name, std::string file = "file", std::string folder = "folder")
{
    ProjectName project;
    project.projectId = id;
    project.name = juce::String::fromUTF8 (name.c_str());
    project.fileStem = std::move (file);
    project.folderName = std::move (folder);
    return project;
}

// Serves comparisons in which the order of a result does not matter.
std::vector<std::int64_t> sorted (std::vector<std::int64_t> ids)
{
    std::sort (ids.begin(), ids.end());
    return ids;
}

class StudioSearch : public StudioFixture
{
protected:
    std::vector<std::int64_t> projectsFor (const juce::String& text)
    {
        // No project has the id -1, so it would show up if the search did not clear the list.
        std::vector<std::int64_t> ids { -1 };
        EXPECT_EQ (searchProjects (reader(), text, ids), "") << text;
        return sorted (ids);
    }
};
} // namespace

TEST_F (StudioSearch, SearchItemsAndTheSamplesTheyUse)
{
    auto p = project ("/m/items.als");
    p.tracks.push_back (track ("t2", "Drums"));
    const auto deep = holding ({ holding ({ externalAudio ("/s/deep.wav") }) });
    p.clips = { deep, externalAudio ("/s/deep.wav"), externalAudio ("/s/own.wav") };
    // One analysis for each of the three outer clips; the inner clips are not counted.
    p.clipAnalyses.assign (3, knownAnalysis());
    // The sample of the third clip is also used by two instruments, one without a track and one on
    // "t2", so a single sample leads to three items.
    InstrumentSample loose;
    loose.path = "/s/own.wav";
    loose.external = "true";
    loose.device = "ableton_simpler";
    loose.part = "sample";
    auto onTrack = loose;
    onTrack.trackDawId = "t2";
    p.instrumentSamples = { loose, onTrack };
    const auto id = store (p);

    auto removed = project ("/m/removed.als", std::string (64, 'b'));
    removed.clips = { externalAudio ("/s/deep.wav") };
    removed.clipAnalyses = { knownAnalysis() };
    removed.instrumentSamples = { loose };
    store (removed);
    // result belongs to the latest store, so this has to come before another project is stored.
    removeProject (result.projectId);

    // Both outputs start with entries that do not belong there, so the checks below also show that
    // they are replaced.
    std::vector<SearchClip> items { {} };
    ItemsBySample bySample { { 1, { 1 } } };
    std::vector<ClipRow> clips;
    std::vector<ProjectCalcs> calcs;
    // loadSearchClips takes these rows as its input, so they have to be loaded first.
    ASSERT_EQ (loadClips (reader(), clips, calcs), "");
    ASSERT_EQ (loadSearchClips (reader(), clips, items, bySample), "");

    const auto clipIds = rows ("SELECT id FROM clips WHERE placement <> 'inner' AND project_id = " + std::to_string (id) + " ORDER BY id");
    const auto instrumentIds = rows ("SELECT id, track_id FROM instrument_samples WHERE project_id = " + std::to_string (id) + " ORDER BY id");
    // Three outer clips, then two instrument samples. The two inner clips and the removed project
    // add nothing.
    ASSERT_EQ (items.size(), 5u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (items[(size_t) i].itemId, std::stoll (*clipIds[(size_t) i][0]));
        EXPECT_EQ (items[(size_t) i].projectId, id);
        EXPECT_GT (items[(size_t) i].trackId, 0);
    }
    // Clips and instrument samples share one range of item ids. An instrument sample's id is its
    // row id plus this offset: row 1 becomes 281474976710657 and cannot be taken for clip 1. The
    // offset has to match the one the query adds.
    const auto looseItem = std::stoll (*instrumentIds[0][0]) + 281474976710656;
    const auto trackItem = std::stoll (*instrumentIds[1][0]) + 281474976710656;
    // Either order of the two instrument samples is accepted, so the loop below tells them apart
    // by item id before it checks the track: 0 for the loose one.
    EXPECT_EQ (sorted ({ items[3].itemId, items[4].itemId }), sorted ({ looseItem, trackItem }));
    for (std::size_t i = 3; i < 5; ++i)
        EXPECT_EQ (items[i].trackId, items[i].itemId == looseItem ? 0 : std::stoll (*instrumentIds[1][1]));

    const auto deepSample = number ("SELECT id FROM samples WHERE path = '/s/deep.wav' AND project_id = " + std::to_string (id));
    const auto ownSample = number ("SELECT id FROM samples WHERE path = '/s/own.wav' AND project_id = " + std::to_string (id));
    EXPECT_EQ (sorted (bySample[deepSample]), sorted ({ std::stoll (*clipIds[0][0]), std::stoll (*clipIds[1][0]) }))
        << "the deep inner use is listed once, under its outer clip";
    EXPECT_EQ (sorted (bySample[ownSample]), sorted ({ std::stoll (*clipIds[2][0]), looseItem, trackItem }));
    // operator[] above adds a key that is missing, but its empty list would already have failed
    // the comparison. A size of 2 thus proves that there is no third sample.
    EXPECT_EQ (bySample.size(), 2u) << "nothing of the removed project";
}

TEST_F (StudioSearch, ProjectTablesAnswerByTheLengthOfTheText)
{
    const std::vector<ProjectName> names {
        named (1, "Café Nights"),  named (2, "Midnight", "night-drive", "Beats"), named (3, "Ab Ovo"),
        named (4, "Say \"Hi\""),   named (5, "Grab bag"),
        named (6, "\xe3\x83\x93\xe3\x83\xbc\xe3\x83\x88\xe2\x99\xaa\xf0\x9f\x98\x80"), named (7, "Wow!!!", "take", "Drafts \xe2\x98\x85"),
    };
    ASSERT_EQ (fillProjectSearch (reader(), names), "");

    struct Case
    {
        const char* text;
        std::vector<std::int64_t> ids;
    };
    // Length is counted in characters, not bytes: the last Japanese text takes ten bytes but
    // counts as three characters and is found inside the name. Up to two characters have to begin
    // a word, unless they are symbols.
    const Case cases[] = {
        { "ca", { 1 } },              // a word's beginning, any case, accent folded
        { "CA", { 1 } },
        { "ni", { 1, 2 } },            // names and file names
        { "ig", {} },                 // two letters never match inside a word
        { "igh", { 1, 2 } },          // three letters find a word part
        { "café", { 1 } },
        { "cafe", { 1 } },
        { "ab", { 3 } },
        { "ab ", { 3, 5 } },          // three characters: the part "ab " inside "Grab bag" too
        { "beats", { 2 } },           // the folder
        { "\"hi\"", { 4 } },          // quotes are searched as text
        { "  ", {} },
        { "!!", { 7 } },              // symbols, which no word holds, are found as they are
        { "!!!", { 7 } },
        { "?", {} },
        { "\xf0\x9f\x98\x80", { 6 } },          // an emoji of the name "ビート♪😀"
        { "\xe2\x99\xaa\xf0\x9f\x98\x80", { 6 } },
        { "\xf0\x9f\x98\x80\xf0\x9f\x98\x80", {} },
        { "\xe2\x98\x85", { 7 } },              // in the folder's name
        { "\xe3\x83\x88\xe2\x99\xaa\xf0\x9f\x98\x80", { 6 } }, // three characters: inside the name
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (projectsFor (juce::String::fromUTF8 (c.text)), c.ids) << c.text;

    ASSERT_EQ (fillProjectSearch (reader(), { named (7, "Other") }), "");
    EXPECT_EQ (projectsFor ("ca"), std::vector<std::int64_t> {}) << "filling again replaces both tables";
    // Four letters are answered by the table of word parts, two by that of word beginnings, so the
    // pair of searches covers both.
    EXPECT_EQ (projectsFor ("othe"), std::vector<std::int64_t> { 7 });
}

TEST_F (StudioSearch, ProjectSearchNeedsItsTablesAndKeepsRemovedProjects)
{
    std::vector<std::int64_t> ids;
    // Nothing has filled the tables yet. The error names the table asked, which for a text of
    // three or more letters is the one for word parts.
    EXPECT_TRUE (searchProjects (reader(), "night", ids).contains ("studio_projects_inner"));
    EXPECT_TRUE (searchProjects (reader(), "?", ids).contains ("studio_projects")) << "symbols are looked for in the tables too";
    EXPECT_EQ (searchProjects (reader(), "", ids), "") << "an empty text runs no statement";

    const auto kept = store (project ("/m/Night Drive.als"));
    const auto gone = store (project ("/m/Nightfall.als", std::string (64, 'c')));
    removeProject (result.projectId);
    ASSERT_EQ (loadProjectSearch (reader()), "");
    // The long and the short text go to different tables, and the removed project has to be in
    // both.
    EXPECT_EQ (projectsFor ("night"), sorted ({ kept, gone }));
    EXPECT_EQ (projectsFor ("ni"), sorted ({ kept, gone }));
}

TEST_F (StudioSearch, NamesOfClipsTracksAndSamples)
{
    auto p = project ("/m/names.als");
    p.tracks[0].name = "Piano Rhodes";
    auto clip = externalAudio ("/s/rhodes-chords.wav");
    clip.name = "Rhodes intro \xf0\x9f\x98\x80";
    p.clips = { clip };
    p.clipAnalyses = { knownAnalysis() };
    // The project's title holds the word as well, but the hits are made up of clips, tracks and
    // samples only.
    p.title = "Rhodes song";
    const auto id = store (p);

    auto removed = project ("/m/removed.als", std::string (64, 'd'));
    // Would match each text that finds the first track, so it shows that removed projects are left
    // out.
    removed.tracks[0].name = "Rhodes too";
    store (removed);
    removeProject (result.projectId);

    // The project has one track, one clip and one sample, so its id is enough to pick each.
    const auto trackId = number ("SELECT id FROM tracks WHERE project_id = " + std::to_string (id));
    const auto clipId = number ("SELECT id FROM clips WHERE project_id = " + std::to_string (id));
    const auto sampleId = number ("SELECT id FROM samples WHERE project_id = " + std::to_string (id));

    // "rh" is short and begins the word, "hode" is long and lies inside it. Both ways of matching
    // have to give the same three hits.
    for (const auto* text : { "rh", "hode" })
    {
        NameHits hits;
        // A stale id that must be gone after the search.
        hits.clipIds = { 99 };
        ASSERT_EQ (searchNames (reader(), text, hits), "") << text;
        EXPECT_EQ (hits.clipIds, std::vector<std::int64_t> { clipId }) << text;
        EXPECT_EQ (hits.trackIds, std::vector<std::int64_t> { trackId }) << text;
        EXPECT_EQ (hits.sampleIds, std::vector<std::int64_t> { sampleId }) << text;
    }

    NameHits hits;
    ASSERT_EQ (searchNames (reader(), "od", hits), "");
    EXPECT_TRUE (hits.clipIds.empty() && hits.trackIds.empty() && hits.sampleIds.empty()) << "two letters match word starts only";
    // Dots alone are accepted as text and find nothing, although the sample's file name holds one.
    ASSERT_EQ (searchNames (reader(), "...", hits), "");
    EXPECT_TRUE (hits.clipIds.empty());
    // An emoji, which the word index drops, is found in the one name that holds it.
    ASSERT_EQ (searchNames (reader(), juce::String::fromUTF8 ("\xf0\x9f\x98\x80"), hits), "");
    EXPECT_EQ (hits.clipIds, std::vector<std::int64_t> { clipId });
    EXPECT_TRUE (hits.trackIds.empty() && hits.sampleIds.empty());
}

TEST_F (StudioSearch, StoredSoundFeatures)
{
    auto p = project ("/m/sounds.als");
    p.clips = { externalAudio ("/s/good.wav"), externalAudio ("/s/no-image.wav"), externalAudio ("/s/bad.wav"),
                externalAudio ("/s/old.wav"), externalAudio ("/s/bad-image.wav") };
    p.clipAnalyses.assign (p.clips.size(), knownAnalysis());
    store (p);
    auto second = project ("/m/second.als", std::string (64, 'e'));
    // A second project uses the same file, yet its key may be returned only once.
    second.clips = { externalAudio ("/s/good.wav") };
    second.clipAnalyses = { knownAnalysis() };
    store (second);
    auto removed = project ("/m/removed.als", std::string (64, 'f'));
    removed.clips = { externalAudio ("/s/removed.wav") };
    removed.clipAnalyses = { knownAnalysis() };
    store (removed);
    removeProject (result.projectId);

    SoundFeatures features;
    // Eighths, like the values below, are exact as floats, so the decoded features can be compared
    // without a tolerance.
    for (std::size_t i = 0; i < features.timbre.size(); ++i)
        features.timbre[i] = (float) i / 8.0f;
    features.image.assign (SoundFeatures::imageCount, -12.0f);
    features.shape.assign (SoundFeatures::shapeCount, 0.25f);
    // The two texts together carry all the features: the row of good.wav has to compare equal as a
    // whole.
    const auto timbre = encodeTimbre (features);
    const auto image = encodeImage (features);
    // An empty image text is stored as NULL, which keeps a sound without an image apart from one
    // whose image cannot be read. The texts are not escaped, so they must not hold a single quote.
    const auto row = [] (const std::string& key, int version, const std::string& timbreText, const std::string& imageText)
    {
        return "('" + key + "', " + std::to_string (version) + ", 1, 1, '" + timbreText + "', "
               + (imageText.empty() ? std::string ("NULL") : "'" + imageText + "'") + ", NULL)";
    };
    // Of the six rows one is complete, one has no image, one a timbre that cannot be decoded, one
    // another calculation version, one an unreadable image, and the last belongs to a removed
    // project only.
    exec ("INSERT INTO sample_sound_features (sample_key, calc_version, source_size, source_modified, timbre, image, reason) VALUES "
          + row ("ext:/s/good.wav", 1, timbre, image) + ", " + row ("ext:/s/no-image.wav", 1, timbre, "") + ", "
          + row ("ext:/s/bad.wav", 1, "1,2,3", "") + ", " + row ("ext:/s/old.wav", 2, timbre, image) + ", "
          + row ("ext:/s/bad-image.wav", 1, timbre, "1,2") + ", " + row ("ext:/s/removed.wav", 1, timbre, image));

    std::vector<SoundFeatureRow> rows { {} };
    ASSERT_EQ (loadSoundFeatures (reader(), rows), "");
    // The order of the query is not checked. Sorted by key, "bad-image" comes first, then "good"
    // and "no-image".
    std::sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b) { return a.sampleKey < b.sampleKey; });
    ASSERT_EQ (rows.size(), 3u) << "once per key; no undecodable timbre, old version or removed project";
    EXPECT_EQ (rows[0].sampleKey, "ext:/s/bad-image.wav");
    // An unreadable image costs only the image and the timbre stays usable, whereas an unreadable
    // timbre drops the whole row.
    EXPECT_TRUE (rows[0].features.image.empty());
    EXPECT_EQ (rows[0].features.timbre, features.timbre);
    EXPECT_EQ (rows[1].sampleKey, "ext:/s/good.wav");
    EXPECT_EQ (rows[1].features, features);
    EXPECT_EQ (rows[2].sampleKey, "ext:/s/no-image.wav");
    EXPECT_TRUE (rows[2].features.image.empty());
}
