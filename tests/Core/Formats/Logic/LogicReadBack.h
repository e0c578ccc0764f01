#pragma once

// A Logic project data file, written and read back as the scan reads it.

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicReader.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
inline logic::Document readBack (const LogicFile& file)
{
    const auto text = writeLogicFile (file);
    auto read = logic::read (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
    EXPECT_EQ (read.error, "");
    return read.document.value_or (logic::Document {});
}
} // namespace tonvik::test
