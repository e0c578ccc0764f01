/*
 * Checks the two small text files through which a preview and its render child talk: the list of
 * notes going in and the progress fraction coming back. The notes are tested in both directions,
 * first the exact bytes written, then what the reader accepts. Both sides work on all or nothing:
 * one bad note or line refuses the whole list and leaves the target untouched. Progress is a
 * single number from 0 to 1, and anything else reads as no value.
 */
#include "Plugins/HostingSupport.h"

#include "Plugins/Preview/PreviewNotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tonvik
{
namespace
{
using test::freshJuceFolder;

// Writes the bytes exactly as given. JUCE's `replaceWithText` would turn a bare LF into CRLF by
// default, and the cases with LF alone would then test nothing.
juce::File withText (const juce::File& folder, const char* name, const std::string& text)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithData (text.data(), text.size());
    return file;
}

TEST (PreviewNotes, TheWrittenFileIsTheExactTextAndReadsBackEqualUpToTheLimit)
{
    const auto folder = freshJuceFolder ("notes");
    const auto file = folder.getChildFile ("notes.txt");
    // Times are written with 17 significant digits, so 0.1 appears as 0.10000000000000001, while
    // 0.5, which a double holds exactly, stays short. A note is start, length, key and velocity,
    // in that order.
    ASSERT_TRUE (writePreviewNotes (file, { { 0.5, 0.25, 60, 100 }, { 0.1, 0.0, 0, 127 }, { 1e-7, 1e300, 127, 1 } }));
    EXPECT_EQ (file.loadFileAsString(),
               "0.5 0.25 60 100\r\n0.10000000000000001 0 0 127\r\n9.9999999999999995e-08 1.0000000000000001e+300 127 1\r\n");
    // The neighbouring name with ".neu" must be gone after a successful write.
    EXPECT_FALSE (folder.getChildFile ("notes.txt.neu").exists());

    std::vector<PreviewNote> many;
    // Sevenths and tenths have no exact binary form, which makes them a good test of the round
    // trip. The remainders keep each key within 0 to 127 and each velocity within 1 to 127.
    for (std::size_t i = 0; i < maxPreviewNotes; ++i)
        many.push_back ({ (double) i / 7.0, 0.1 * (double) (i % 13), (int) (i % 128), (int) (1 + i % 127) });
    ASSERT_TRUE (writePreviewNotes (file, many));
    std::vector<PreviewNote> read;
    ASSERT_TRUE (readPreviewNotes (file, read));
    EXPECT_EQ (read, many) << "17 digits give the times back exactly";

    // One note above the limit refuses the whole list and does not shorten it. A name not used
    // before shows that nothing was created at all.
    many.push_back ({ 0, 1, 60, 100 });
    const auto fresh = folder.getChildFile ("too-many.txt");
    EXPECT_FALSE (writePreviewNotes (fresh, many));
    EXPECT_FALSE (fresh.exists());
    // `file` still holds exactly the greatest number of lines, so one more valid line is enough
    // for the reader to refuse it.
    const auto text = file.loadFileAsString() + "0 1 60 100\r\n";
    EXPECT_FALSE (readPreviewNotes (withText (folder, "read-too-many.txt", text.toStdString()), read));
}

TEST (PreviewNotes, AnInvalidNoteLeavesAnExistingFileAsItWas)
{
    const auto folder = freshJuceFolder ("notes");
    const auto file = withText (folder, "notes.txt", "before");
    // In turn: velocity 0, key 128, a negative length, an infinite start, a length that is not a
    // number, key -1 and velocity 128.
    const PreviewNote invalid[] = { { 0, 1, 60, 0 },  { 0, 1, 128, 100 }, { 0, -0.5, 60, 100 },
                                    { std::numeric_limits<double>::infinity(), 1, 60, 100 },
                                    { 0, std::nan (""), 60, 100 }, { 0, 1, -1, 100 }, { 0, 1, 60, 128 } };
    for (const auto& note : invalid)
    {
        // The valid note comes first, so a writer that checked each note only as it wrote it would
        // already have damaged the file.
        EXPECT_FALSE (writePreviewNotes (file, { { 0, 1, 60, 100 }, note })) << note.note << " " << note.velocity;
        EXPECT_EQ (file.loadFileAsString(), "before");
    }
}

TEST (PreviewNotes, TheReaderTakesOnlyCompleteValidLines)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // A start may be negative, a length may not. Only the end of the last line may be missing; an
    // empty line anywhere refuses the file, even as the last one.
    const Case cases[] = {
        { "0.5 0.25 60 100\r\n", true },
        { "0.5 0.25 60 100\n1 2 61 90", true },            // LF only, no end after the last line
        { "0 0 60.0 1e2\r\n", true },                       // integral values in any notation
        { "-3 0 60 100   \t\r\n", true },                   // trailing blanks and a CR
        { "\t0   1\t60 100\n", true },
        { "0 1 60.5 100\r\n", false },
        { "0 1 60 100 5\r\n", false },
        { "0 1 60 100 x\r\n", false },
        { "0 1 60\r\n", false },
        { "0 1 sixty 100\r\n", false },
        { "0 -1 60 100\r\n", false },
        { "inf 1 60 100\r\n", false },
        { "0 1 60 0\r\n", false },
        { "0 1 128 100\r\n", false },
        { "", false },
        { "\r\n", false },
        { "\n", false },
        { "0 1 60 100\r\n\r\n", false },
        { "0 1 60 100\n\n1 1 60 100\n", false },
        { "0 1 60 100\n\n", false },
    };
    const auto folder = freshJuceFolder ("notes");
    int i = 0;
    for (const auto& c : cases)
    {
        const auto file = withText (folder, ("case" + std::to_string (i++)).c_str(), c.text);
        // The list starts with a note that no case contains, so any clearing or partial filling by
        // a refused read would show.
        std::vector<PreviewNote> notes { { 9, 9, 9, 9 } };
        const auto before = notes;
        EXPECT_EQ (readPreviewNotes (file, notes), c.accepted) << juce::String (c.text).quoted();
        if (! c.accepted)
        {
            EXPECT_EQ (notes, before) << "a refused file leaves the list";
        }
    }

    std::vector<PreviewNote> notes;
    ASSERT_TRUE (readPreviewNotes (withText (folder, "two", "0.5 0.25 60 100\r\n-1 0 61 1e2\r\n"), notes));
    EXPECT_EQ (notes, (std::vector<PreviewNote> { { 0.5, 0.25, 60, 100 }, { -1, 0, 61, 100 } }));
    EXPECT_FALSE (readPreviewNotes (folder.getChildFile ("missing"), notes));
    EXPECT_FALSE (readPreviewNotes (folder, notes)) << "a folder is no notes file";
}

TEST (PreviewNotes, ProgressIsAFractionFromZeroToOne)
{
    const auto folder = freshJuceFolder ("progress");
    const auto file = folder.getChildFile ("progress");
    // Progress needs no exact round trip and is written with six significant digits, so a third
    // becomes 0.333333. For that reason the value read back is only checked for being there.
    const std::pair<double, const char*> written[] = { { 0.0, "0\r\n" }, { 0.25, "0.25\r\n" }, { 1.0 / 3.0, "0.333333\r\n" },
                                                        { 1e-5, "1e-05\r\n" }, { 1.0, "1\r\n" } };
    for (const auto& [fraction, text] : written)
    {
        ASSERT_TRUE (writeVst3RenderProgress (file, fraction));
        EXPECT_EQ (file.loadFileAsString(), text);
        ASSERT_TRUE (readVst3RenderProgress (file).has_value()) << text;
    }

    // Blanks around the number are fine. A value outside 0 to 1, a word or a second number gives
    // no value; nothing is clamped, so 1.5 does not become 1.
    const std::pair<const char*, std::optional<double>> read[] = { { "0.5\r\n", 0.5 }, { " 1 ", 1.0 }, { "0", 0.0 },
                                                                   { "1.5\r\n", std::nullopt }, { "-0.1", std::nullopt },
                                                                   { "", std::nullopt },       { "half", std::nullopt },
                                                                   { "0.5 0.6", std::nullopt } };
    for (const auto& [text, value] : read)
        EXPECT_EQ (readVst3RenderProgress (withText (folder, "p", text)), value) << juce::String (text).quoted();
    EXPECT_EQ (readVst3RenderProgress (folder.getChildFile ("missing")), std::nullopt);
}
} // namespace
} // namespace tonvik
