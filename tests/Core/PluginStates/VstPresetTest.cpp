/*
 * Checks reading and writing of VST3 preset files against byte images built by the fixture
 * Vst3File. The read tests take a valid image, change a single field and expect false with the
 * caller's preset left as it was; the write tests compare whole files and read some of them back.
 * In these images a 48-byte header comes first, the chunks follow without gaps and the list of
 * chunks closes the file. The last test covers the preset made for a chosen instrument that has no
 * stored settings.
 */
#include "Core/PluginStates/VstPreset.h"

#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// The class id holds a marker before the read, so a refused read that still wrote a new id into
// the caller's preset would show. Callers that need nothing but ok may drop the returned preset.
VstPreset readOrSentinel (const Bytes& file, bool& ok)
{
    VstPreset preset;
    preset.classId = "untouched";
    ok = readVstPreset (file.data(), file.size(), preset);
    return preset;
}

// The chunks are 9, 3 and 11 bytes long, which puts the component at 48, the controller at 57, the
// information at 60 and the list at 71.
Vst3File threeChunks()
{
    Vst3File file;
    file.component = bytesOf ("component");
    file.controller = bytesOf ("ctl");
    file.information = bytesOf ("<MetaInfo/>");
    file.chunks = 3;
    return file;
}

TEST (VstPreset, ReadsOneTwoAndThreeChunks)
{
    Vst3File smallest;
    smallest.chunks = 1;
    const auto bytes = smallest.build();
    // 48 bytes of header, 8 for the List tag and the count, and 20 for a single entry make 76, the
    // size of a file whose one chunk is empty.
    ASSERT_EQ (bytes.size(), minVstPresetBytes);
    bool ok = false;
    auto preset = readOrSentinel (bytes, ok);
    ASSERT_TRUE (ok);
    // The last field tells a missing controller from an empty one: false here, where there is no
    // Cont entry, and true further down, where the entry exists with size 0.
    EXPECT_EQ (preset, (VstPreset { smallest.classId, {}, {}, false }));

    const auto cut = Bytes (bytes.begin(), bytes.end() - 1);
    readOrSentinel (cut, ok);
    EXPECT_FALSE (ok) << "75 bytes";

    Vst3File two;
    two.classId = "0123456789abcdef0123456789ABCDEF";
    two.component = bytesOf ("comp");
    two.controller = {};
    preset = readOrSentinel (two.build(), ok);
    ASSERT_TRUE (ok);
    EXPECT_EQ (preset, (VstPreset { two.classId, bytesOf ("comp"), {}, true })) << "case kept, empty controller present";

    const auto three = threeChunks();
    preset = readOrSentinel (three.build(), ok);
    ASSERT_TRUE (ok);
    EXPECT_EQ (preset, (VstPreset { three.classId, bytesOf ("component"), bytesOf ("ctl"), true }));
}

TEST (VstPreset, RefusesBrokenFilesAndLeavesThePresetAlone)
{
    // spoil receives the built bytes and the offset of the list. From that offset the count lies
    // at 4 and the 20-byte entries begin at 8, each with its tag at 0, its chunk offset at 4 and
    // its chunk size at 12.
    struct Case
    {
        const char* what;
        Vst3File file;
        std::function<void (Bytes&, std::size_t list)> spoil;
    };
    // The component fills bytes 48 to 51 and the controller 52 and 53, so the list starts at 54.
    // The version with one chunk has its list at 52.
    Vst3File two;
    two.component = bytesOf ("abcd");
    two.controller = bytesOf ("xy");
    Vst3File one = two;
    one.chunks = 1;
    one.controller.clear();
    const auto three = threeChunks();

    // Many values lie just beside a limit. A list with one entry needs 28 bytes, so one that
    // starts 27 before the end is refused. With the list at 54, a controller at 52 of size 3 would
    // end at 55 and one of size 1 at 53; both fail, because the last chunk must end exactly where
    // the list begins. In the three-chunk file the information has to start at 60 and be 11 bytes
    // long, so an offset of 48 or a size of 10 fails.
    const Case cases[] = {
        { "other magic", two, [] (Bytes& b, std::size_t) { pokeText (b, 0, "VST2"); } },
        { "version 2", two, [] (Bytes& b, std::size_t) { pokeLe (b, 4, 2, 4); } },
        { "class id with g", two, [] (Bytes& b, std::size_t) { pokeText (b, 8, "g"); } },
        { "class id with a blank", two, [] (Bytes& b, std::size_t) { pokeText (b, 39, " "); } },
        { "list before the chunks", two, [] (Bytes& b, std::size_t) { pokeLe (b, 40, 47, 8); } },
        { "list past the end", two, [] (Bytes& b, std::size_t) { pokeLe (b, 40, b.size() + 1, 8); } },
        { "list too near the end", two, [] (Bytes& b, std::size_t) { pokeLe (b, 40, b.size() - 27, 8); } },
        { "no List tag", two, [] (Bytes& b, std::size_t list) { pokeText (b, list, "Lisx"); } },
        { "no entries", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 4, 0, 4); } },
        { "four entries", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 4, 4, 4); } },
        { "a byte after the list", two, [] (Bytes& b, std::size_t) { b.push_back (0); } },
        { "first entry not Comp", two, [] (Bytes& b, std::size_t list) { pokeText (b, list + 8, "Cont"); } },
        { "component not at 48", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 12, 49, 8); } },
        { "component past the list", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 20, 100, 8); } },
        { "one chunk short of the list", one, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 20, 3, 8); } },
        { "second entry not Cont", two, [] (Bytes& b, std::size_t list) { pokeText (b, list + 28, "Info"); } },
        { "controller with a gap", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 32, 53, 8); } },
        { "controller past the list", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 40, 3, 8); } },
        { "controller short of the list", two, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 40, 1, 8); } },
        { "third entry not Info", three, [] (Bytes& b, std::size_t list) { pokeText (b, list + 48, "Comp"); } },
        { "information not after the controller", three, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 52, 48, 8); } },
        { "information short of the list", three, [] (Bytes& b, std::size_t list) { pokeLe (b, list + 60, 10, 8); } },
    };
    for (const auto& c : cases)
    {
        auto bytes = c.file.build();
        c.spoil (bytes, c.file.listOffset());
        bool ok = true;
        const auto preset = readOrSentinel (bytes, ok);
        EXPECT_FALSE (ok) << c.what;
        EXPECT_EQ (preset.classId, "untouched") << c.what;
    }

    // With three chunks the controller needs no end check of its own: the information follows it.
    auto shorterController = three;
    shorterController.controller = bytesOf ("c");
    shorterController.information = bytesOf ("info!");
    bool ok = false;
    EXPECT_EQ (readOrSentinel (shorterController.build(), ok).controller, bytesOf ("c"));
    EXPECT_TRUE (ok);

    VstPreset unused;
    // A length of 100 is above the 76-byte minimum, so the size alone cannot explain this refusal:
    // the null pointer has to be caught.
    EXPECT_FALSE (readVstPreset (nullptr, 100, unused));
}

TEST (VstPreset, WritesTheLayoutAndReadsItBack)
{
    const VstPreset withEmptyController { "0123456789abcdef0123456789abcdef", bytesOf ("state"), {}, true };
    // The buffer starts out filled, so the comparison below also proves that the writer replaces
    // its contents instead of appending to them.
    Bytes out = bytesOf ("old contents");
    ASSERT_TRUE (writeVstPreset (withEmptyController, out));
    Vst3File expected;
    expected.classId = withEmptyController.classId;
    expected.component = bytesOf ("state");
    EXPECT_EQ (out, expected.build()) << "two entries, the Cont one of size 0, lower-case id unchanged";
    VstPreset back;
    ASSERT_TRUE (readVstPreset (out.data(), out.size(), back));
    EXPECT_EQ (back, withEmptyController);

    const VstPreset componentOnly { "0123456789ABCDEF0123456789ABCDEF", bytesOf ("abc"), {}, false };
    ASSERT_TRUE (writeVstPreset (componentOnly, out));
    expected.classId = componentOnly.classId;
    expected.component = bytesOf ("abc");
    expected.chunks = 1;
    EXPECT_EQ (out, expected.build());

    // The information chunk is dropped: the preset written again has two entries.
    const auto three = threeChunks();
    VstPreset read;
    const auto threeBytes = three.build();
    ASSERT_TRUE (readVstPreset (threeBytes.data(), threeBytes.size(), read));
    ASSERT_TRUE (writeVstPreset (read, out));
    auto two = three;
    two.chunks = 2;
    EXPECT_EQ (out, two.build());
}

TEST (VstPreset, WriterRefusesWhatNoReaderAccepts)
{
    // In turn: a last character that is no hex digit, a blank in the middle, 31 characters instead
    // of 32, and controller bytes in a preset that says it has no controller.
    const VstPreset refused[] = {
        { "0123456789ABCDEF0123456789ABCDEg", {}, {}, true },
        { "0123456789ABCDEF 123456789ABCDEF", {}, {}, true },
        { "0123456789ABCDEF0123456789ABCDE", {}, {}, true },
        { "0123456789ABCDEF0123456789ABCDEF", {}, bytesOf ("x"), false },
    };
    for (const auto& preset : refused)
    {
        Bytes out = bytesOf ("kept");
        EXPECT_FALSE (writeVstPreset (preset, out)) << preset.classId;
        EXPECT_EQ (out, bytesOf ("kept"));
    }
}

TEST (VstPreset, ChosenInstrumentWithoutSettingsGetsAnEmptyPreset)
{
    ExportPluginState chosen;
    chosen.chosen = true;
    chosen.format = "vst3";
    chosen.role = "instrument";
    chosen.pluginId = "vst3:0123456789abcdef0123456789ABCDEF";

    // Every field starts with a value that differs from the expected one, so the comparison shows
    // that nothing of the old preset survives.
    VstPreset preset { "old", bytesOf ("c"), bytesOf ("k"), false };
    ASSERT_TRUE (chosenInstrumentPreset (chosen, preset));
    EXPECT_EQ (preset, (VstPreset { "0123456789abcdef0123456789ABCDEF", {}, {}, true }));

    // Each entry breaks one condition alone. The prefix takes five characters, so index 10 is the
    // sixth digit of the class id, and the appended 0 makes the id 33 digits long.
    const std::function<void (ExportPluginState&)> spoilers[] = {
        [] (ExportPluginState& s) { s.chosen = false; },
        [] (ExportPluginState& s) { s.format = "vst2"; },
        [] (ExportPluginState& s) { s.role = "audioFX"; },
        [] (ExportPluginState& s) { s.stateBytes = bytesOf ("settings"); },
        [] (ExportPluginState& s) { s.pluginId += "0"; },
        [] (ExportPluginState& s) { s.pluginId = "vst2:0123456789abcdef0123456789ABCDEF"; },
        [] (ExportPluginState& s) { s.pluginId[10] = 'x'; },
    };
    for (std::size_t i = 0; i < std::size (spoilers); ++i)
    {
        // A new copy for each round keeps one broken condition from hiding the next.
        auto state = chosen;
        spoilers[i] (state);
        VstPreset untouched { "old", {}, {}, false };
        EXPECT_FALSE (chosenInstrumentPreset (state, untouched)) << i;
        EXPECT_EQ (untouched.classId, "old") << i;
    }
}
} // namespace
