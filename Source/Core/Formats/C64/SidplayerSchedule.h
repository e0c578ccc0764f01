#pragma once

#include "Core/Formats/C64/SidplayerVoice.h"

namespace tonvik::sidplayer_detail
{
struct RawNote
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint8_t key = 0;
};

struct RawTempo
{
    std::uint64_t jiffy = 0;
    std::uint64_t voice = 0;
    std::uint8_t value = 0;
    double bpm = 0.0;
};

struct RawMarker
{
    std::uint64_t jiffy = 0;
    std::uint16_t number = 0;
};

/** The whole-note length of triplets for a tempo byte. */
std::uint8_t tripletWholeFor (std::uint8_t tempoByte);

/** Beats from the start to jiffy `t` through tempo records sorted by jiffy: 144 jiffies make
    a whole note until the first record. */
template <typename Records, typename ValueOf>
double beatAt (const Records& records, std::uint64_t t, ValueOf valueOf)
{
    double beats = 0.0;
    double whole = 144.0;
    std::uint64_t previous = 0;
    for (const auto& record : records)
    {
        const std::uint64_t jiffy = record.first;
        if (jiffy > t)
            break;
        beats += static_cast<double> (jiffy - previous) * 4.0 / whole;
        const auto value = valueOf (record.second);
        whole = value == 0 ? 256.0 : static_cast<double> (value);
        previous = jiffy;
    }
    return beats + static_cast<double> (t - previous) * 4.0 / whole;
}

/** Plays the expanded voices of one reading pass on one shared clock. A tempo command in any
    voice sets the note lengths of all voices from then on; a voice that goes wrong stops on
    its own, and in the lenient pass may cut the whole song where its failure could have
    changed the shared timing. */
std::vector<SidplayerVoice> schedule (const std::vector<CommandList>& expanded, const std::vector<bool>& included,
                                      const std::vector<bool>& failed, const std::vector<bool>& expansionFailed, bool lenient,
                                      bool tempoUnknown);
} // namespace tonvik::sidplayer_detail
