/*
 * Checks how files are copied into a folder under names that any file system accepts, and how the
 * outcome is told to the user. The first test feeds names straight to safeName. The Copies tests
 * run a copy between two real folders and compare both the counts in the result and the files on
 * disk. The SaveAs tests go one level up, through the command object of the window content:
 * producers make files, saveChosen copies them, and showSaveResult turns a result into a card.
 * They call make() first, because commands() dereferences content without a check.
 */
#include "ControllerFixture.h"
#include "OpenCards.h"

#include "App/MainContentCommands.h"
#include "App/SaveCopies.h"
#include "Core/Bytes/SafeFileName.h"
#include "UI/Widgets/SaveResultBox.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using tonvikSaveCopies::safeName;

TEST (SaveCopies, SafeNamesSurviveEveryFileSystem)
{
    // Each forbidden character becomes one underscore, so the length stays: <x>|"y"*.mid gives
    // _x___y__.mid. Trailing dots and spaces are cut, and a name with nothing left becomes
    // Untitled. A device name gets its underscore before the extension, in upper or lower case, so
    // con.wav gives con_.wav. COM10 and com0 are no device names, and nul.tar.gz passes too,
    // although its first part is one.
    const std::pair<const char*, const char*> cases[] = {
        { "a:b?.wav", "a_b_.wav" },  { "<x>|\"y\"*.mid", "_x___y__.mid" }, { "tab\there", "tab_here" },
        { "back\\slash/", "back_slash_" }, { "song. . ", "song" },         { " .. . ", "Untitled" },
        { "", "Untitled" },           { "con.wav", "con_.wav" },           { "LPT1", "LPT1_" },
        { "Aux.Mid", "Aux_.Mid" },    { "COM10.wav", "COM10.wav" },        { "com0.wav", "com0.wav" },
        { "nul.tar.gz", "nul.tar.gz" }, { "Bass.mid", "Bass.mid" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (safeName (in), juce::String (out)) << in;

    // The limit counts bytes and length() counts characters; the two can be compared here because
    // x takes one byte.
    const auto cut = safeName (juce::String::repeatedString ("x", 200));
    EXPECT_EQ ((std::size_t) cut.length(), maximumSafeFileNameBytes);
    // A leading tilde is replaced as well. The name has 1 + 159 = 160 characters before and after,
    // so this also shows that 160 still fit without a cut.
    EXPECT_EQ (safeName ("~" + juce::String::repeatedString ("y", 159)), "_" + juce::String::repeatedString ("y", 159));
}

struct Copies : ::testing::Test
{
    // The file's text is its own name, so a copy can be traced to its source whatever name it was
    // given.
    juce::File source (const juce::String& name)
    {
        auto file = from.getChildFile (name);
        file.replaceWithText (name);
        return file;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        // The order of a folder listing is not fixed, so both this list and the expected one are
        // sorted, with case taken into account.
        names.sort (false);
        return names;
    }

    juce::File from { freshFolder ("save-from").string() };
    juce::File to { freshFolder ("save-to").string() };
};

TEST_F (Copies, TakenNamesGetANumberAndMissingSourcesAreListed)
{
    // Differs from the wanted Bass.mid only in case. It must count as taken, or the copy would
    // replace it on a file system that ignores case.
    to.getChildFile ("bass.mid").replaceWithText ("old");
    const auto long200 = juce::String::repeatedString ("z", 200);
    // Each item is a source and a wanted name; an empty name means the source's own. So the second
    // item takes kick.wav and the third, which asks for it, becomes kick 2.wav. The missing fourth
    // must not keep the later ones from being copied.
    const auto result = tonvikSaveCopies::copy ({ { source ("a.mid"), "Bass.mid" },
                                                  { source ("kick.wav"), {} },
                                                  { source ("k2.wav"), "kick.wav" },
                                                  { from.getChildFile ("gone.wav"), {} },
                                                  { source ("l.wav"), long200 },
                                                  { source ("l2.wav"), long200 },
                                                  { source ("dot"), ".hidden" },
                                                  { source ("dot2"), ".hidden" } },
                                                to);
    EXPECT_EQ (result.copied, 7);
    EXPECT_EQ (result.failed, 1);
    EXPECT_EQ (result.total, 8);
    EXPECT_EQ (result.message, "the source file is missing");
    ASSERT_EQ (result.failures.size(), 1u);
    EXPECT_EQ (result.failures[0].name, "gone.wav");
    // The path is the one really written, number included, and not the one asked for.
    EXPECT_EQ (result.firstCopy, to.getChildFile ("Bass 2.mid"));
    EXPECT_EQ (to.getChildFile ("Bass 2.mid").loadFileAsString(), "a.mid");
    EXPECT_EQ (to.getChildFile ("bass.mid").loadFileAsString(), "old");

    // Both long names are cut to the same text, so the second needs a number. It is added after
    // the cut, which makes that name two bytes longer than the limit.
    const auto cut = juce::String::repeatedString ("z", (int) maximumSafeFileNameBytes);
    // The dot of .hidden starts the name and no extension, so the number goes to the very end; in
    // Bass 2.mid it goes before the extension.
    juce::StringArray expected { ".hidden", ".hidden 2", "Bass 2.mid", "bass.mid", "kick 2.wav", "kick.wav" };
    expected.add (cut);
    expected.add (cut + " 2");
    expected.sort (false);
    EXPECT_EQ (namesIn (to), expected);
}

TEST_F (Copies, ADestinationThatCannotBeWrittenIsReported)
{
    // The missing folders are not created on the way: the copy fails and is counted like any other
    // failure.
    const auto result = tonvikSaveCopies::copy ({ { source ("a.wav"), {} } }, to.getChildFile ("no/such/folder"));
    EXPECT_EQ (result.copied, 0);
    EXPECT_EQ (result.failed, 1);
    EXPECT_EQ (result.message, "the file could not be copied");
}

struct SaveAs : ControllerFixture
{
    MainContentCommands& commands() { return *content->commandsForTest(); }

    // Finish the card before showing the next result, so that the card returned is the one just
    // opened.
    TonvikDialog* resultCard (const tonvikSaveCopies::Result& result)
    {
        commands().showSaveResult (result);
        return theOpenCard (content.get());
    }

    void TearDown() override
    {
        // Closes what a test left open, such as its last card or one behind a failed assertion,
        // while the content still exists. A test that never built the content has nothing to
        // close.
        if (content != nullptr)
            for (auto* card : openCards (content.get()))
                card->finish (false);
        ControllerFixture::TearDown();
    }

    juce::File folder { freshFolder ("save-as").string() };
};

TEST_F (SaveAs, ProducedFilesAreCopiedAndTheFolderRemembered)
{
    make();
    const auto made = folder.getChildFile ("made/clip.mid");
    // Makes the missing parent folder as well as the file.
    made.create();
    made.replaceWithText ("notes");
    // The second producer returns an empty file, as for an item that could not be made.
    const std::vector<MainContentCommands::Producer> two { [made] { return made; }, [] { return juce::File(); } };

    // A cancel gives no result at all, so it can be told from a save in which nothing was copied.
    EXPECT_FALSE (commands().saveChosen (two, true, juce::File()).has_value()) << "a cancelled chooser saves nothing";

    const auto target = folder.getChildFile ("out");
    target.createDirectory();
    // With true the target is the folder that receives the files; with false, as further down, it
    // is the exact file to write.
    const auto several = commands().saveChosen (two, true, target);
    ASSERT_TRUE (several.has_value());
    EXPECT_EQ (several->copied, 1);
    EXPECT_EQ (several->failed, 1);
    // The item without a file still counts: 1 copied + 1 failed = 2. It has no file name, so its
    // failure carries a fixed text.
    EXPECT_EQ (several->total, 2);
    EXPECT_EQ (several->failures.back().name, "Unavailable item");
    EXPECT_TRUE (target.getChildFile ("clip.mid").existsAsFile());
    EXPECT_EQ (stored ("save_as_folder"), target.getFullPathName());

    const auto one = commands().saveChosen ({ [made] { return made; } }, false, target.getChildFile ("Bass.mid"));
    ASSERT_TRUE (one.has_value());
    EXPECT_EQ (one->firstCopy, target.getChildFile ("Bass.mid"));
}

TEST_F (SaveAs, TheResultCardSaysWhatWasSaved)
{
    make();
    tonvikSaveCopies::Result done;
    done.copied = done.total = 1;
    done.folder = folder;
    done.firstCopy = folder.getChildFile ("Bass.mid");
    auto* card = resultCard (done);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "File saved");
    // The status tells the three outcomes apart: 1 when everything was saved, 2 for a part, 3 for
    // nothing.
    EXPECT_EQ (card->shownOptions().status, 1);
    EXPECT_EQ (card->shownOptions().acceptText, "Show in folder");
    EXPECT_EQ (card->shownOptions().cancelText, "OK");
    EXPECT_TRUE (card->shownOptions().dismissable);
    card->finish (false);

    tonvikSaveCopies::Result partly;
    partly.copied = 2;
    partly.failed = 8;
    partly.total = 10;
    partly.folder = folder;
    for (int i = 0; i < 8; ++i)
        partly.failures.push_back ({ "f" + juce::String (i), "the file could not be copied" });
    card = resultCard (partly);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "2 of 10 files saved");
    EXPECT_EQ (card->shownOptions().status, 2);
    auto* box = dynamic_cast<SaveResultBox*> (card->shownOptions().extra.get());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->shownFailures().size(), (size_t) SaveResultBox::maximumRows) << "the rest go into its more-text";
    card->finish (false);

    tonvikSaveCopies::Result failed;
    failed.failed = failed.total = 1;
    failed.failures.push_back ({ "Unavailable item", "one or more items could not be prepared" });
    card = resultCard (failed);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "Could not save the file");
    // A single failure needs no list: its reason becomes the message, with a capital first letter,
    // and no box is attached.
    EXPECT_EQ (card->shownOptions().message, "One or more items could not be prepared");
    EXPECT_EQ (card->shownOptions().status, 3);
    EXPECT_EQ (card->shownOptions().cancelText, "");
    EXPECT_EQ (card->shownOptions().extra, nullptr);
    card->finish (false);

    // Only the counts change and the list still holds one failure, so the plural title and the
    // attached box follow from the counts and not from the length of the list.
    failed.total = 3;
    failed.failed = 3;
    card = resultCard (failed);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "Could not save the files");
    EXPECT_EQ (card->shownOptions().message, "Some files could not be saved:");
    EXPECT_NE (card->shownOptions().extra, nullptr);
}
} // namespace
} // namespace tonvik::test
