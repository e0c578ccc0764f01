#pragma once

#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Support/ReasonExampleSong.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvik::test::reason
{
/** The read document of a song with this body (after the 128-byte head) and these recordings. */
inline ReasonDocument documentOf (const std::vector<Bytes>& tree, std::vector<Stream> recordings = {}, const std::string& version = "RS1300")
{
    std::vector<Bytes> parts { bodyHead (version) };
    parts.insert (parts.end(), tree.begin(), tree.end());
    const auto file = simpleSong (join (parts), {}, std::move (recordings));
    auto read = readReason (file.data(), file.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? std::move (*read.document) : ReasonDocument {};
}

/** A value of the element, "(none)" when absent. */
inline std::string attribute (const XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value == nullptr ? "(none)" : *value;
}
} // namespace tonvik::test::reason
