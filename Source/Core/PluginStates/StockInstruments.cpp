/*
 * Keeps the tables of instruments that ship with each target DAW and translates between their keys
 * and "stock:" identifiers. The tables are the single source: an identifier is recognised by
 * rebuilding it from each entry, so a new entry is found without further code. Logic slot payloads
 * are separate, built from a size and a name, and their keys have to agree with the Logic table.
 */
#include "Core/PluginStates/StockInstruments.h"

#include <algorithm>
#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::size_t es2PayloadBytes = 1608;
constexpr std::size_t retroSynthPayloadBytes = 3836;

/*  A Logic instrument slot as far as it is known here:
      0     A8 01 00 00 01 00 00 00 00 00 35 12 00 00
      14    the preset name "#default.pst", zero-filled up to the instrument name
      120   the instrument's name, zero-filled
      132   "GAME", the first settings block
      184   "GAMETSPP", the second settings block
    The settings blocks' contents are not known, so the rest stays zero. */
std::vector<std::uint8_t> slotPayload (std::size_t size, std::string_view instrument)
{
    // The payload must reach at least 192 bytes, since "GAMETSPP" is copied unchecked to 184 to
    // 191. The name has 12 bytes before "GAME" at 132: "Retro Synth" takes 11 and leaves one zero
    // as its end. A longer name would be partly overwritten.
    static constexpr std::uint8_t head[] = { 0xA8, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x35, 0x12, 0x00, 0x00 };
    std::vector<std::uint8_t> payload (size, 0);
    const auto place = [&payload] (std::size_t at, std::string_view text) { std::memcpy (payload.data() + at, text.data(), text.size()); };
    std::copy (std::begin (head), std::end (head), payload.begin());
    place (sizeof head, "#default.pst");
    place (120, instrument);
    place (132, "GAME");
    place (184, "GAMETSPP");
    return payload;
}
} // namespace

const std::vector<StockInstrument>& stockInstrumentsOf (std::string_view target)
{
    static const std::vector<StockInstrument> reaper { { "reasynth", "ReaSynth", "Cockos" } };
    static const std::vector<StockInstrument> ableton { { "wavetable", "Wavetable", "Ableton" },
                                                        { "operator", "Operator", "Ableton" },
                                                        { "analog", "Analog", "Ableton" } };
    static const std::vector<StockInstrument> logic { { "es2", "ES2", "Apple" }, { "retrosynth", "Retro Synth", "Apple" } };
    // Gives an unknown target something to refer to, since the function returns a reference.
    static const std::vector<StockInstrument> none;

    if (target == "reaper")
        return reaper;
    if (target == "ableton")
        return ableton;
    if (target == "logic")
        return logic;
    return none;
}

std::string stockInstrumentId (std::string_view target, std::string_view key)
{
    return "stock:" + std::string (target) + ":" + std::string (key);
}

bool stockInstrumentKey (std::string_view pluginId, std::string_view target, std::string& keyOut)
{
    // Whole identifiers are compared, so "stock:logic:es2" is found for "logic" but not for
    // "ableton", and an unknown target simply has nothing to loop over.
    for (const auto& instrument : stockInstrumentsOf (target))
        if (stockInstrumentId (target, instrument.key) == pluginId)
        {
            keyOut = instrument.key;
            return true;
        }
    return false;
}

const std::vector<std::uint8_t>* logicStockSlotPayload (std::string_view key)
{
    // Both payloads are built on the first call, whatever the key. The pointer returned refers to
    // these statics, so the caller must not delete it.
    static const auto es2 = slotPayload (es2PayloadBytes, "ES2");
    static const auto retroSynth = slotPayload (retroSynthPayloadBytes, "Retro Synth");
    if (key == "es2")
        return &es2;
    if (key == "retrosynth")
        return &retroSynth;
    return nullptr;
}

bool logicStockSlotPayloadVerified (std::string_view)
{
    // Holds for every key, "es2" and "retrosynth" included, because slotPayload leaves the
    // settings blocks without contents.
    return false;
}
} // namespace tonvik
