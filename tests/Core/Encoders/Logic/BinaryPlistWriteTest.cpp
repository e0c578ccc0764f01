/*
 * Writes property lists in Apple's binary format and reads them back with the project's own
 * reader, so that writer and reader must agree on each kind of object. Small helpers build the
 * objects, readBack turns bytes into an object tree and expectSame compares two trees. The wide
 * case also looks at the trailer bytes, since a round trip alone would not show which widths were
 * chosen. The Logic metadata tests use the same way back to check keys, kinds and values.
 */
#include "Core/Encoders/Logic/BinaryPlistWrite.h"
#include "Core/Encoders/Logic/LogicMetaData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using tonvik::PlistObject;
using Kind = PlistObject::Kind;

// Members that do not belong to the kind keep their defaults, which lets expectSame compare all of
// them for every kind.
PlistObject of (Kind kind)
{
    PlistObject object;
    object.kind = kind;
    return object;
}

PlistObject integer (std::int64_t value)
{
    auto object = of (Kind::integer);
    object.integer = value;
    return object;
}

// Strings and data both keep their content in bytes, so only the kind tells them apart.
PlistObject text (std::string value, Kind kind = Kind::string)
{
    auto object = of (kind);
    object.bytes = std::move (value);
    return object;
}

// Walks both trees together and extends the path as it goes, so a difference in the nested case is
// reported at a place such as "nested.nested.inner[3]". Entries are compared by position, so a
// dictionary must also keep its order.
void expectSame (const PlistObject& read, const PlistObject& written, const std::string& where)
{
    ASSERT_EQ (read.kind, written.kind) << where;
    EXPECT_EQ (read.boolean, written.boolean) << where;
    EXPECT_EQ (read.integer, written.integer) << where;
    EXPECT_EQ (read.real, written.real) << where;
    EXPECT_EQ (read.bytes, written.bytes) << where;
    // The sizes must match before the loops index both lists. A failed ASSERT leaves only this
    // call, so the caller goes on with the next item.
    ASSERT_EQ (read.items.size(), written.items.size()) << where;
    for (std::size_t i = 0; i < read.items.size(); ++i)
        expectSame (read.items[i], written.items[i], where + "[" + std::to_string (i) + "]");
    ASSERT_EQ (read.entries.size(), written.entries.size()) << where;
    for (std::size_t i = 0; i < read.entries.size(); ++i)
    {
        EXPECT_EQ (read.entries[i].first, written.entries[i].first) << where;
        expectSame (read.entries[i].second, written.entries[i].second, where + "." + written.entries[i].first);
    }
}

// A failed read is reported here, and an empty object stands in for the absent root, so the
// caller's comparison can still run.
PlistObject readBack (const std::vector<std::uint8_t>& bytes)
{
    const auto read = tonvik::readBinaryPlist (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.root.value_or (PlistObject());
}
} // namespace

TEST (BinaryPlistWrite, EveryKindReadsBackAsWritten)
{
    auto truth = of (Kind::boolean);
    truth.boolean = true;
    auto half = of (Kind::real);
    half.real = 0.5;
    auto negative = of (Kind::real);
    negative.real = -1234.125;
    // A count of 15 or more takes an integer object of its own, in every kind that has a count.
    auto many = of (Kind::array);
    for (int i = 0; i < 20; ++i)
        many.items.push_back (integer (i));
    auto nested = of (Kind::dictionary);
    // Puts a list with a long count and an empty one side by side, one level further down.
    nested.entries = { { "inner", many }, { "empty", of (Kind::array) } };

    // The integers sit where the width changes: 255 is the last value of one byte, 256 needs two,
    // 70000 is past 65535 and needs four, and 2^40 needs eight. The UTF-8 text is split after \xbc
    // because the "c" that follows is a hex digit and would be read as part of the escape. The
    // data has an explicit length, since its first byte is zero and would otherwise end it.
    const std::vector<std::pair<std::string, PlistObject>> cases {
        { "false", of (Kind::boolean) },
        { "true", truth },
        { "zero", integer (0) },
        { "one byte", integer (255) },
        { "two bytes", integer (256) },
        { "four bytes", integer (70000) },
        { "eight bytes", integer (std::int64_t (1) << 40) },
        // Shorter integers are read unsigned: a negative one needs all eight bytes.
        { "negative", integer (-1) },
        { "real", half },
        { "negative real", negative },
        { "ascii", text ("Audio Files/loop.wav") },
        { "long ascii", text (std::string (40, 'a')) },
        { "utf-16", text ("Br\xc3\xbc" "cke \xe5\xbd\x95\xe9\x9f\xb3") },
        { "beyond the first plane", text ("\xf0\x9f\x8e\xb8 riff") },
        { "data", text (std::string ("\0\x01\xff", 3), Kind::data) },
        { "many", many },
        { "nested", nested },
    };
    // Collects all cases in one dictionary as well, so that each object is also read from among
    // many others.
    auto all = of (Kind::dictionary);
    for (const auto& [name, object] : cases)
    {
        auto root = of (Kind::dictionary);
        root.entries = { { name, object } };
        expectSame (readBack (tonvikExport::writeBinaryPlist (root)), root, name);
        all.entries.emplace_back (name, object);
    }
    expectSame (readBack (tonvikExport::writeBinaryPlist (all)), all, "all");
}

TEST (BinaryPlistWrite, ManyObjectsTakeWiderReferencesAndOffsets)
{
    auto root = of (Kind::array);
    // Every text is different, so even a writer that stored equal strings once would need 70001
    // objects, counting the array.
    for (int i = 0; i < 70000; ++i)
        root.items.push_back (text ("item " + std::to_string (i)));
    const auto bytes = tonvikExport::writeBinaryPlist (root);
    ASSERT_GE (bytes.size(), 32u);
    // The trailer is the last 32 bytes of a binary property list. Byte 6 gives the width of an
    // offset and byte 7 that of an object reference.
    const auto* trailer = bytes.data() + bytes.size() - 32;
    EXPECT_EQ (trailer[6], 4) << "offsets past 65535 bytes";
    EXPECT_EQ (trailer[7], 4) << "references past 65535 objects";
    expectSame (readBack (bytes), root, "root");
}

// The kind is checked along with the value, because a tempo stored as an integer or a count stored
// as a real would be a different object in the file.
TEST (LogicMetaData, StatesTheFactsInTheKindsLogicWrites)
{
    tonvikExport::LogicMetaFacts facts;
    facts.tempo = 96.5;
    facts.numerator = 6;
    facts.denominator = 8;
    facts.sampleRate = 48000;
    facts.tracks = 5;
    facts.audioFiles = { "loop.wav", "hit.aif" };
    const auto root = readBack (tonvikExport::logicMetaData (facts));

    const auto* tempo = root.find ("BeatsPerMinute");
    ASSERT_NE (tempo, nullptr);
    EXPECT_EQ (tempo->kind, Kind::real);
    EXPECT_EQ (tempo->real, 96.5);
    const std::pair<const char*, std::int64_t> integers[] {
        { "SampleRate", 48000 }, { "SongSignatureNumerator", 6 }, { "SongSignatureDenominator", 8 },
        { "NumberOfTracks", 5 }, { "SignatureKey", 7 }, { "Version", 3 },
    };
    for (const auto& [key, value] : integers)
    {
        const auto* found = root.find (key);
        ASSERT_NE (found, nullptr) << key;
        EXPECT_EQ (found->kind, Kind::integer) << key;
        EXPECT_EQ (found->integer, value) << key;
    }
    // The facts above state no key, so the metadata falls back to C major with the signature
    // number 7.
    ASSERT_NE (root.find ("SongKey"), nullptr);
    EXPECT_EQ (root.find ("SongKey")->bytes, "C");
    EXPECT_EQ (root.find ("SongGenderKey")->bytes, "major");

    const auto* files = root.find ("AudioFiles");
    ASSERT_NE (files, nullptr);
    ASSERT_EQ (files->items.size(), 2u);
    EXPECT_EQ (files->items[0].bytes, "Audio Files/loop.wav");
    EXPECT_EQ (files->items[1].bytes, "Audio Files/hit.aif");
    // The facts have no member set for unused files, yet the key must be there, as an array.
    ASSERT_NE (root.find ("UnusedAudioFiles"), nullptr);
    EXPECT_EQ (root.find ("UnusedAudioFiles")->kind, Kind::array);
}

TEST (LogicMetaData, StatesTheKeyWithItsSignature)
{
    struct Case
    {
        const char* key;
        const char* songKey;
        const char* gender;
        std::int64_t signatureKey;
    };
    // As the real packages state them: C major 7, A minor 23, C minor 20.
    const Case cases[] = {
        { "", "C", "major", 7 },        { "C major", "C", "major", 7 },  { "A minor", "A", "minor", 23 },
        { "C minor", "C", "minor", 20 }, { "F# major", "F#", "major", 13 }, { "A# major", "A#", "major", 5 },
        { "B minor", "B", "minor", 25 }, { "Eb major", "C", "major", 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        tonvikExport::LogicMetaFacts facts;
        facts.key = c.key;
        const auto root = readBack (tonvikExport::logicMetaData (facts));
        // All three must be present before the lines below dereference them.
        ASSERT_TRUE (root.find ("SongKey") && root.find ("SongGenderKey") && root.find ("SignatureKey"));
        EXPECT_EQ (root.find ("SongKey")->bytes, c.songKey);
        EXPECT_EQ (root.find ("SongGenderKey")->bytes, c.gender);
        EXPECT_EQ (root.find ("SignatureKey")->integer, c.signatureKey);
    }
}
