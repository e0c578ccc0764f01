#pragma once

// MorningDAW projects written as JSON text in the tests, and read back.

#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Data/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvik::test::md
{
/** A version 4 project with the songs given as JSON objects, separated by commas. */
inline std::string project (const std::string& songs, const std::string& rootMembers = {})
{
    return R"({"format":"mdproject","version":4,)" + rootMembers + R"("songs":[)" + songs + "]}";
}

inline MdDocument documentOf (const std::string& text)
{
    auto read = readMorningDaw (text.data(), text.size());
    EXPECT_TRUE (read.document) << read.error << ": " << text;
    return read.document ? std::move (*read.document) : MdDocument {};
}

/** The one song of a project with `songObject` as its only song. */
inline MdSong songOf (const std::string& songObject)
{
    auto document = documentOf (project (songObject));
    EXPECT_EQ (document.songs.size(), 1u);
    return document.songs.empty() ? MdSong {} : std::move (document.songs.front());
}

inline JsonValue json (const std::string& text)
{
    auto read = readJson (text.data(), text.size());
    EXPECT_TRUE (read.value) << read.error << ": " << text;
    return read.value ? std::move (*read.value) : JsonValue {};
}
} // namespace tonvik::test::md
