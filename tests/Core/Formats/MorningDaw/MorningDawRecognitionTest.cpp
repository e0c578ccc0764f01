/*
 * Checks that a buffer passes only if all of it is one JSON object with the format word and an
 * integer version, whatever the white space around it, the member order or the version's sign.
 */
#include "Core/Formats/MorningDaw/MorningDawRecognition.h"

#include <gtest/gtest.h>

#include <string>

TEST (MorningDawRecognition, OnlyAWholeJsonObjectWithTheFormatWordAndAnIntegerVersion)
{
    struct Case
    {
        std::string text;
        bool project;
    };
    // Version 7.0 fails although it equals 7, because the number must be written as an integer.
    const Case cases[] {
        { R"({"format":"mdproject","version":7,"songs":[]})", true },
        { " {\"version\":-1,\"format\":\"mdproject\"}\n", true },
        { R"({"format":"mdproject","version":7.0})", false },
        { R"({"format":"mdproject","version":"7"})", false },
        { R"({"format":"MDPROJECT","version":7})", false },
        { R"({"format":"mdproject"})", false },
        { R"({"format":"mdproject","format":"mdproject","version":7})", false }, // a repeated key counts as missing
        { R"({"format":"mdproject","version":7} trailing)", false },
        { R"([{"format":"mdproject","version":7}])", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::looksLikeMorningDaw (c.text.data(), c.text.size()), c.project) << c.text;
}
