/*
 * Checks that noteAttributes picks the six note fields out of an attribute list by exact name.
 * Each case builds a Note node, reads it and prints the fields in a fixed order as one line, with
 * "-" for an absent one.
 */
#include "Core/DawTree/NoteAttributes.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
    DawNode note (AttributeList attributes)
    {
        DawNode made;
        made.name = "Note";
        made.attributes = std::move (attributes);
        return made;
    }

    // Turns a null pointer, meaning that the attribute is absent, into a visible mark.
    std::string shown (const std::string* value) { return value != nullptr ? *value : "-"; }
} // namespace

TEST (NoteAttributes, EachFieldIsTheFirstAttributeOfExactlyItsName)
{
    struct Case
    {
        const char* what;
        AttributeList attributes;
        const char* expected; // time duration key channel vel rel
    };
    // With key given as 60 and then 61, the first wins and the line reads "0 - 60 - - -".
    const Case cases[] = {
        { "all six", { { "time", "1" }, { "duration", "2" }, { "key", "60" }, { "channel", "3" }, { "vel", "0.5" }, { "rel", "0.2" } },
          "1 2 60 3 0.5 0.2" },
        { "none", {}, "- - - - - -" },
        { "the first of a repeated name", { { "key", "60" }, { "key", "61" }, { "time", "0" } }, "0 - 60 - - -" },
        { "names that share only a first byte or a length", { { "tim", "9" }, { "keys", "9" }, { "velocity", "9" }, { "row", "9" }, { "", "9" } },
          "- - - - - -" },
    };
    for (const auto& c : cases)
    {
        // Kept in a named variable so the node outlives the pointers read from found.
        const auto node = note (c.attributes);
        const auto found = noteAttributes (node);
        EXPECT_EQ (shown (found.time) + " " + shown (found.duration) + " " + shown (found.key) + " " + shown (found.channel)
                       + " " + shown (found.vel) + " " + shown (found.rel),
                   c.expected)
            << c.what;
    }
}
} // namespace tonvik
