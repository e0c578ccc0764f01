/*
 * Checks the volume and pan nodes made from a track's VOLPAN line, and whether a track feeds its
 * parent. Both tests tokenize a small project and call the level functions directly, without a
 * conversion. A value that cannot be stated leaves its node out, and the other node is still
 * written.
 */
#include "Core/Formats/Reaper/ReaperLevels.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::reaper;
using tonvik::test::attr;

/** The levels of the first track as "Volume=v Pan=p". */
std::string levelsOf (const std::string& track, const std::string& project = "")
{
    const auto tokens = tokenize ("<REAPER_PROJECT\n" + project + "<TRACK\n" + track + ">\n>\n");
    EXPECT_TRUE (tokens.token) << tokens.error;
    if (! tokens.token)
        return {};
    std::string text;
    for (const auto& node : mixNodes (*entry (*tokens.token, "TRACK"), *tokens.token))
        text += (text.empty() ? "" : " ") + node.name + "=" + attr (node, "value");
    return text;
}

TEST (ReaperLevels, VolumeAndPanUnlessOutOfRangeDrivenOrWithoutPan)
{
    // Pan is moved from -1..1 to 0..1 as (pan + 1) / 2, so 0.5 becomes 0.75. An envelope displaces
    // its value only when it holds a PT line: VOLENV2 with just ACT 0 keeps the volume. A PANMODE
    // on the track, even one without a value, takes precedence over the project's.
    const struct
    {
        std::string track, project, levels;
    } cases[] = {
        { "VOLPAN 0.5 -1\n", "", "Volume=0.5 Pan=0" },
        { "VOLPAN 1 1 -1 -1 1\n", "", "Volume=1 Pan=1" },
        { "VOLPAN 2\n", "", "Volume=2" },
        { "VOLPAN -0.1 0\n", "", "Pan=0.5" },
        { "VOLPAN 1 1.5\n", "", "Volume=1" },
        { "VOLPAN x 0.5\n", "", "Pan=0.75" },
        { "VOLPAN 1e-7 0\n", "", "Volume=0.0000001 Pan=0.5" },
        { "", "", "" },
        { "VOLPAN 1 0\n<VOLENV\nPT 0 1\n>\n", "", "Pan=0.5" },
        { "VOLPAN 1 0\n<VOLENV2\nACT 0\n>\n<PANENV2\nPT 0 0\n>\n", "", "Volume=1" },
        { "VOLPAN 1 0\nPANMODE 6\n", "", "Volume=1" },
        { "VOLPAN 1 0\n", "PANMODE 6\n", "Volume=1" },
        { "VOLPAN 1 0\nPANMODE 3\n", "PANMODE 6\n", "Volume=1 Pan=0.5" },
        { "VOLPAN 1 0\nPANMODE\n", "PANMODE 6\n", "Volume=1 Pan=0.5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (levelsOf (c.track, c.project), c.levels) << c.track << c.project;
}

TEST (ReaperLevels, OnlyMainSendOneGoesToTheFolder)
{
    // The value is compared as text: 01 and 1.0 do not count as 1.
    for (const auto& [line, sends] : std::vector<std::pair<std::string, bool>> {
             { "MAINSEND 1 0\n", true }, { "MAINSEND 0\n", false }, { "MAINSEND 01\n", false }, { "MAINSEND 1.0\n", false },
             { "MAINSEND\n", false }, { "", false } })
    {
        const auto tokens = tokenize ("<REAPER_PROJECT\n<TRACK\n" + line + ">\n>\n");
        ASSERT_TRUE (tokens.token);
        EXPECT_EQ (sendsToParent (tokens.token->children.front()), sends) << line;
    }
}
} // namespace
