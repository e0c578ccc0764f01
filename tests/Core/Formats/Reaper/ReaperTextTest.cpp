/*
 * Checks how REAPER project text becomes a tree of tokens and how entries and numbers are then
 * read from it. The table of small texts goes through tokenized, which turns either outcome of
 * tokenize, a tree or an error, into one string that can be compared. Other tests take damaged
 * copies of fixture projects, nesting at and past the limit, and hand-built trees far deeper than
 * the tokenizer allows. Number reading runs twice, the second time under a decimal-comma locale
 * where the machine has one.
 */
#include "Core/CommaDecimalLocale.h"
#include "Core/Formats/Reaper/ReaperText.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace tonvik::reaper;
using namespace std::string_literals;

/** A token tree as one line: name, values in brackets, children in braces. */
std::string shape (const Token& token)
{
    // Brackets are written even without values, braces only with children. An empty value shows as
    // two bars in a row, as in N[x||a].
    std::string text = token.name + "[";
    for (std::size_t i = 0; i < token.values.size(); ++i)
        text += (i > 0 ? "|" : "") + token.values[i];
    text += "]";
    if (! token.children.empty())
    {
        text += "{";
        // The call repeats itself once per level, which suits the shallow trees of the table but
        // not the 300,000 levels built further down.
        for (std::size_t i = 0; i < token.children.size(); ++i)
        {
            if (i > 0)
                text += ' ';
            text += shape (token.children[i]);
        }
        text += "}";
    }
    return text;
}

// The "error: " prefix keeps a refusal apart from a tree, so one expected string covers both
// outcomes.
std::string tokenized (const std::string& text)
{
    const auto result = tokenize (text);
    return result.token ? shape (*result.token) : "error: " + result.error;
}

// Two rows are easy to misread. In the quotes row a closing quote ends the word without a blank,
// so "a"b gives a and b, while a quote inside a word, as in c"d, is plain text. In the row with
// the lone <, that line leaves no token and opens nothing, so the next > closes TRACK and A
// becomes a child of the root.
TEST (ReaperText, LinesBecomeTokensAndMalformedTextsAreRefused)
{
    // Texts holding null bytes need the s suffix: a std::string made from a plain literal would
    // end at the first null.
    const struct
    {
        const char* label;
        std::string text;
        std::string expected;
    } cases[] = {
        { "blocks and lines", "<REAPER_PROJECT 0.1 x\n  TEMPO 120 4 4\n  <TRACK\n    NAME a\n  >\n>\n",
          "REAPER_PROJECT[0.1|x]{TEMPO[120|4|4] TRACK[]{NAME[a]}}" },
        { "CRLF reads like LF", "<REAPER_PROJECT 0.1 x\r\n  TEMPO 120 4 4\r\n  <TRACK\r\n    NAME a\r\n  >\r\n>\r\n",
          "REAPER_PROJECT[0.1|x]{TEMPO[120|4|4] TRACK[]{NAME[a]}}" },
        { "blanks and a carriage return around a block end", "<REAPER_PROJECT\n<TRACK\n  >\r\n>", "REAPER_PROJECT[]{TRACK[]}" },
        { "leading blanks before the root", "  \t<REAPER_PROJECT\n>\n", "REAPER_PROJECT[]" },
        { "blank lines are skipped", "<REAPER_PROJECT\n\n   \n\r\nA\n>\n", "REAPER_PROJECT[]{A[]}" },
        { "quotes", "<REAPER_PROJECT\nN \"a b\" 'x\"y' `'\"` \"\" \"a\"b c\"d\n>\n",
          "REAPER_PROJECT[]{N[a b|x\"y|'\"||a|b|c\"d]}" },
        { "a quoted empty word is a token", "<REAPER_PROJECT\n\"\"\n>\n", "REAPER_PROJECT[]{[]}" },
        { "pipe lines keep their text", "<REAPER_PROJECT\n<NOTES\n  |  two \"words\" \r\n  |\n>\n>\n",
          "REAPER_PROJECT[]{NOTES[]{|[  two \"words\" ] |[]}}" },
        { "a lone < opens no block", "<REAPER_PROJECT\n<TRACK\n<\n>\nA\n>\n", "REAPER_PROJECT[]{TRACK[] A[]}" },
        { "> and a blank", "<REAPER_PROJECT\n> \n", "error: Zeile 2: Blockende ungueltig" },
        { ">> ", "<REAPER_PROJECT\n>>\n", "error: Zeile 2: Blockende ungueltig" },
        { "a blank first line", "\n<REAPER_PROJECT\n>\n", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "a byte-order mark", "\xEF\xBB\xBF<REAPER_PROJECT\n>\n", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "another root", "<TRACK\n>\n", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "a plain root line", "REAPER_PROJECT\n", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "nothing at all", "", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "blank lines only", "\n  \n", "error: Zeile 1: REAPER_PROJECT fehlt" },
        { "unclosed track on the last line", "<REAPER_PROJECT\nA\n<TRACK", "error: Zeile 3: Block nicht geschlossen" },
        { "the same with a final line feed", "<REAPER_PROJECT\nA\n<TRACK\n", "error: Zeile 3: Block nicht geschlossen" },
        { "an open quote", "<REAPER_PROJECT\nNAME \"a b\n>\n", "error: Zeile 2: Anfuehrungszeichen offen" },
        { "content after the root", "<REAPER_PROJECT\n>\nA\n", "error: Zeile 3: ausserhalb des Projekts" },
        { "a block end after the root", "<REAPER_PROJECT\n>\n>\n", "error: Zeile 3: > ohne Block" },
        { "a null byte in a value", "<REAPER_PROJECT\nNAME a\0b\n>\n"s, "error: Zeile 2: Nullbyte im Text" },
        { "a line of null bytes", "<REAPER_PROJECT\nA\n\0\0\0\n>\n"s, "error: Zeile 3: Nullbyte im Text" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tokenized (c.text), c.expected) << c.label;
}

/** Copies of the real projects cut at 1, 50, 90 and 99 % and right after each block the
    project holds, and with their middle third zeroed: none tokenizes. */
TEST (ReaperText, CutAndZeroedCopiesOfTheRealProjectsAreRefused)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reaper-rpp");
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        const auto name = file.path().filename().string();
        if (file.path().extension() == ".md")
            continue;
        const auto bytes = tonvik::test::readBytes (file.path());
        const std::string text (bytes.begin(), bytes.end());
        // The whole file has to tokenize first, or the refusals below would prove nothing about
        // the cuts.
        ASSERT_TRUE (tokenize (text).token) << name;

        std::vector<std::pair<std::string, std::size_t>> cuts;
        // Multiplying before dividing keeps the integer result exact to the byte: 1,000 bytes at
        // 99 % give 990, where dividing first would give 0.
        for (const int percent : { 1, 50, 90, 99 })
            cuts.emplace_back (std::to_string (percent) + " %", text.size() * static_cast<std::size_t> (percent) / 100);
        // After every line that closes a block but the root's last one.
        for (auto start = std::size_t {}, feed = text.find ('\n'); feed != std::string::npos && feed + 1 < text.size();
             start = feed + 1, feed = text.find ('\n', start))
        {
            const auto line = std::string_view (text).substr (start, feed - start);
            // The cut keeps the line feed, so the text ends on a complete line and only the blocks
            // still open can give it away.
            if (const auto first = line.find_first_not_of (" \t"); first != std::string_view::npos && line[first] == '>')
                cuts.emplace_back ("after the block end on byte " + std::to_string (feed), feed + 1);
        }
        for (const auto& [where, end] : cuts)
        {
            const auto cut = tokenize (std::string_view (text).substr (0, end));
            EXPECT_FALSE (cut.token) << name << ", cut " << where;
            EXPECT_FALSE (cut.error.empty()) << name << ", cut " << where;
        }

        auto zeroed = text;
        // The zeroed range is half open: of 900 bytes, 300 to 599 become null while the length
        // stays 900.
        std::fill (zeroed.begin() + static_cast<std::ptrdiff_t> (text.size() / 3), zeroed.begin() + static_cast<std::ptrdiff_t> (text.size() * 2 / 3), '\0');
        const auto read = tokenize (zeroed);
        EXPECT_FALSE (read.token) << name;
        // The line number depends on the fixture, so only the end of the message is compared.
        EXPECT_TRUE (read.error.ends_with (": Nullbyte im Text")) << name << ": " << read.error;
    }
}

TEST (ReaperText, TokensKeepTheirLineNumbers)
{
    const auto result = tokenize ("<REAPER_PROJECT\n\nA\n<B\n  C\n>\n>\n");
    ASSERT_TRUE (result.token);
    const auto& root = *result.token;
    EXPECT_EQ (root.line, 1);
    EXPECT_EQ (entry (root, "A")->line, 3);
    EXPECT_EQ (entry (*entry (root, "B"), "C")->line, 5);
}

// The lower-case "a 2" and the "A 3" inside B must both be passed over, leaving "A 1" and "A 4" in
// text order. An entry without values and a null entry both give an empty first value.
TEST (ReaperText, EntriesFindDirectChildrenByExactName)
{
    const auto result = tokenize ("<REAPER_PROJECT\nA 1\na 2\n<B\n  A 3\n>\nA 4\n>\n");
    ASSERT_TRUE (result.token);
    const auto& root = *result.token;
    EXPECT_EQ (entry (root, "A")->values, std::vector<std::string> { "1" });
    EXPECT_EQ (entry (root, "C"), nullptr);
    const auto all = entries (root, "A");
    ASSERT_EQ (all.size(), 2u);
    EXPECT_EQ (all[1]->values.front(), "4");
    EXPECT_EQ (first (entry (root, "B")), "");
    EXPECT_EQ (first (nullptr), "");
}

TEST (ReaperText, NumbersReadAsTheCLibraryReadsThem)
{
    const auto check = []
    {
        const auto result = tokenize ("<REAPER_PROJECT\nV 0x10 1e3 \"\" -2.5 1.5x inf nan 1,5 \" 7\" -0012 12345678901234567\n>\n");
        ASSERT_TRUE (result.token);
        const auto& line = *entry (*result.token, "V");
        // The line holds eleven values, so index 11 is one past the last and reports a missing
        // number. An empty value reads as 0 and a leading blank is accepted, but trailing
        // characters refuse the whole value: 1.5x does not become 1.5.
        const struct
        {
            std::size_t index;
            double value;
            std::string error;
        } cases[] = {
            { 0, 16.0, "" },
            { 1, 1000.0, "" },
            { 2, 0.0, "" },
            { 3, -2.5, "" },
            { 4, 0.0, "Zeile 2: keine Zahl: 1.5x" },
            { 5, 0.0, "Zeile 2: keine Zahl: inf" },
            { 6, 0.0, "Zeile 2: keine Zahl: nan" },
            { 7, 0.0, "Zeile 2: keine Zahl: 1,5" },
            { 8, 7.0, "" },
            { 9, -12.0, "" },
            { 10, 12345678901234567.0, "" },
            { 11, 0.0, "Zeile 2: Zahl fehlt" },
        };
        for (const auto& c : cases)
        {
            std::string error;
            const auto value = number (line, c.index, error);
            EXPECT_EQ (error, c.error) << c.index;
            // The 0.0 in the refused rows is only a filler and is not compared.
            if (c.error.empty())
            {
                EXPECT_EQ (value, c.value) << c.index;
            }
        }

        std::string error = "earlier";
        number (line, 0, error);
        EXPECT_EQ (error, "earlier") << "a success leaves the error alone";
    };
    check();

    // Declared after the first check, so that one runs in the locale the test started with.
    // Without a comma locale the second pass would repeat the first, hence the skip.
    tonvik::test::CommaDecimalLocale comma;
    if (! comma.active())
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    check();
}

TEST (ReaperText, TruncationHoldsAtTheEndsOfItsRange)
{
    EXPECT_EQ (truncatedInt32 (-1.9), -1);
    EXPECT_EQ (truncatedInt32 (2147483647.9), 2147483647);
    EXPECT_EQ (truncatedInt32 (1e300), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minus sign
    // would apply to a wider type.
    EXPECT_EQ (truncatedInt32 (-1e300), -2147483647 - 1);
    EXPECT_EQ (truncatedInt64 (1e300), INT64_MAX);
    EXPECT_EQ (truncatedInt64 (-9.5), -9);
}

std::string nested (std::size_t blocks)
{
    std::string text = "<REAPER_PROJECT\n";
    // Starts at 1 because the root is the first block: nested (3) gives the root, two A blocks and
    // three block ends.
    for (std::size_t i = 1; i < blocks; ++i)
        text += "<A\n";
    for (std::size_t i = 0; i < blocks; ++i)
        text += ">\n";
    return text;
}

TEST (ReaperText, OpenBlocksStopAtTheirLimit)
{
    // The root counts towards the limit. With one block opened per line, the first one too many
    // stands on line maxOpenBlocks + 1.
    EXPECT_TRUE (tokenize (nested (maxOpenBlocks)).token);
    EXPECT_EQ (tokenize (nested (maxOpenBlocks + 1)).error,
               "Zeile " + std::to_string (maxOpenBlocks + 1) + ": Bloecke zu tief verschachtelt");

    // 100,000 nested lines, none of them closed.
    std::string deep = "<REAPER_PROJECT\n";
    for (int i = 0; i < 100000; ++i)
        deep += "<A\n";
    // The same message as above, not the one for an unclosed block, shows that reading stops at
    // the limit and not at the end of the text.
    EXPECT_EQ (tokenize (deep).error, "Zeile " + std::to_string (maxOpenBlocks + 1) + ": Bloecke zu tief verschachtelt");
}

TEST (ReaperText, DeepTreesAreCopiedAndDestroyedWithoutRecursion)
{
    // Far deeper than the tokenizer makes, so a recursive copy or destructor would run out of stack.
    constexpr int depth = 300000;
    Token root;
    root.values = { "deepest" };
    root.line = depth;
    // Builds from the inside out: each round puts the tree so far under a new parent, so lines run
    // from 0 at the root to 300,000 at the deepest token.
    for (int i = depth - 1; i >= 0; --i)
    {
        Token parent;
        parent.line = i;
        parent.children.push_back (std::move (root));
        root = std::move (parent);
    }

    Token copy = root;
    const Token* walk = &copy;
    int levels = 0;
    // A loop, since a recursive walk could itself run out of stack at this depth.
    while (! walk->children.empty())
    {
        walk = &walk->children.front();
        ++levels;
    }
    EXPECT_EQ (levels, depth);
    EXPECT_EQ (walk->values, std::vector<std::string> { "deepest" });
    EXPECT_EQ (walk->line, depth);

    // Assigning over a full tree and then an empty token over it makes the old levels go away
    // inside the test, not only at its end.
    copy = root;
    copy = Token();
    EXPECT_TRUE (copy.children.empty());
}
} // namespace
