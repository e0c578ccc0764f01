/*
 * Checks how the projects of an export are grouped into scopes, which scope is chosen at first,
 * and the texts that describe scopes and features. Rows made by project() fill a Library, whose
 * model, master files and uid map go to ExportScopes::build() together with a request. shown()
 * flattens the result into one line, so a table of cases can compare it. The text tests look
 * projects up in the same model by uid, and the feature test compares the band's items with the
 * rules called directly. One test swaps the global translation and has to put it back.
 */
#include "App/Export/ExportScopeText.h"
#include "App/Export/ExportScopes.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Plugins/ExportSounds/ExportFeatures.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Theme/EmbeddedTranslations.h"

#include <gtest/gtest.h>

namespace
{
using Row = TonvikQueries::ProjectRow;

// Uid and title follow from the id: 2 gives "u2" and "Song 2". The expected strings of the tests
// are built on that.
Row project (std::int64_t id, const juce::String& path, const juce::String& format = "ableton")
{
    Row row;
    row.id = id;
    row.uid = "u" + juce::String (id);
    row.title = "Song " + juce::String (id);
    row.path = path;
    row.sourceFormat = format;
    row.available = true;
    return row;
}

// Keeps together what build() reads besides the request. The uid map is filled from the same rows
// as the model, so the two cannot disagree about an id.
struct Library
{
    explicit Library (std::vector<Row> rows)
    {
        model.setRows (rows);
        for (const auto& r : rows)
            ids[r.uid] = r.id;
    }

    ExportScopes scopes (const ExportScopes::Request& request) const { return ExportScopes::build (model, masters, ids, request); }

    ProjectListModel model;
    // Just u2 has a master file; the other projects have to come out with an empty one.
    std::map<juce::String, juce::String> masters { { "u2", "/music/b/mix.wav" } };
    ProjectIdsByUid ids;
};

// Each scope becomes its name with the uids in brackets, and a star marks the chosen one. With the
// second of two scopes chosen this gives "Selected(u1) *All projects(u1,u2)".
juce::String shown (const ExportScopes& scopes)
{
    juce::StringArray parts;
    for (size_t i = 0; i < scopes.scopes.size(); ++i)
    {
        juce::StringArray uids;
        for (const auto& p : scopes.scopes[i].projects)
            uids.add (p.uid);
        parts.add ((int) i == scopes.chosen ? "*" + scopes.scopes[i].name + "(" + uids.joinIntoString (",") + ")"
                                            : scopes.scopes[i].name + "(" + uids.joinIntoString (",") + ")");
    }
    return parts.joinIntoString (" ");
}

TEST (ExportScopes, TheRequestAndTheLibraryViewDecideScopesAndChoice)
{
    // Folder "a" is made on disk, but the .als files are not: which folder a project belongs to
    // follows from the path in its row.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tonvik-export-scopes");
    root.getChildFile ("a/deep").createDirectory();
    const Library library ({ project (1, root.getFullPathName() + "/a/one.als"),
                             project (2, root.getFullPathName() + "/a/deep/two.als"),
                             project (3, root.getFullPathName() + "/b/three.als") });
    const auto folderA = root.getChildFile ("a").getFullPathName();

    struct Case
    {
        const char* what;
        // Filled by position: the project asked for, the folder asked for, the caller's list, the
        // current project, the folder the table lists, the selected rows, and whether the
        // project's page is showing.
        ExportScopes::Request request;
        const char* expected;
    };
    // The projects in a scope keep the library's order, so a caller's list of u3, u1 comes out as
    // u1, u3. A single selected project adds no "Selected" scope, and a request that matches
    // nothing falls back to all projects.
    const Case cases[] = {
        { "one project selected in the table", { {}, {}, {}, "u2", {}, { "u2" }, false },
          "*This project(u2) All projects(u1,u2,u3)" },
        { "three selected, table showing", { {}, {}, {}, "u1", {}, { "u1", "u2", "u3" }, false },
          "This project(u1) *Selected(u1,u2,u3) All projects(u1,u2,u3)" },
        { "three selected, page of the open project showing", { {}, {}, {}, "u3", {}, { "u1", "u2", "u3" }, true },
          "*This project(u3) Selected(u1,u2,u3) All projects(u1,u2,u3)" },
        { "the caller's list as long as the library", { {}, {}, { "u3", "u1", "u2" }, "u1", {}, {}, false },
          "Selected(u1,u2,u3) *All projects(u1,u2,u3)" },
        { "the caller's list of two", { {}, {}, { "u3", "u1" }, "u1", {}, { "u2" }, true },
          "*Selected(u1,u3) All projects(u1,u2,u3)" },
        { "a folder with projects at any depth", { {}, folderA, {}, {}, {}, {}, false },
          "*Folder: a(u1,u2) All projects(u1,u2,u3)" },
        { "a folder without projects", { {}, root.getChildFile ("c").getFullPathName(), {}, {}, {}, {}, false },
          "*All projects(u1,u2,u3)" },
        { "a uid that matches no row", { "gone", {}, {}, {}, {}, {}, false }, "*All projects(u1,u2,u3)" },
        { "nothing asked while the table lists a folder", { {}, {}, {}, {}, folderA, {}, false },
          "*Folder: a(u1,u2) All projects(u1,u2,u3)" },
        { "a project asked while the table lists a folder", { "u3", {}, {}, {}, folderA, {}, false },
          "*This project(u3) All projects(u1,u2,u3)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (shown (library.scopes (c.request)), juce::String (c.expected)) << c.what;

    // A project and a folder are asked for together, so both scopes exist beside the full one and
    // the three indexes can be told apart as 0, 1 and 2.
    const auto withFolder = library.scopes ({ "u1", folderA, {}, {}, {}, {}, false });
    EXPECT_EQ (withFolder.thisIndex, 0);
    EXPECT_EQ (withFolder.folderIndex, 1);
    EXPECT_EQ (withFolder.allIndex, 2);
    EXPECT_EQ (withFolder.folderName, "a");
    const auto& all = withFolder.scopes.back().projects;
    EXPECT_EQ (all[1].masterFile, "/music/b/mix.wav");
    EXPECT_EQ (all[1].projectId, 2);
    EXPECT_EQ (all[0].masterFile, "");
    root.deleteRecursively();
}

TEST (ExportScopes, AnEmptyLibraryGivesAnEmptyAllProjectsScope)
{
    const Library library ({});
    const auto scopes = library.scopes ({});
    // Even without rows one scope remains, so chosenScope() has something to return.
    ASSERT_EQ (scopes.scopes.size(), 1u);
    EXPECT_TRUE (scopes.chosenScope().projects.empty());
}

TEST (ExportScopes, TheHeaderLineNamesWhatIsInScope)
{
    EXPECT_EQ (exportCountLine (12, true, false, {}), "12 projects in the library");
    EXPECT_EQ (exportCountLine (2, false, true, "Beats"), "2 projects in folder Beats");
    EXPECT_EQ (exportCountLine (3, false, false, {}), "3 selected projects");
}

// Just the uid is filled in, because the detail texts find title, DAW and tempo in the model
// through it.
std::vector<tonvik::BulkExportProject> inScope (std::initializer_list<const char*> uids)
{
    std::vector<tonvik::BulkExportProject> list;
    for (const auto* uid : uids)
        list.push_back ({ uid, {}, 0 });
    return list;
}

TEST (ExportScopeText, ScopeDetailsCountTheDawsLargestFirst)
{
    std::vector<Row> rows;
    // In order these become u1 to u7: u1, u3 and u5 are REAPER, u2 and u4 are Live. The first five
    // projects therefore count 3 and 2.
    const char* formats[] = { "reaper", "ableton", "reaper", "ableton", "reaper", "flstudio", "logic" };
    for (int i = 0; i < 7; ++i)
        rows.push_back (project (i + 1, "/music/" + juce::String (i) + ".x", formats[i]));
    rows[0].tempo = "120";
    rows[0].timeSigNum = "4";
    rows[0].timeSigDen = "4";
    // This row has a time signature but no tempo, so its detail must leave the BPM part out and
    // not show an empty one.
    rows[1].timeSigNum = "3";
    rows[1].timeSigDen = "4";
    rows[3].displayName = "My mix";
    const Library library (rows);
    const auto bar = [] (const char* key) { return DawFilterBar::dawName (key); };

    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u1", "u2", "u3", "u4", "u5" })),
               "5 projects: " + bar ("reaper") + " 3, " + bar ("ableton") + " 2");
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u1", "u2", "u6", "u7" })),
               "4 projects: " + juce::StringArray ([&] {
                   // Four DAWs with one project each tie, so names decide the order. The first
                   // three are kept and the fourth is replaced by "...". The expected text is
                   // computed because the shown names come from dawName().
                   juce::StringArray names { bar ("reaper"), bar ("ableton"), bar ("flstudio"), bar ("logic") };
                   names.sort (false);
                   names.removeRange (3, 1);
                   for (auto& n : names)
                       n += " 1";
                   names.add ("...");
                   return names;
               }()).joinIntoString (", "));
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u1" })), "Song 1, " + bar ("reaper") + ", 120 BPM, 4/4");
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u2" })), "Song 2, " + bar ("ableton") + ", 3/4");
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u4" })), "My mix, " + bar ("ableton"));
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "gone" })), "Project");

    // Japanese sets its own list mark, with no blank after it.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (EmbeddedTranslations::text ("ja"), false));
    const auto mark = juce::String::fromUTF8 ("\xe3\x80\x81");
    EXPECT_EQ (exportScopeDetail (library.model, inScope ({ "u1" })), "Song 1" + mark + bar ("reaper") + mark + "120 BPM" + mark + "4/4");
    EXPECT_TRUE (exportScopeDetail (library.model, inScope ({ "u1", "u2", "u3", "u4", "u5" })).endsWith (" 3" + mark + bar ("ableton") + " 2"));
    // JUCE owns the mappings it was given; passing nullptr deletes them and brings the
    // untranslated texts back for the tests that follow.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (ExportScopeText, FeatureItemsAskTheBandForTheTempoCase)
{
    // Both facts carry the count 3. Where the changes are unreadable the band must ask with -1
    // instead, while the readable ones pass on 3 and that they fit.
    ExportTempoFacts unknownChanges { true, false, 3, false };
    ExportTempoFacts knownChanges { true, true, 3, true };
    const auto mapped = [] (exportFeatures::Target target, const char* source, exportFeatures::Tempo tempo, int count,
                            bool fits, bool several)
    {
        std::vector<ExportFeatureBand::Item> items;
        for (const auto& i : exportFeatures::forExport (target, source, tempo, count, fits, several))
            items.push_back ({ i.level == 0 ? 0 : i.level == 1 ? 1 : 2, juce::String (i.label), juce::String (i.note) });
        return items;
    };
    const auto same = [] (const std::vector<ExportFeatureBand::Item>& a, const std::vector<ExportFeatureBand::Item>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].status != b[i].status || a[i].text != b[i].text || a[i].tooltip != b[i].tooltip)
                return false;
        return true;
    };
    using T = exportFeatures::Target;
    using Tempo = exportFeatures::Tempo;
    EXPECT_TRUE (same (exportFeatureItems (ExportFormat::flStudio, "ableton", unknownChanges, false),
                       mapped (T::flStudio, "ableton", Tempo::unreadableChanges, -1, false, false)));
    EXPECT_TRUE (same (exportFeatureItems (ExportFormat::reaper, "ableton", knownChanges, false),
                       mapped (T::reaper, "ableton", Tempo::knownChanges, 3, true, false)));
    EXPECT_TRUE (same (exportFeatureItems (ExportFormat::dawProject, "", {}, true),
                       mapped (T::dawProject, "", Tempo::noChanges, -1, false, true)));
    // A value cast into the enum still gets an answer: the items for MIDI and audio files.
    EXPECT_TRUE (same (exportFeatureItems ((ExportFormat) 9, "", {}, false),
                       mapped (T::midiAndAudioFiles, "", Tempo::noChanges, -1, false, false)));
}
} // namespace
