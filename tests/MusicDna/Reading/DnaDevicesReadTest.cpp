/*
 * Checks how readDnaDevices fills a caller's vector: which devices become rows, in which order,
 * and what the vector holds after a cancel, an interrupt or a refused table. The tests store
 * projects through the fixture and read them back through reader(). The cancel question is a
 * lambda, so a test can count how often it is asked and act at an exact point between two rows.
 */
#include "MusicDna/DnaLibraryFixture.h"

#include "MusicDna/Reading/DnaDevicesRead.h"

namespace tonvik::test
{
namespace
{
using DnaDevicesRead = DnaLibraryFixture;

// The plugin id is derived from the name, so "Serum" gets "id-Serum", which the row comparison
// below relies on.
ProjectDevice device (std::string name, std::string format, std::optional<std::string> role, std::string vendor = {})
{
    ProjectDevice d;
    d.trackDawId = "t1";
    d.name = std::move (name);
    d.format = std::move (format);
    d.role = std::move (role);
    d.vendor = std::move (vendor);
    d.pluginId = "id-" + d.name;
    return d;
}

TEST_F (DnaDevicesRead, OnlyInstrumentsAndEffectsByProjectAndPosition)
{
    // Starts with one stale row, so an empty result proves that the read clears the list.
    std::vector<DnaDeviceRow> rows { {} };
    EXPECT_EQ (readDnaDevices (reader(), rows, [] { return false; }), "");
    EXPECT_TRUE (rows.empty()) << "a library without devices; the list is cleared";

    auto first = dnaProject ("/m/A/A.dawproject");
    // Arp has the role noteFX and Meter has none, so only Serum and EQ Eight of these four become
    // rows.
    first.devices = { device ("Arp", "builtin", "noteFX"), device ("Serum", "vst3", "instrument", "Xfer"),
                      device ("Meter", "vst3", std::nullopt), device ("EQ Eight", "builtin", "audioFX") };
    auto second = dnaProject ("/m/B/B.als");
    second.sourceFormat = "ableton";
    second.devices = { device ("Comp", "clap", "audioFX", "Maker") };
    const auto a = store (first);
    const auto b = store (second);

    ASSERT_EQ (readDnaDevices (reader(), rows, [] { return false; }), "");
    ASSERT_EQ (rows.size(), 3u);
    // The name key is compared with itself here, so the row equality covers the other fields; the
    // next check only asks that the key is not empty.
    EXPECT_EQ (rows[0], (DnaDeviceRow { a, "instrument", "id-Serum", rows[0].nameKey, "Serum", "vst3", "Xfer", "dawproject" }));
    EXPECT_FALSE (rows[0].nameKey.empty());
    EXPECT_EQ (rows[1].name, "EQ Eight");
    EXPECT_EQ (rows[1].format, "builtin");
    EXPECT_EQ (rows[1].vendor, "");
    EXPECT_EQ (rows[2].projectId, b);
    EXPECT_EQ (rows[2].role, "audioFX");
    EXPECT_EQ (rows[2].sourceFormat, "ableton");
}

TEST_F (DnaDevicesRead, ACancelOrAFailureKeepsTheRowsReadBefore)
{
    auto project = dnaProject ("/m/A/A.dawproject");
    for (int i = 0; i < 4; ++i)
        project.devices.push_back (device ("Synth " + std::to_string (i), "vst3", "instrument"));
    store (project);

    std::vector<DnaDeviceRow> rows;
    int asked = 0;
    // The third question answers true, after two of the four rows were read.
    EXPECT_EQ (readDnaDevices (reader(), rows, [&] { return ++asked == 3; }), "") << "a cancel is no error";
    EXPECT_EQ (rows.size(), 2u) << "asked before each row";

    // An interrupt between two rows fails the next step.
    asked = 0;
    auto& db = reader();
    const auto error = readDnaDevices (db, rows, [&]
    {
        // The lambda still returns false, so it is the interrupt that ends the read, with an
        // error; the row read before it stays.
        if (++asked == 2)
            db.interrupt();
        return false;
    });
    EXPECT_TRUE (error.containsIgnoreCase ("interrupt")) << error;
    EXPECT_EQ (rows.size(), 1u);

    Refusals refusals (db);
    refusals.table = "project_devices";
    EXPECT_TRUE (readDnaDevices (db, rows, [] { return false; }).contains ("prohibited"));
    // The row left by the interrupted read is gone too, since this read fails before it delivers
    // one.
    EXPECT_TRUE (rows.empty());
}
} // namespace
} // namespace tonvik::test
