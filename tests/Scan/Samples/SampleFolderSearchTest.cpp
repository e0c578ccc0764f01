/*
 * Tests the object that says where a project's lost samples are now. A question goes to the user's
 * choices first and, if none covers the path, to an index of sample folders; either source may be
 * null. Answers are remembered, so questions must be asked before the results are used to redirect
 * paths, to rename File elements in the project's XML or to record finds on a Project.
 */
#include "Scan/Samples/SampleFolderSearch.h"

#include "Core/Data/XmlReader.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/TestSupport.h"
#include "Scan/AudioTreeFixtures.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using tonvik::test::choiceFor;

TEST (SampleFolderSearch, LookupRecordsNameTheirScope)
{
    // Neither a table nor an index is needed here, since a lookup record is made from the
    // project's uid and the key alone.
    const SampleFolderSearch inProject (nullptr, nullptr, "uid-1");
    const SampleFolderSearch newProject (nullptr, nullptr, "");
    const auto absolute = SampleChoiceKey::of ("/a/b.wav", "10");
    const auto relative = SampleChoiceKey::of ("b.wav", "");

    // An absolute path means the same in every project, so its scope is empty. A relative one is
    // tied to the project's uid, or to the word project while there is no uid yet.
    EXPECT_EQ (inProject.lookupFor (absolute).scope, "");
    EXPECT_EQ (inProject.lookupFor (absolute).size, "10");
    EXPECT_EQ (inProject.lookupFor (relative).scope, "uid-1");
    EXPECT_EQ (newProject.lookupFor (relative).scope, "project");
    const auto empty = newProject.lookupFor (SampleChoiceKey::of ("", ""));
    // The joined text is empty only if all three parts are, so an empty path gets no scope either,
    // not even the word project.
    EXPECT_EQ (empty.path + empty.size + empty.scope, "");
}

TEST (SampleFolderSearch, ChoicesAnswerRedirectAndAreRecordedOnce)
{
    const auto folder = tonvik::test::freshFolder ("choices");
    const auto present = (folder / "here.wav").string();
    tonvik::test::writeText (present, "x");
    // The file of choice 2 is never created, so that choice matches but leads nowhere.
    const SampleChoiceTable table ({ choiceFor (1, "/old/a.wav", present), choiceFor (2, "/old/gone.wav", (folder / "gone.wav").string()),
                                     choiceFor (3, "/old/sized.wav", present) });
    SampleFolderSearch search (nullptr, &table, "uid");

    EXPECT_EQ (search.ask ("/old/a.wav", std::nullopt, SampleChoiceKey::of ("/old/a.wav", "")), present);
    EXPECT_EQ (search.ask ("/old/gone.wav", std::nullopt, SampleChoiceKey::of ("/old/gone.wav", "")), "");
    // The size 100 belongs to the question, not to the key, so choice 3 still matches. The chosen
    // file is one byte long, which shows that its size is not held against the choice.
    EXPECT_EQ (search.ask ("/old/sized.wav", 100, SampleChoiceKey::of ("/old/sized.wav", "")), present);
    EXPECT_EQ (search.ask ("/old/none.wav", std::nullopt, SampleChoiceKey::of ("/old/none.wav", "")), "");

    EXPECT_EQ (search.goneChoice (SampleChoiceKey::of ("/old/gone.wav", "")), 2);
    // No value here, because choice 1 matches and its file exists. Only a matching choice whose
    // file is missing reports its id.
    EXPECT_FALSE (search.goneChoice (SampleChoiceKey::of ("/old/a.wav", "")));
    EXPECT_EQ (search.redirected ("/old/a.wav"), present);
    EXPECT_EQ (search.redirected ("/old/sized.wav"), "/old/sized.wav") << "a question with a size is no redirect";
    EXPECT_FALSE (search.matches ("/old/a.wav", std::nullopt).searched);

    auto tree = tonvik::readXml (std::string_view (R"(<Project><File path="/old/a.wav" external="true"/>)"
                                                    R"(<File path="/old/a.wav"/><File path="/old/a.wav" external="1"/></Project>)"));
    ASSERT_TRUE (tree.root);
    search.renameFiles (*tree.root);
    EXPECT_EQ (*tree.root->children[0].findAttribute ("path"), present);
    EXPECT_EQ (*tree.root->children[1].findAttribute ("path"), "/old/a.wav") << "embedded files keep their entry names";
    // Only the exact text true marks a file as external; 1 does not, so this path stays although
    // an answer for it is known.
    EXPECT_EQ (*tree.root->children[2].findAttribute ("path"), "/old/a.wav");

    tonvik::Project project;
    search.addFinds (project);
    search.addFinds (project);
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { present, 1 } }))
        << "choices 1 and 3 name the same file; it is recorded once, and only once for two calls";
}

/** A sample folder holding one kick, two snares of different sizes, and nothing else. */
struct SampleFolderAnswers : ::testing::Test
{
    fs::path root = tonvik::test::freshFolder ("folders");
    std::string kick = (fs::path (root) / "Drums" / "kick.wav").string();
    std::string snareA = (fs::path (root) / "A" / "snare.wav").string();
    std::string snareB = (fs::path (root) / "B" / "snare.wav").string();
    std::unique_ptr<SampleFolders> index;

    void SetUp() override
    {
        fs::create_directories (root / "Drums");
        fs::create_directories (root / "A");
        fs::create_directories (root / "B");
        tonvik::test::writeText (kick, "kick");
        tonvik::test::writeText (snareA, "aa");
        tonvik::test::writeText (snareB, "bbbb");
        // The index answers with canonical paths. If the temporary folder lies behind a link, the
        // paths as first built would not equal its answers, so they are built again from the
        // resolved root.
        root = fs::canonical (root);
        kick = (root / "Drums" / "kick.wav").string();
        snareA = (root / "A" / "snare.wav").string();
        snareB = (root / "B" / "snare.wav").string();
        // The index comes last, when the files it has to find are already on disk.
        index = std::make_unique<SampleFolders> (std::vector<juce::File> { juce::File (root.string()) });
    }
};

TEST_F (SampleFolderAnswers, AUsersChoiceWinsEvenWhenItsFileIsGone)
{
    const auto chosen = (root / "chosen.wav").string();
    tonvik::test::writeText (chosen, "mine");
    const SampleChoiceTable table ({ choiceFor (7, "/old/kick.wav", chosen), choiceFor (8, "/old/snare.wav", (root / "deleted.wav").string()) });
    SampleFolderSearch search (index.get(), &table, "uid");

    EXPECT_EQ (search.ask ("/old/kick.wav", std::nullopt, SampleChoiceKey::of ("/old/kick.wav", "")), chosen);
    // The folders do hold a snare.wav of 4 bytes, which would answer this question. Choice 8
    // covers the path, though, so its missing file gives an empty answer and not a different
    // sample from the folders.
    EXPECT_EQ (search.ask ("/old/snare.wav", 4, SampleChoiceKey::of ("/old/snare.wav", "")), "");
    EXPECT_EQ (search.goneChoice (SampleChoiceKey::of ("/old/snare.wav", "")), 8);
    for (const auto& [text, size] : { std::pair<std::string, std::optional<std::int64_t>> { "/old/kick.wav", std::nullopt },
                                      { "/old/snare.wav", 4 } })
    {
        EXPECT_FALSE (search.matches (text, size).searched) << text << ": the folders were asked";
        EXPECT_FALSE (search.findFor (text, size)) << text;
    }

    tonvik::Project project;
    search.addFinds (project);
    EXPECT_TRUE (project.sampleFolderFinds.empty());
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen, 7 } }));
}

TEST_F (SampleFolderAnswers, FolderFindsAnswerRedirectAndAreRecordedOnce)
{
    SampleFolderSearch search (index.get(), nullptr, "uid");
    EXPECT_EQ (search.ask ("/old/kick.wav", std::nullopt, {}), kick);
    // The size decides between the two snares: A holds 2 bytes and B holds 4. Without a size, the
    // next question has two candidates and gets no answer.
    EXPECT_EQ (search.ask ("/old/snare.wav", 4, {}), snareB);
    EXPECT_EQ (search.ask ("/old/snare.wav", std::nullopt, {}), "");
    EXPECT_EQ (search.ask ("/old/hat.wav", std::nullopt, {}), "");

    EXPECT_EQ (search.redirected ("/old/kick.wav"), kick);
    EXPECT_EQ (search.redirected ("/old/snare.wav"), "/old/snare.wav") << "a question with a size is no redirect";
    EXPECT_EQ (search.findFor ("/old/snare.wav", 4), snareB);
    // Answers are kept per path and size together, so the find for size 4 does not serve the same
    // path without a size.
    EXPECT_FALSE (search.findFor ("/old/snare.wav", std::nullopt));

    const auto several = search.matches ("/old/snare.wav", std::nullopt);
    EXPECT_EQ (several.count, 2);
    EXPECT_TRUE (several.searched);
    const auto none = search.matches ("/old/hat.wav", std::nullopt);
    EXPECT_EQ (none.count, 0);
    EXPECT_TRUE (none.searched);
    // The searched flag separates a question that was asked and found nothing, like hat.wav, from
    // one that was never asked. Both have no file to offer.
    EXPECT_FALSE (search.matches ("/old/never asked.wav", std::nullopt).searched);

    // The first File sits inside a Clip, so the renaming has to go down the whole tree and not
    // just the children of the root.
    auto tree = tonvik::readXml (std::string_view (R"(<Project><Clip><File path="/old/kick.wav" external="true"/></Clip>)"
                                                    R"(<File path="/old/snare.wav" external="true"/></Project>)"));
    ASSERT_TRUE (tree.root);
    search.renameFiles (*tree.root);
    EXPECT_EQ (*tree.root->children[0].children[0].findAttribute ("path"), kick);
    EXPECT_EQ (*tree.root->children[1].findAttribute ("path"), "/old/snare.wav");

    tonvik::Project project;
    search.addFinds (project);
    search.addFinds (project);
    const auto folder = juce::File (root.string()).getFullPathName().toStdString();
    // The rule tells how the find was made: the name alone was enough for the kick, while the
    // snare needed name and size. The folder is the indexed root, not the subfolder that holds the
    // file.
    EXPECT_EQ (project.sampleFolderFinds, (std::vector<tonvik::SampleFolderFind> { { kick, folder, "name" }, { snareB, folder, "name_groesse" } }));
}

TEST_F (SampleFolderAnswers, ReferencesOfOnePathWithTwoLookupsAreMerged)
{
    // The last field is the path under which a choice is looked up. References a and b share their
    // first field but differ in the last, so no single choice can speak for both.
    const tonvik::MissingSampleRef a { "/old/kick.wav", "t1", "0", "", "Samples/kick.wav" };
    const tonvik::MissingSampleRef b { "/old/kick.wav", "t2", "4", "", "../Samples/kick.wav" };
    const tonvik::MissingSampleRef c { "/old/snare.wav", "t1", "8", "", "/old/snare.wav" };
    const std::vector refs { a, b, c };
    EXPECT_TRUE (SampleFolderSearch::merged (a, refs));
    EXPECT_TRUE (SampleFolderSearch::merged (b, refs));
    EXPECT_FALSE (SampleFolderSearch::merged (c, refs));
    // Merged references get an empty key, and an empty path matches no choice. The key of c
    // carries no size, although its third field is 8.
    EXPECT_EQ (SampleFolderSearch::choiceKey (a, refs), SampleChoiceKey());
    EXPECT_EQ (SampleFolderSearch::choiceKey (c, refs), SampleChoiceKey::of ("/old/snare.wav", ""));

    const SampleChoiceTable table ({ choiceFor (1, "Samples/kick.wav", kick, "uid"), choiceFor (2, "/old/snare.wav", snareA) });
    SampleFolderSearch search (index.get(), &table, "uid");
    EXPECT_TRUE (search.askAll (refs));
    // Both choice 1 and the folders could have answered for the kick, so the unchanged path shows
    // that the question was really skipped.
    EXPECT_EQ (search.redirected ("/old/kick.wav"), "/old/kick.wav") << "merged references are not asked";
    EXPECT_EQ (search.redirected ("/old/snare.wav"), snareA);

    EXPECT_FALSE (search.askChoiceOnly (a, refs));
    SampleFolderSearch alone (nullptr, &table, "uid");
    // With a alone in the list nothing is merged, and its relative lookup path finds choice 1 in
    // the scope uid. The redirect is then stored under that lookup path, not under /old/kick.wav.
    EXPECT_TRUE (alone.askChoiceOnly (a, { a }));
    EXPECT_EQ (alone.redirected ("Samples/kick.wav"), kick);
    // The added reference has the same path as c but another lookup, which makes c merged. Choice
    // 2 would match but is not asked.
    EXPECT_FALSE (alone.askChoiceOnly (c, { c, tonvik::MissingSampleRef { "/old/snare.wav", "", "", "", "other" } }));
}
} // namespace
