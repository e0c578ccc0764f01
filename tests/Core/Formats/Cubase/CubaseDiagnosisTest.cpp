/*
 * Pins the exact text of `diagnosis`, which turns a byte buffer, an optional marker position and a
 * list of recent objects into one line. Small buffers are compared whole; the long one is searched
 * for its head and its ending, where the length limits show.
 */
#include "Core/Formats/Cubase/CubaseDiagnosis.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
using tonvik::cubase::diagnosis;

TEST (CubaseDiagnosis, SizeHeadRecentObjectsAndTheBytesAroundTheLastMarker)
{
    EXPECT_EQ (diagnosis (nullptr, 0, std::nullopt, {}), "size 0 | head  | head text ");

    const std::vector<std::uint8_t> riff { 0x52, 0x49, 0x46, 0x46 };
    EXPECT_EQ (diagnosis (riff.data(), riff.size(), std::nullopt, {}), "size 4 | head 52494646 | head text RIFF");

    std::vector<std::uint8_t> twenty (20);
    std::iota (twenty.begin(), twenty.end(), std::uint8_t { 0x41 });
    // A newline in place of 'D' stays 0a in the hex but prints as a dot in the text.
    twenty[3] = 0x0A;
    EXPECT_EQ (diagnosis (twenty.data(), twenty.size(), 10, { "MRoot@12..40", "MTrackList@20..30" }),
               "size 20 | head 4142430a45464748494a4b4c4d4e4f5051525354 | head text ABC.EFGHIJKLMNOPQRST"
               " | recent MRoot@12..40 MTrackList@20..30"
               " | last marker at file byte 10 | bytes from 0 4142430a45464748494a|4b4c4d4e4f5051525354");

    // A marker at or past the end adds nothing; a long file shows 192 bytes of head and a
    // window of 32 bytes before the marker and 64 from it.
    EXPECT_EQ (diagnosis (twenty.data(), twenty.size(), 20, {}), diagnosis (twenty.data(), twenty.size(), std::nullopt, {}));
    const std::vector<std::uint8_t> zeros (300);
    const auto text = diagnosis (zeros.data(), zeros.size(), 100, {});
    EXPECT_NE (text.find ("| head " + std::string (384, '0') + " | head text " + std::string (192, '.') + " |"), std::string::npos);
    // The window starts at 100 - 32 = 68, and the bar stands at the marker.
    EXPECT_TRUE (text.ends_with (" | bytes from 68 " + std::string (64, '0') + "|" + std::string (128, '0')));
}
} // namespace
