#include "Core/Formats/ProTools/ProToolsFields.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tonvik::protools
{
namespace
{
/** Both lists open with their name ("Tempo", "Meter"), a u16, a u32 byte count and at +11 the
    u32 number of records. Tempo records are 61 bytes from +19: +22 in the first the sample frame
    of its tick (u64: where bar 1 lies, after the session's first frame when the song start was
    moved), +30 the tick (u64, from zeroTicks), +40 the beats per minute (a double). Meter
    records are 36 bytes from +15: +0 the tick (u64, from zeroTicks or 0 for the first), +12
    numerator and +16 denominator (u32 each). */
constexpr std::size_t countAt = 11;
constexpr std::size_t tempoFirst = 19, tempoSize = 61, tempoFrameAt = 22, tempoTickAt = 30, tempoBpmAt = 40;
// A day at the highest rate: a song start past it is no real session's.
constexpr std::uint64_t latestSongStart = 86400ULL * 768000ULL;
constexpr std::size_t meterFirst = 15, meterSize = 36, numeratorAt = 12, denominatorAt = 16;
constexpr double highestBpm = 999.0;

const Block* firstList (const Session& session, std::uint16_t type, const char* name)
{
    auto found = session.childrenOf (nullptr, type);
    if (found.empty() && type == content::tempo)
        for (const auto* lane : session.childrenOf (nullptr, content::tempoLane))
            for (const auto* nested : session.childrenOf (lane, type))
                found.push_back (nested);
    for (const auto* block : found)
        if (session.holds (*block, block->begin, 5) && std::memcmp (session.bytes.data() + block->begin, name, 5) == 0)
            return block;
    return nullptr;
}

/** The records of a list, or absent when its count does not fit the block. */
std::optional<std::vector<std::size_t>> records (const Session& session, const Block& list, std::size_t first, std::size_t size)
{
    if (! session.holds (list, list.begin + countAt, 4))
        return std::nullopt;
    const auto count = static_cast<std::size_t> (session.u32 (list.begin + countAt));
    if (count > (list.end - list.begin) / size || ! session.holds (list, list.begin + first, count * size))
        return std::nullopt;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < count; ++i)
        offsets.push_back (list.begin + first + i * size);
    return offsets;
}

std::optional<std::uint64_t> tickAt (const Session& session, std::size_t at)
{
    // Eight bytes: a tick far into the session needs more than five.
    const auto raw = session.u64 (at);
    if (raw == 0)
        return 0;
    if (raw < zeroTicks)
        return std::nullopt;
    return raw - zeroTicks;
}

bool ascendingFromZero (std::uint64_t tick, std::size_t index, std::uint64_t previous)
{
    return index == 0 ? tick == 0 : tick > previous;
}

/** The key list holds one 11-byte entry block per signature: +0 the tick (8 bytes, from
    zeroTicks), +8 major (1) or minor (0), +9 sharps (1) or flats (0), +10 the number of signs. */
constexpr std::size_t keyEntrySize = 11, majorAt = 8, sharpsAt = 9, signsAt = 10;
constexpr std::uint32_t mostSigns = 7;

const Block* keyList (const Session& session)
{
    if (const auto lists = session.childrenOf (nullptr, content::keyList); ! lists.empty())
        return lists.front();
    for (const auto* lane : session.childrenOf (nullptr, content::keyLane))
        if (const auto nested = session.childrenOf (lane, content::keyList); ! nested.empty())
            return nested.front();
    return nullptr;
}

void readKeys (const Session& session, ProToolsDocument& document)
{
    const auto* list = keyList (session);
    if (list == nullptr)
        return;
    std::vector<ProToolsKey> keys;
    for (const auto* entry : session.childrenOf (list, content::key))
    {
        const auto at = entry->begin;
        if (! session.holds (*entry, at, keyEntrySize))
        {
            document.leftOut.keysUnreadable = true;
            return;
        }
        const auto raw = session.u64 (at);
        const auto major = session.bytes[at + majorAt], sharps = session.bytes[at + sharpsAt];
        const std::uint32_t signs = session.bytes[at + signsAt];
        const auto tick = raw >= zeroTicks ? std::optional (raw - zeroTicks) : std::nullopt;
        if (! tick || major > 1 || sharps > 1 || signs > mostSigns
            || ! ascendingFromZero (*tick, keys.size(), keys.empty() ? 0 : keys.back().tick))
        {
            document.leftOut.keysUnreadable = true;
            return;
        }
        keys.push_back ({ *tick, major == 1, sharps == 1, signs });
    }
    document.keys = std::move (keys);
}
} // namespace

void readConductor (const Session& session, ProToolsDocument& document)
{
    if (const auto* list = firstList (session, content::tempo, "Tempo"))
    {
        const auto found = records (session, *list, tempoFirst, tempoSize);
        std::vector<ProToolsTempo> tempo;
        bool readable = found.has_value();
        for (std::size_t i = 0; readable && i < found->size(); ++i)
        {
            const auto at = (*found)[i];
            const auto tick = tickAt (session, at + tempoTickAt);
            const auto bpm = std::bit_cast<double> (session.u64 (at + tempoBpmAt));
            readable = tick && std::isfinite (bpm) && bpm > 0 && bpm <= highestBpm
                    && ascendingFromZero (*tick, i, tempo.empty() ? 0 : tempo.back().tick);
            if (readable)
                tempo.push_back ({ *tick, bpm });
        }
        if (readable)
        {
            if (! tempo.empty())
                if (const auto frame = session.u64 ((*found)[0] + tempoFrameAt); frame <= latestSongStart)
                    document.songStartFrame = frame;
            document.tempo = std::move (tempo);
        }
        else
            document.leftOut.tempoUnreadable = true;
    }

    if (const auto* list = firstList (session, content::meter, "Meter"))
    {
        const auto found = records (session, *list, meterFirst, meterSize);
        std::vector<ProToolsMeter> meter;
        bool readable = found.has_value();
        for (std::size_t i = 0; readable && i < found->size(); ++i)
        {
            const auto at = (*found)[i];
            const auto tick = tickAt (session, at);
            const auto numerator = session.u32 (at + numeratorAt), denominator = session.u32 (at + denominatorAt);
            readable = tick && numerator >= 1 && numerator <= 64 && std::has_single_bit (denominator) && denominator <= 64
                    && ascendingFromZero (*tick, i, meter.empty() ? 0 : meter.back().tick);
            if (readable)
                meter.push_back ({ *tick, numerator, denominator });
        }
        if (readable)
            document.meter = std::move (meter);
        else
            document.leftOut.meterUnreadable = true;
    }

    readKeys (session, document);
}
} // namespace tonvik::protools
