#include "ViewModel/NaturalOrder.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

TEST (NaturalOrder, AnswersAsTheFrameworkDoesOnTheCasesThatDecide)
{
    const char* const pairs[][2] = {
        { "Song 9", "Song 10" },      { "Song 10", "song 9" },    { "a", "A" },          { "", "" },
        { "", "a" },                  { "a", "" },                { "Mix 007", "Mix 07" }, { "Mix 0.5", "Mix 0.45" },
        { "v1.10", "v1.9" },          { "take  2", "take 2" },    { "take 2", "take2" }, { " lead", "lead" },
        { "lead ", "lead" },          { "a-b", "a b" },           { "a_b", "ab" },       { "x\t1", "x 1" },
        { "12", "12a" },              { "0", "00" },              { "Z", "a" },          { "[Demo]", "Demo" },
        { "9", "10" },                { "a\x1f" "b", "ab" },      { "Ab 2", "ab 10" },   { "same", "same" },
        // Texts with other characters go to the framework, wherever those characters stand.
        { "Caf\xc3\xa9 2", "Cafe 10" }, { "\xc3\xa9t\xc3\xa9", "ete" }, { "Song 1\xe2\x80\x82" "a", "Song 1 a" },
        { "Mix 1\xd9\xa3", "Mix 12" },
    };
    for (const auto& pair : pairs)
    {
        const auto a = utf8 (pair[0]), b = utf8 (pair[1]);
        EXPECT_EQ (compareNaturalIgnoringCase (a, b), a.compareNatural (b, false)) << pair[0] << " | " << pair[1];
        EXPECT_EQ (compareNaturalIgnoringCase (b, a), b.compareNatural (a, false)) << pair[1] << " | " << pair[0];
    }
}

// Names made of the characters the order treats differently (spaces and other blanks,
// digits with and without leading zeros, letters in both cases, marks, a few non-ASCII
// letters), so that every branch meets every other.
TEST (NaturalOrder, AgreesWithTheFrameworkOnRandomNames)
{
    const char* const pieces[] = { " ", "  ", "\t", "0", "00", "1", "2", "9", "10", "07", "a", "A", "b", "B", "z", "Z", ".",
                                   "-", "_", "(", "~", "\x01", "\x1c", "\x7f", "\xc3\xa9", "\xc3\x89", "\xe2\x80\x83", "\xd9\xa3" };
    std::mt19937 random (7);
    std::uniform_int_distribution<size_t> piece (0, std::size (pieces) - 1);
    std::uniform_int_distribution<int> length (0, 6);
    const auto name = [&]
    {
        juce::String text;
        for (int n = length (random); n > 0; --n)
            text << utf8 (pieces[piece (random)]);
        return text;
    };
    for (int i = 0; i < 200000; ++i)
    {
        // Every other pair shares its start, as names in one library often do.
        const auto a = name();
        const auto b = i % 2 == 0 ? name() : a + name();
        ASSERT_EQ (compareNaturalIgnoringCase (a, b), a.compareNatural (b, false)) << a.toStdString() << " | " << b.toStdString();
    }
}
