#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** An instrument that comes with a target DAW. */
struct StockInstrument
{
    /** Short lower-case key, part of the "stock:" plugin identifier. */
    std::string key;
    std::string name;
    std::string vendor;
};

/** The stock instruments of a target ("reaper", "ableton", "logic"; compared exactly), empty
    for any other. Made once, on first use; the lists live as long as the program. */
const std::vector<StockInstrument>& stockInstrumentsOf (std::string_view target);

/** "stock:" target ":" key. */
std::string stockInstrumentId (std::string_view target, std::string_view key);

/** The key of the target's stock instrument whose identifier is exactly `pluginId`; false,
    leaving `keyOut` untouched, when there is none. */
bool stockInstrumentKey (std::string_view pluginId, std::string_view target, std::string& keyOut);

/** The data of a Logic instrument slot holding the stock instrument "es2" (1608 bytes) or
    "retrosynth" (3836 bytes) with its default sound; nullptr for any other key. */
const std::vector<std::uint8_t>* logicStockSlotPayload (std::string_view key);

/** Whether the payload of this key is Logic's own data, safe to place in a project. The blocks
    built in hold only the known head and zeros: placing one would write a project that claims
    an instrument it does not hold, so a writer takes its fallback unless this is true. */
bool logicStockSlotPayloadVerified (std::string_view key);
} // namespace tonvik
