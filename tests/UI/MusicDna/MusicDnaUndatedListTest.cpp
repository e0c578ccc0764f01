#include "UI/MusicDna/MusicDnaUndatedList.h"

#include <gtest/gtest.h>

TEST (MusicDnaUndatedList, AValidYearHasFourDigitsFrom1950ToNextYear)
{
    const auto next = juce::Time::getCurrentTime().getYear() + 1;
    struct Case
    {
        juce::String text;
        bool valid;
    };
    const Case cases[] {
        { "1950", true },  { "1949", false }, { juce::String (next), true }, { juce::String (next + 1), false },
        { "999", false },  { "20240", false }, { "19a0", false },            { "", false },
        { " 1990", false }, { "-199", false }, { "2000", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MusicDnaUndatedList::validYear (c.text), c.valid) << c.text;
}
