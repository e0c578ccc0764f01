/*
 * Builds songs with one rack device and checks which saved plugin state is read for it, or which
 * reason is given when there is none to use. The type text names the plugin, the song's plugin
 * entry gives its kind, and the BODY chunks inside PTCH forms hold the saved file. A state counts
 * only when the identifier inside that file matches the one in the type text.
 */
#include "Core/Formats/Reason/ReasonPluginStates.h"

#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "Support/ReasonExampleSong.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace tonvik;
using namespace tonvik::test;
using namespace tonvik::test::reason;

const std::string classId = "0123456789ABCDEF0123456789ABCDEF";
const std::string vst3Type = "vst3." + classId + ".Verb";
// The length 4 is given because the identifier contains zero bytes, at which a plain C string
// would end. Read with the highest byte first, 0, 0, 1, 0 is 256, the number used for the matching
// program below.
const std::string vst2Type = std::string ("vst.") + std::string ("\0\0\1\0", 4) + ".Synth";

Bytes body (std::uint8_t marker, const Bytes& file)
{
    // A five-byte head, the marker and four zeros, comes before the saved file. Only bodies with
    // the marker 0xBC are taken.
    Bytes out { marker, 0, 0, 0, 0 };
    appendBytes (out, file);
    return out;
}

Bytes patch (const std::vector<Bytes>& bodies)
{
    std::vector<Bytes> children;
    for (const auto& b : bodies)
        children.push_back (chunk ("BODY", b));
    return form ("PTCH", children);
}

/** A song whose one track (with a clip, so that it is kept) plays device 10 of this type, listed with this kind, holding `more`. */
Bytes songWith (std::uint8_t kind, const std::string& type, const std::vector<Bytes>& more)
{
    // The track plays device 10 and is the first in the song, which gives the key "reason_track_0"
    // expected below.
    const auto track = form ("TRFM", { chunk ("TRDC", trackDevice (10)), lane (0x59, { noteClipChunk (clipHead (0, 61440, "A", false, 30720), { { 0, 7680, 60, 127 } }) }) });
    return simpleSong (join ({ bodyHead ("RS1300"), chunk ("SNGI", songInfo (120000, 4, 4)), chunk ("45Pr", pluginEntry (kind, type, "", "Maker")),
                               form ("RACK", { device (10, "Lead", type, more) }), form ("TTCT", { track }) }));
}

std::vector<ExportPluginState> statesOf (const Bytes& song)
{
    return readReasonPluginStates (song.data(), song.size());
}

TEST (ReasonPluginStates, RackPluginsByTheirSavedBody)
{
    Vst3File preset;
    preset.classId = classId;
    preset.component = bytesOf ("component");
    const auto vst3 = preset.build();
    const auto program = vst2ParameterProgram (256, 3);
    struct Case
    {
        const char* name;
        std::uint8_t kind;
        std::string type;
        std::vector<Bytes> more;
        std::string reason;
        std::string stateKind;
    };
    // An empty reason goes with a state that was found, and an empty state kind with one that was
    // not. In the third case a body of only five bytes has no file after its head and the next has
    // the marker 0xBB, so the search goes on to the second PTCH. A built-in device is refused even
    // though its body holds a valid preset.
    const std::vector<Case> cases {
        { "VST3", 2, vst3Type, { patch ({ body (0xBC, vst3) }) }, "", "vstpreset" },
        { "VST2 program", 1, vst2Type, { patch ({ body (0xBC, program) }) }, "", "fxp" },
        { "later PTCH after short and unmarked BODYs", 2, vst3Type,
          { patch ({ Bytes { 0xBC, 1, 2, 3, 4 }, body (0xBB, vst3) }), patch ({ body (0xBC, vst3) }) }, "", "vstpreset" },
        { "no saved body", 2, vst3Type, { patch ({ Bytes { 0xBC, 1, 2, 3, 4 } }) }, std::string (settingsMissingReason), "" },
        { "VST3 preset of another class", 2, "vst3.FEDCBA9876543210FEDCBA9876543210.Verb", { patch ({ body (0xBC, vst3) }) },
          std::string (settingsMismatchReason), "" },
        { "VST2 program of another plugin", 1, vst2Type, { patch ({ body (0xBC, vst2ParameterProgram (257, 3)) }) },
          std::string (settingsMismatchReason), "" },
        { "built-in", 0, "Subtractor", { patch ({ body (0xBC, vst3) }) }, std::string (formatNotSupportedReason), "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto states = statesOf (songWith (c.kind, c.type, c.more));
        ASSERT_EQ (states.size(), 1u);
        EXPECT_EQ (states[0].trackKey, "reason_track_0");
        EXPECT_EQ (states[0].reason, c.reason);
        EXPECT_EQ (states[0].stateKind, c.stateKind);
    }
}

TEST (ReasonPluginStates, DevicesOffTrackAndUnreadableSongs)
{
    const auto states = statesOf (exampleSong());
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].reason, formatNotSupportedReason);
    EXPECT_EQ (states[1].reason, notOnSingleTrackReason);

    // The eight bytes are written over the body at offset 120, so it must be at least 128 bytes
    // long. Such a song yields an empty list, not devices with a reason.
    auto encrypted = exampleBody();
    const std::uint8_t mark[] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };
    std::memcpy (encrypted.data() + 120, mark, 8);
    EXPECT_TRUE (statesOf (simpleSong (encrypted, { { "PROGRAMVERSION", "11.3.3" } })).empty());
    // No data at all is accepted as input and gives an empty list too.
    EXPECT_TRUE (readReasonPluginStates (nullptr, 0).empty());
}
} // namespace
