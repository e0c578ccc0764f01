/*
 * Checks how a search answers sample questions from a table of earlier choices, here without any
 * sample folders to look in. The questions come first; redirects, gone choices, renamed File
 * elements and the finds recorded in a project then follow from the answers the search has given.
 * Asking in another order, or with a size, changes those later results.
 */
#include "Scan/SampleFolderSearch.h"

#include "Core/XmlReader.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Leaves the size of the choice at its default, so the tests below differ in paths and in the size
// given with the question.
SampleChoice choiceFor (std::int64_t id, std::string lookupPath, std::string chosenPath, std::string scope = {})
{
    SampleChoice choice;
    choice.id = id;
    choice.scope = std::move (scope);
    choice.lookupPath = std::move (lookupPath);
    choice.chosenPath = std::move (chosenPath);
    choice.rule = SampleChoice::byHand;
    return choice;
}

TEST (SampleFolderSearch, LookupRecordsNameTheirScope)
{
    const SampleFolderSearch inProject (nullptr, nullptr, "uid-1");
    const SampleFolderSearch newProject (nullptr, nullptr, "");
    // An absolute path means the same file in every project and gets an empty scope; a relative
    // one is bound to the project's id, or to "project" while there is none.
    const auto absolute = SampleChoiceKey::of ("/a/b.wav", "10");
    const auto relative = SampleChoiceKey::of ("b.wav", "");

    EXPECT_EQ (inProject.lookupFor (absolute).scope, "");
    EXPECT_EQ (inProject.lookupFor (absolute).size, "10");
    EXPECT_EQ (inProject.lookupFor (relative).scope, "uid-1");
    EXPECT_EQ (newProject.lookupFor (relative).scope, "project");
    // An empty path gets no scope either, not even "project"; joining the three fields checks them
    // at once.
    const auto empty = newProject.lookupFor (SampleChoiceKey::of ("", ""));
    EXPECT_EQ (empty.path + empty.size + empty.scope, "");
}

TEST (SampleFolderSearch, ChoicesAnswerRedirectAndAreRecordedOnce)
{
    const auto folder = tonvik::test::freshFolder ("choices");
    const auto present = (folder / "here.wav").string();
    tonvik::test::writeText (present, "x");
    // Choices 1 and 3 point to a file that exists, choice 2 to one that is never written.
    const SampleChoiceTable table ({ choiceFor (1, "/old/a.wav", present), choiceFor (2, "/old/gone.wav", (folder / "gone.wav").string()),
                                     choiceFor (3, "/old/sized.wav", present) });
    SampleFolderSearch search (nullptr, &table, "uid");

    EXPECT_EQ (search.ask ("/old/a.wav", std::nullopt, SampleChoiceKey::of ("/old/a.wav", "")), present);
    // A choice whose file is gone gives no path, just like no choice at all; goneChoice below
    // tells the two apart.
    EXPECT_EQ (search.ask ("/old/gone.wav", std::nullopt, SampleChoiceKey::of ("/old/gone.wav", "")), "");
    EXPECT_EQ (search.ask ("/old/sized.wav", 100, SampleChoiceKey::of ("/old/sized.wav", "")), present);
    EXPECT_EQ (search.ask ("/old/none.wav", std::nullopt, SampleChoiceKey::of ("/old/none.wav", "")), "");

    EXPECT_EQ (search.goneChoice (SampleChoiceKey::of ("/old/gone.wav", "")), 2);
    EXPECT_FALSE (search.goneChoice (SampleChoiceKey::of ("/old/a.wav", "")));
    EXPECT_EQ (search.redirected ("/old/a.wav"), present);
    EXPECT_EQ (search.redirected ("/old/sized.wav"), "/old/sized.wav") << "a question with a size is no redirect";
    EXPECT_FALSE (search.matches ("/old/a.wav", std::nullopt).searched);

    auto tree = tonvik::readXml (std::string_view (R"(<Project><File path="/old/a.wav" external="true"/>)"
                                                    R"(<File path="/old/a.wav"/><File path="/old/a.wav" external="1"/></Project>)"));
    ASSERT_TRUE (tree.root);
    // Of the three elements only the one with external="true" is renamed; "1" does not count as
    // external.
    search.renameFiles (*tree.root);
    EXPECT_EQ (*tree.root->children[0].findAttribute ("path"), present);
    EXPECT_EQ (*tree.root->children[1].findAttribute ("path"), "/old/a.wav") << "embedded files keep their entry names";
    EXPECT_EQ (*tree.root->children[2].findAttribute ("path"), "/old/a.wav");

    tonvik::Project project;
    search.addFinds (project);
    search.addFinds (project);
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { present, 1 } }))
        << "choices 1 and 3 name the same file; it is recorded once, and only once for two calls";
}
} // namespace
