/*
 * Checks the list of stock instruments for each target, the "stock:target:key" identifiers made
 * from it and read back, and the byte blocks held for two Logic instruments. Targets and keys must
 * match exactly, letter case included. A failed lookup is quiet: an empty list, false or a null
 * pointer.
 */
#include "Core/PluginStates/StockInstruments.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace tonvik;

// One text holds identifiers, names and vendors in list order, so a single comparison also catches
// a changed order or an extra row.
std::string rowsOf (std::string_view target)
{
    std::string rows;
    for (const auto& instrument : stockInstrumentsOf (target))
        rows += stockInstrumentId (target, instrument.key) + " " + instrument.name + " / " + instrument.vendor + "\n";
    return rows;
}

TEST (StockInstruments, CatalogueByTarget)
{
    EXPECT_EQ (rowsOf ("reaper") + rowsOf ("ableton") + rowsOf ("logic"),
               "stock:reaper:reasynth ReaSynth / Cockos\n"
               "stock:ableton:wavetable Wavetable / Ableton\n"
               "stock:ableton:operator Operator / Ableton\n"
               "stock:ableton:analog Analog / Ableton\n"
               "stock:logic:es2 ES2 / Apple\n"
               "stock:logic:retrosynth Retro Synth / Apple\n");
    EXPECT_TRUE (stockInstrumentsOf ("Logic").empty());
    EXPECT_TRUE (stockInstrumentsOf ("fl").empty());
    // Comparing addresses shows that repeated calls return the same list, not equal copies.
    EXPECT_EQ (&stockInstrumentsOf ("logic"), &stockInstrumentsOf ("logic")) << "made once";
}

TEST (StockInstruments, KeysFromIdentifiers)
{
    struct Case
    {
        const char* pluginId;
        const char* target;
        const char* key; // nullptr: no match
    };
    const Case cases[] = {
        { "stock:logic:es2", "logic", "es2" },
        { "stock:logic:es2", "ableton", nullptr },
        { "stock:logic:ES2", "logic", nullptr },
        { "stock:ableton:analog", "ableton", "analog" },
        { "stock:reaper:reasynth", "reaper", "reasynth" },
        { "stock:logic:es2 ", "logic", nullptr },
        { "stock:fl:es2", "fl", nullptr },
    };
    for (const auto& c : cases)
    {
        // The preset text shows that a failed match leaves the caller's key as it was.
        std::string key = "untouched";
        EXPECT_EQ (stockInstrumentKey (c.pluginId, c.target, key), c.key != nullptr) << c.pluginId << " for " << c.target;
        EXPECT_EQ (key, c.key != nullptr ? c.key : "untouched");
    }
}

TEST (StockInstruments, LogicSlotPayloadsAreUnverifiedStandIns)
{
    for (const auto& [key, size, name] : { std::tuple { "es2", 1608u, "ES2" }, std::tuple { "retrosynth", 3836u, "Retro Synth" } })
    {
        const auto* payload = logicStockSlotPayload (key);
        // These two must stop the test, since the checks below read at fixed offsets up to byte
        // 192.
        ASSERT_NE (payload, nullptr) << key;
        ASSERT_EQ (payload->size(), size) << key;
        const auto* bytes = payload->data();
        const std::uint8_t head[] = { 0xA8, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x35, 0x12, 0x00, 0x00 };
        EXPECT_EQ (std::memcmp (bytes, head, sizeof head), 0) << key;
        // Twelve characters and their zero byte make 13. The explicit length keeps that zero in
        // the expected string, where a plain literal would end before it.
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 14, 13), std::string ("#default.pst\0", 13)) << key;
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 120), name);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 132, 4), "GAME");
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes) + 184, 8), "GAMETSPP");
        EXPECT_FALSE (logicStockSlotPayloadVerified (key)) << "no writer may place these blocks";
    }
    // A wrong first letter case, the mere start of a key and an empty key all find nothing.
    for (const char* other : { "Retrosynth", "es", "" })
    {
        EXPECT_EQ (logicStockSlotPayload (other), nullptr) << other;
        EXPECT_FALSE (logicStockSlotPayloadVerified (other));
    }
}
} // namespace
