#pragma once

// Trees for the model conversion tests are written as XML text, checked by the real check and
// converted, so every case goes the way an importer's tree does.

#include "Core/Conversion/ModelConversion.h"

#include "DawCheckFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvik::test
{
inline SourceFacts dawProjectSource (const std::string& format = "dawproject")
{
    return SourceFacts { "/music/song.dawproject", format, std::string (64, 'a'), 1700000000000, 1234 };
}

/** The checked tree of `projectText`; fails the test when the check refuses it. */
inline DawNode checked (const std::string& projectText)
{
    auto result = check (projectText);
    EXPECT_TRUE (result.errors.empty()) << joined (result.errors);
    return result.project ? std::move (*result.project) : DawNode {};
}

inline Project converted (const std::string& projectText, const std::string& format = "dawproject")
{
    return toProjectModel (checked (projectText), nullptr, dawProjectSource (format));
}
} // namespace tonvik::test
