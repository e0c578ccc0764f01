/*
 * Checks the date text of reports for nine language codes, one afternoon time and one just after
 * midnight each. The midnight case is what shows 12 in the English form and 00 in the 24-hour
 * forms; "pt" gets the English form.
 */
#include "Export/Report/ReportDate.h"

#include <gtest/gtest.h>

TEST (ReportDate, EachLanguageWritesItsOwnFormAndOnlyEnglishAnAmOrPm)
{
    // Months count from 0, so 11 is December. The last argument takes the fields as local time,
    // which keeps the expected hour free of the machine's zone.
    const juce::Time afternoon (2026, 11, 30, 13, 2, 20, 0, true);
    const juce::Time morning (2026, 0, 2, 0, 7, 9, 0, true);
    struct Case
    {
        const char* language;
        const char* afternoon;
        const char* morning;
    };
    const Case cases[] = {
        { "en", "30 Dec 2026 1:02:20pm", "2 Jan 2026 12:07:09am" },
        { "de", "30.12.2026 13:02:20", "02.01.2026 00:07:09" },
        { "pl", "30.12.2026 13:02:20", "02.01.2026 00:07:09" },
        { "es", "30/12/2026 13:02:20", "02/01/2026 00:07:09" },
        { "fr", "30/12/2026 13:02:20", "02/01/2026 00:07:09" },
        { "it", "30/12/2026 13:02:20", "02/01/2026 00:07:09" },
        { "nl", "30-12-2026 13:02:20", "02-01-2026 00:07:09" },
        { "ja", "2026/12/30 13:02:20", "2026/01/02 00:07:09" },
        { "pt", "30 Dec 2026 1:02:20pm", "2 Jan 2026 12:07:09am" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tonvik::reportDateTime (afternoon, c.language), c.afternoon) << c.language;
        EXPECT_EQ (tonvik::reportDateTime (morning, c.language), c.morning) << c.language;
    }
}
