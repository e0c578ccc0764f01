/*
 * Checks how report text becomes file bytes: a lone line feed gains a carriage return, while a
 * pair already there and a lone return stay as they are. The whole-text function serves as the
 * reference for the class that takes the text in pieces, and the last case goes through a real
 * file.
 */
#include "Export/Report/ReportText.h"

#include <gtest/gtest.h>

namespace
{
std::string bytesOf (const juce::String& text)
{
    // The size goes into the string as well, so nothing is cut at a zero byte.
    const auto block = tonvik::reportFileBytes (text);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace

TEST (ReportFileBytes, EveryLineEndsWithOneCarriageReturnAndLineFeed)
{
    struct Case
    {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        { "", "" },
        { "one line", "one line" },
        { "a\nb\n", "a\r\nb\r\n" },
        { "\n\n", "\r\n\r\n" },
        { "kept\r\nas is\n", "kept\r\nas is\r\n" },
        { "lone\rreturn", "lone\rreturn" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (bytesOf (juce::String::fromUTF8 (c.text)), c.bytes) << c.text;

    // The literal is split before the "e" because a hex escape would otherwise take it as a
    // further digit.
    EXPECT_EQ (bytesOf (juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e\n")), "Gr\xc3\xbc\xc3\x9f" "e\r\n")
        << "UTF-8 passes through byte for byte";
}

TEST (ReportFileBytes, PiecesGiveTheBytesOfTheirWholeText)
{
    // Cut anywhere, a return at the end of one piece and its line feed at the start of the next included.
    const std::vector<std::vector<std::string>> cuts = {
        { "a", "\nb\n" },
        { "kept\r", "\nas is\n" },
        { "\n", "\n", "" },
        { "", "lone\r", "return", "\r" },
        { "Gr\xc3", "\xbc\xc3\x9f" "e\n" },
    };
    // The last cut splits one UTF-8 character between two pieces, so the pieces have to be joined
    // as bytes and not as decoded text.
    for (const auto& pieces : cuts)
    {
        tonvik::ReportFileBytes bytes;
        std::string whole;
        for (const auto& piece : pieces)
        {
            bytes.append (piece);
            whole += piece;
        }
        EXPECT_EQ (bytes.bytes(), bytesOf (juce::String::fromUTF8 (whole.data(), (int) whole.size()))) << whole;
    }

    tonvik::ReportFileBytes lines;
    for (const char* line : { "first", "", "ends in a return\r", "last" })
        lines.addLine (line);
    // The third line ends in a return already, so only its line feed is added; the empty line
    // gives a bare pair.
    EXPECT_EQ (lines.bytes(), "first\r\n\r\nends in a return\r\nlast\r\n");

    // A line given with a count is that line given as often, whatever came before it.
    for (const char* before : { "", "after a return\r", "whole line\n" })
        for (const char* line : { "notice", "", "\nfeed first", "return last\r", "mid\nfeed" })
        {
            // The text before matters for a line that starts with a line feed: after a lone return
            // the two form one pair, and only the first of the three repeats can meet it.
            tonvik::ReportFileBytes counted, oneByOne;
            counted.append (before);
            oneByOne.append (before);
            counted.addLine (line, 3);
            for (int i = 0; i < 3; ++i)
                oneByOne.addLine (line);
            EXPECT_EQ (counted.bytes(), oneByOne.bytes()) << "after \"" << before << "\": \"" << line << "\"";
        }
}

TEST (ReportFileBytes, AReportOfAQuarterMillionLinesKeepsEveryLine)
{
    // One notice line per note: the size of report a large project gives.
    constexpr int lines = 250000;
    std::string utf8;
    for (int i = 0; i < lines; ++i)
        utf8 += "Lead: velocity was missing; export uses 100\n";
    const auto text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    const auto bytes = bytesOf (text);
    // Each line gains exactly one byte, its carriage return.
    EXPECT_EQ (bytes.size(), (std::size_t) text.getNumBytesAsUTF8() + lines);
    EXPECT_EQ (bytes.substr (bytes.size() - 5), "100\r\n");
}

TEST (ReportFile, ANewReportReplacesALongerOneWhole)
{
    const juce::TemporaryFile temporary (".txt");
    const auto file = temporary.getFile();
    ASSERT_TRUE (tonvik::writeReportFile (file, "first\n"));
    EXPECT_EQ (file.loadFileAsString(), "first\r\n");
    ASSERT_TRUE (file.replaceWithText ("a much longer report than the next one\n"));
    ASSERT_TRUE (tonvik::writeReportFile (file, "short\n"));
    EXPECT_EQ (file.loadFileAsString(), "short\r\n");
}
