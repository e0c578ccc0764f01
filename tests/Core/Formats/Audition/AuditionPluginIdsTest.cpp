/*
 * describeAuditionPlugin turns the component id of a rack entry into a format and a plugin id, and
 * one table of ids checks it.
 */
#include "Core/Formats/Audition/AuditionPluginIds.h"

#include <gtest/gtest.h>

namespace
{
// Two kinds of failure are kept apart. An id with the wrong layout is "unknown": a double blank, a
// missing or extra number, a word that is not eight hex digits, or 4294967296, which is one past
// 32 bits. An id with the right layout whose content is not accepted keeps its format but has an
// empty plugin id, as with the subtype 1. Lower-case hex digits come out in capitals.
TEST (AuditionPluginIds, AudioUnitAndVst3ComponentIds)
{
    // "aufx" "dely" "appl" as the big-endian numbers Audition writes.
    const std::string aufx = "1635083896", dely = "1684368505", appl = "1634758764";
    const struct
    {
        std::string id;
        tonvik::AuditionPlugin plugin;
    } cases[] = {
        { "4:" + aufx + " " + dely + " " + appl, { "au", "au:aufx:dely:appl" } },
        { "4:" + aufx + " 1 " + appl, { "au", "" } },
        { "4:" + aufx + "  " + dely + " " + appl, { "unknown", "" } },
        { "4:" + aufx + " " + dely + " " + appl + " 1", { "unknown", "" } },
        { "4:" + aufx + " " + dely + " 4294967296", { "unknown", "" } },
        { "4:" + aufx + " " + dely + " -1", { "unknown", "" } },
        { "4:" + aufx + " " + dely, { "unknown", "" } },
        { "3:56535458 41627364 656C6179 00000000", { "vst3", "vst3:5653545841627364656C617900000000" } },
        { "3:56535458 41627364 656c6179 00000000", { "vst3", "vst3:5653545841627364656C617900000000" } },
        { "3:ABCDEF01 9182FAEB 00000001 FFFFFFFF", { "vst3", "vst3:ABCDEF019182FAEB00000001FFFFFFFF" } },
        { "3:56535458 41627364 656C6179 000000FF", { "vst3", "" } },
        { "3:12345678 41627364 656C6179 00000000", { "vst3", "" } },
        { "3:56535458 41627364 656C6179 0000000", { "unknown", "" } },
        { "3:56535458 41627364 656C6179 000000000", { "unknown", "" } },
        { "3:56535458-41627364 656C6179 00000000", { "unknown", "" } },
        { "3:5653545G 41627364 656C6179 00000000", { "unknown", "" } },
        { "2:1234", { "unknown", "" } },
        { "", { "unknown", "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::describeAuditionPlugin (c.id), c.plugin) << c.id;
}
} // namespace
