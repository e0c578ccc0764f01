/*
 * Checks that names taken from outside cannot lead a written file out of its folder. The first two
 * tests work on paths alone, so /music/export need not exist; the last one publishes real files
 * and reads their names back from disk.
 */
#include "Export/Bulk/BulkPublish.h"
#include "Export/Run/PlainChild.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST (PlainChild, NamesThatPathFunctionsReadAsPlacesStayInTheirFolder)
{
    const juce::File folder ("/music/export");
    // The parent check also covers the empty name: if it gave back the folder itself, the parent
    // would be /music and the test would fail.
    for (const auto* name : { "~", "~x", "~/x", "..", ".", "../../etc", "/abs", "a/b", "" })
    {
        const auto child = tonvik::plainChild (folder, juce::String::fromUTF8 (name), "Track");
        EXPECT_EQ (child.getParentDirectory(), folder) << name << " became " << child.getFullPathName();
        EXPECT_TRUE (tonvik::liesInside (folder, child)) << name;
    }
}

TEST (PlainChild, OnlyPathsBelowTheFolderLieInsideIt)
{
    const juce::File folder ("/music/export");
    struct Case
    {
        juce::File path;
        bool inside;
    };
    // The path /music/exported shares its beginning with the folder, so comparing plain text
    // prefixes would wrongly let it in. JUCE reads "~" as the home folder, which is why
    // getChildFile leaves the folder there.
    const Case cases[] = {
        { juce::File ("/music/export/a.mid"), true },
        { juce::File ("/music/export/MIDI/a.mid"), true },
        { juce::File ("/music/export"), false },
        { juce::File ("/music/exported/a.mid"), false },
        { juce::File ("/music/a.mid"), false },
        { folder.getChildFile ("~"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::liesInside (folder, c.path), c.inside) << c.path.getFullPathName();
    EXPECT_FALSE (tonvik::liesInside (juce::File(), juce::File ("/music/export/a.mid")));
}

TEST (PlainChild, APublishedFileKeepsToItsFolderWhateverItsName)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("publish").string());
    const auto source = folder.getSiblingFile ("source.txt");
    ASSERT_TRUE (source.replaceWithText ("take"));
    for (const auto* name : { "~", "~/x.wav", "../up.wav" })
    {
        juce::File published;
        // An empty return text means the file was published; the path it really got comes back
        // through the last argument.
        EXPECT_EQ (tonvik::publishFile (folder.getChildFile ("Audio"), name, tonvik::copyOf (source), &published), "") << name;
        EXPECT_EQ (published.getParentDirectory(), folder.getChildFile ("Audio")) << name;
    }
    juce::StringArray names;
    for (const auto& file : folder.getChildFile ("Audio").findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());
    names.sort (true);
    // Each "~" and "/" turns into an underscore while dots stay, so "~/x.wav" becomes "__x.wav"
    // and "../up.wav" becomes ".._up.wav".
    EXPECT_EQ (names, (juce::StringArray { ".._up.wav", "_", "__x.wav" }));
}
} // namespace
