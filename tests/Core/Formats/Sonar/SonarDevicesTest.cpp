/*
 * These tests build Sonar projects in memory with the test writer, read the bytes back with
 * readSonar and check which plugins come out as devices and where their saved states lie.
 * withStrip and plugin prepare the input, and documentOf makes the round trip. Only the class id
 * test calls the id functions directly. Devices and deviceBlobs are checked by the same index, so
 * a device without a state still has a blob entry.
 */
#include "Core/Formats/Sonar/SonarDevices.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Formats/Sonar/SonarWriter.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::sonar;
using w::Bytes;

// A failed read is recorded with the reader's error and gives an empty document. ASSERT macros
// can't be used here because they return void, so callers check sizes with ASSERT before indexing.
tonvik::SonarDocument documentOf (const w::Project& project)
{
    const auto bytes = w::write (project);
    auto read = tonvik::readSonar (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? std::move (*read.document) : tonvik::SonarDocument {};
}

// Replaces the strips of the sample project but keeps its tracks, so a strip named "Vocal" still
// finds the track of that name.
w::Project withStrip (w::Strip strip, std::string version = "26.0.3")
{
    auto project = w::vocalAndKeys();
    project.version = std::move (version);
    project.strips = { std::move (strip) };
    return project;
}

w::Plugin plugin (std::string name, Bytes state = {}, std::vector<std::uint8_t> classId = w::vst2ClassId (1, 2))
{
    return { std::move (classId), std::move (name), 0, std::move (state) };
}

TEST (SonarDevices, FormatsAndPluginIds)
{
    // Bytes beyond the given head stay zero. The head must not exceed 16 bytes, since std::copy
    // doesn't check the room.
    const auto id = [] (std::initializer_list<std::uint8_t> head)
    {
        std::array<std::uint8_t, 16> classId {};
        std::copy (head.begin(), head.end(), classId.begin());
        return classId;
    };
    // The VST2 number comes from bytes 4 to 7, read as two little-endian words with the first as
    // the high half: 01 00 and 02 00 give 1 * 65536 + 2 = 65538. The last two rows show that the
    // whole four-byte prefix must match: one differs in its first byte, the other has a zero in
    // place of 0x14.
    const struct
    {
        std::array<std::uint8_t, 16> classId;
        const char* format;
        const char* pluginId;
    } cases[] = {
        { id ({ 0x02, 0xC9, 0x1A, 0x14, 0x01, 0x00, 0x02, 0x00 }), "vst2", "vst2:65538" },
        { id ({ 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA }), "vst3", "" },
        { id ({ 'A', 'T', 'S', 'V' }), "vst3", "" },
        { id ({ 0x1F, 'T', 'S', 'V' }), "unknown", "" },
        { id ({ 0x02, 0xC9, 0x1A }), "unknown", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tonvik::sonar::pluginFormat (c.classId), c.format);
        EXPECT_EQ (tonvik::sonar::pluginId (c.classId), c.pluginId);
    }
}

TEST (SonarDevices, StripPluginsByNameAndSection)
{
    // "GroovePlayer" and "EQ Proxy" are left out, and slots count only the plugins kept. "Proxy"
    // is fourth in the strip but gets slot 1.
    auto strip = w::Strip { "Vocal", 7, { plugin ("Comp"), plugin ("GroovePlayer"), plugin ("EQ Proxy"), plugin ("Proxy") }, {}, {} };
    auto d = documentOf (withStrip (strip));
    ASSERT_EQ (d.devices.size(), 2u);
    EXPECT_EQ (d.devices[0].name, "Comp");
    EXPECT_EQ (d.devices[1].name, "Proxy") << "only \" Proxy\" with the blank is left out";
    EXPECT_EQ (d.devices[1].slot, 1);
    EXPECT_EQ (d.devices[1].trackDawId, "sonar_track_1");
    EXPECT_FALSE (d.devices[0].enabled) << "before version 32 the bypass word is not trusted";
    EXPECT_EQ (d.deviceBlobs.size(), d.devices.size());

    // With a second track called "Vocal" the name no longer picks one track. The device is kept
    // with its channel name and loses only the track id.
    auto shared = withStrip (strip);
    shared.tracks.push_back ({ "Vocal", {} });
    const auto unmatched = documentOf (shared);
    EXPECT_FALSE (unmatched.devices[0].trackDawId);
    EXPECT_EQ (unmatched.devices[0].channel, "Vocal") << "two tracks of the strip's name";

    // From the second section only "Track Eq" is taken, and it has no format or state. Its enabled
    // value follows the strip's lead word, while "Comp" follows its own bypass word.
    auto second = w::Strip { "Vocal", 7, { plugin ("Comp") }, { plugin ("Track Eq"), plugin ("Other") }, 0 };
    second.plugins[0].bypass = 1;
    const auto v32 = documentOf (withStrip (second, "32.0"));
    ASSERT_EQ (v32.devices.size(), 2u);
    EXPECT_EQ (v32.devices[0].enabled, false);
    EXPECT_EQ (v32.devices[1].name, "Track Eq");
    EXPECT_EQ (v32.devices[1].format, "unknown");
    EXPECT_EQ (v32.devices[1].enabled, true);
    EXPECT_EQ (v32.deviceBlobs[1].stateSize, 0u);
    EXPECT_EQ (documentOf (withStrip (second)).devices.size(), 1u) << "the second section belongs to version 32";

    // "Comp" was already off through its own bypass, so the effect of lead going from 0 to 1 shows
    // in devices[1].
    second.lead = 1;
    const auto bypassed = documentOf (withStrip (second, "32.0"));
    EXPECT_EQ (bypassed.devices[0].enabled, false);
    EXPECT_EQ (bypassed.devices[1].enabled, false);
}

TEST (SonarDevices, WhereSavedStatesLie)
{
    // at(0) throws when no device was read, which fails the test instead of reading past the end.
    const auto blobOf = [] (const w::Plugin& p) { return documentOf (withStrip ({ "Vocal", 7, { p }, {}, {} })).deviceBlobs.at (0); };

    const auto floats = blobOf (plugin ("Synth", w::programList (2, { 0.0f, 0.5f, 1.0f })));
    EXPECT_EQ (floats.floatCount, 3u);
    EXPECT_NE (floats.floatsOffset, 0u);
    // One value outside 0 to 1 rejects the whole list: the count is 0, not the 2 values that would
    // pass.
    for (const auto bad : { 1.5f, -0.25f })
        EXPECT_EQ (blobOf (plugin ("Synth", w::programList (2, { 0.0f, bad, 1.0f }))).floatCount, 0u) << bad;

    // Four bytes of 0x5A make a huge float, far above 1, so this filler can't pass for a list of
    // parameter values.
    Bytes opaque (40, 0x5A);
    const auto chunk = blobOf (plugin ("Synth", w::stateAround (opaque, false)));
    EXPECT_TRUE (chunk.stateIsChunk);
    EXPECT_EQ (chunk.stateSize, 40u);

    // The state is 4 bytes holding 2, two floats and zeros up to 24 bytes. The floats therefore
    // start 4 bytes in, and the zero padding isn't counted although 0 is a valid value: floatCount
    // is 2, not (24 - 4) / 4 = 5.
    Bytes values;
    w::put (values, 2, 4);
    w::putFloat (values, 0.25f);
    w::putFloat (values, 0.75f);
    values.resize (24, 0);
    const auto inside = blobOf (plugin ("Synth", w::stateAround (values, true)));
    EXPECT_FALSE (inside.stateIsChunk);
    EXPECT_EQ (inside.stateSize, 24u);
    EXPECT_EQ (inside.floatCount, 2u);
    EXPECT_EQ (inside.floatsOffset, inside.stateOffset + 4);

    // The last eight bytes are 7, so the check of classId[8] proves that the blob carries the id
    // beyond its fixed prefix.
    std::vector<std::uint8_t> vst3 { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA };
    vst3.resize (16, 7);
    const auto component = blobOf (plugin ("Reverb", w::stateAround (opaque, true), vst3));
    EXPECT_EQ (component.stateSize, 40u);
    EXPECT_EQ (component.classId[8], 7);
    EXPECT_EQ (blobOf (plugin ("Reverb", Bytes (59, 0), vst3)).stateSize, 0u) << "too short for a state";
}

TEST (SonarDevices, InstrumentRecords)
{
    const Bytes mark { 0xAB, 0xED, 0x42, 0xBE, 0x55, 0xA4, 0x0A, 0x4F, 0xAF, 0x85, 0xAF, 0x27, 0x68, 0x59, 0x0C, 0xAA };
    // Lays out one instrument record: 8 zero bytes, the class id, name and path as length-prefixed
    // texts, 16 zero bytes, then the mark that closes it.
    const auto record = [&] (const std::string& name)
    {
        Bytes out (8, 0);
        auto id = w::vst2ClassId (0x4142, 3);
        w::append (out, Bytes (id.begin(), id.end()));
        w::append (out, w::lengthText (name));
        w::append (out, w::lengthText ("C:\\Synth.dll"));
        out.resize (out.size() + 16, 0);
        w::append (out, mark);
        return out;
    };
    // The sample project brings one strip plugin of its own as devices[0], so the instruments
    // start at index 1. "GroovePlayer" is skipped here too, and instrument slots count separately:
    // "Bass" is devices[2] with slot 1. Instruments get no track.
    auto project = w::vocalAndKeys();
    project.extraBody = record ("Piano");
    w::append (project.extraBody, record ("GroovePlayer"));
    w::append (project.extraBody, record ("Bass"));
    const auto d = documentOf (project);
    ASSERT_EQ (d.devices.size(), 3u);
    EXPECT_EQ (d.devices[1].name, "Piano");
    EXPECT_EQ (d.devices[1].role, "instrument");
    EXPECT_EQ (d.devices[1].pluginId, "vst2:" + std::to_string (0x4142 * 65536 + 3));
    EXPECT_EQ (d.devices[2].name, "Bass");
    EXPECT_EQ (d.devices[2].slot, 1);
    EXPECT_FALSE (d.devices[2].trackDawId);
    EXPECT_EQ (d.deviceBlobs[2].classId[0], 0x02);
}
} // namespace
