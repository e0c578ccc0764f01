/*
 * Checks how readPlist turns the bytes of a property list into a map of its top-level values, an
 * error or a note. The binary lists are built in memory with PlistBuilder, and two small helpers
 * hand text or built bytes to the reader. An error means that the bytes were refused; a note means
 * that they were recognised but left unread, with no values.
 */
#include "Core/Formats/Logic/LogicPlist.h"

#include "Core/PlistFixtures.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::test::PlistBuilder;

tonvik::logic::PlistRead readText (const std::string& text)
{
    return tonvik::logic::readPlist (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

tonvik::logic::PlistRead readBytes (const PlistBuilder::Bytes& bytes)
{
    return tonvik::logic::readPlist (bytes.data(), bytes.size());
}

TEST (LogicPlist, TopLevelValuesWithTheirTextsAndIntegers)
{
    PlistBuilder plist;
    // The -3 goes in as its unsigned 64-bit pattern and has to come back signed, both as text and
    // as integer.
    const auto root = plist.dictionary ({
        { plist.ascii ("LastSavedFrom"), plist.ascii ("Logic Pro X 10.7.4") },
        { plist.ascii ("ActiveVariant"), plist.integer (12, 0) },
        { plist.ascii ("Negative"), plist.integer (static_cast<std::uint64_t> (-3), 3) },
        { plist.ascii ("Rate"), plist.real (44100.5) },
        { plist.ascii ("Locked"), plist.boolean (false) },
        { plist.ascii ("Tracks"), plist.array ({}) },
        { plist.ascii ("ActiveVariant"), plist.integer (99, 0) },
    });
    const auto read = readBytes (plist.build (root));
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.note, "");

    using Value = tonvik::logic::PlistValue;
    const std::map<std::string, Value> expected {
        { "LastSavedFrom", { "Logic Pro X 10.7.4", 0, false } },
        { "ActiveVariant", { "12", 12, true } }, // the first of a repeated key stays
        { "Negative", { "-3", -3, true } },
        { "Rate", { "44100.5", 0, false } },
        { "Locked", { "false", 0, false } },
        { "Tracks", { "", 0, false } },
    };
    EXPECT_EQ (read.values, expected);
}

TEST (LogicPlist, XmlListsAreLeftUnreadOtherBytesFail)
{
    // The second text starts with a byte order mark, a line break and a space, so XML has to be
    // recognised past them.
    for (const std::string& xml : { std::string ("<?xml version=\"1.0\"?><plist/>"), std::string ("\xEF\xBB\xBF\n <plist/>") })
    {
        const auto read = readText (xml);
        EXPECT_EQ (read.error, "");
        EXPECT_EQ (read.note, "XML-Plist nicht gelesen");
        EXPECT_TRUE (read.values.empty());
    }

    EXPECT_EQ (readText ("not a property list at all, not even close").error, "property list not readable");
    EXPECT_EQ (readText ("").error, "property list not readable");

    PlistBuilder damaged;
    const auto root = damaged.dictionary ({});
    // Byte 3 lies within the eight bytes of magic and version that open a binary list, where no
    // offset table can be.
    damaged.tableOffset = 3;
    EXPECT_EQ (readBytes (damaged.build (root)).error, "property list: invalid offset table");

    PlistBuilder notDictionary;
    const auto list = notDictionary.array ({});
    EXPECT_EQ (readBytes (notDictionary.build (list)).error, "property list: root is not a dictionary");
}
} // namespace
