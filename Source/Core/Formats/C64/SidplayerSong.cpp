/*
 * Turns the bytes of a Sidplayer song into scheduled voices, and recognises Finale notation files
 * by their opening text. The header's lengths cut the data into slices, each slice becomes a list
 * of two-byte commands, and a reading pass expands those lists before handing them all to the
 * scheduler together. The same lists can go through two passes, first strict and then lenient, so
 * a pass must leave them unchanged. A voice keeps its slice's index in every vector, even when it
 * is left out.
 */
#include "Core/Formats/C64/SidplayerSong.h"

#include "Core/Formats/C64/SidplayerExpansion.h"
#include "Core/Formats/C64/SidplayerSchedule.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tonvik
{
namespace
{
using namespace sidplayer_detail;

std::vector<SidplayerVoice> readPass (const std::vector<CommandList>& lists, const std::vector<bool>& valid, bool lenient)
{
    const auto count = lists.size();
    std::vector<bool> included (count);
    // The valid test has to come first: a valid slice gives at least one command, while calling
    // back() on the empty list of an invalid slice would be undefined.
    for (std::size_t v = 0; v < count; ++v)
        included[v] = valid[v] && (lenient || isHalt (lists[v].back()));

    const auto scan = scanPhrases (lists, included);
    std::vector<CommandList> expanded (count);
    std::vector<bool> failed (count);
    bool tempoUnknown = false;
    for (std::size_t v = 0; v < count; ++v)
    {
        if (! included[v])
            continue;
        // A fresh copy for each voice, so that nothing expand changes in it carries over to the
        // next voice.
        auto phrases = scan.phrases;
        ExpansionFlags flags;
        if (expand (lists, v, 0, lists[v].size(), scan, phrases, expanded[v], 0, flags))
            continue;
        failed[v] = true;
        // In the lenient pass the voice stays included with whatever expand left in its list, and
        // the failed flag tells the scheduler about it.
        if (lenient)
            continue;
        expanded[v].clear();
        included[v] = false;
        // A repeat that overflowed around a timing command leaves every later note's time unknown.
        const auto& list = lists[v];
        // Searches the stored list, because the expanded one has just been cleared.
        const auto has = [&list] (auto test) { return std::any_of (list.begin(), list.end(), test); };
        if (flags.overflowed && has ([] (const Command& c) { return c.first == 0x36; })
            && has ([] (const Command& c) { return c.first == 0x06 || c.first == 0x16; }))
            tempoUnknown = true;
    }
    return schedule (expanded, included, failed, failed, lenient, tempoUnknown);
}

bool startsWith (const std::uint8_t* data, std::size_t length, std::string_view prefix)
{
    return length >= prefix.size() && std::memcmp (data, prefix.data(), prefix.size()) == 0;
}
} // namespace

std::vector<SidplayerVoice> readSidplayerVoices (const std::vector<SidplayerSlice>& slices, bool lenientRetry)
{
    std::vector<CommandList> lists (slices.size());
    std::vector<bool> valid (slices.size());
    for (std::size_t v = 0; v < slices.size(); ++v)
    {
        const auto& slice = slices[v];
        // An invalid slice keeps its place with an empty list. The even size also keeps the read
        // of data[i + 1] inside the slice.
        valid[v] = slice.data != nullptr && slice.size >= 2 && slice.size % 2 == 0;
        if (valid[v])
            for (std::size_t i = 0; i < slice.size; i += 2)
                lists[v].push_back ({ slice.data[i], slice.data[i + 1] });
    }

    auto voices = readPass (lists, valid, false);
    // A single note in any voice is enough to keep the strict result.
    const bool noNotes = std::all_of (voices.begin(), voices.end(), [] (const SidplayerVoice& voice) { return voice.notes.empty(); });
    if (noNotes && lenientRetry)
        return readPass (lists, valid, true);
    return voices;
}

SidplayerRead readSidplayer (const std::uint8_t* data, std::size_t length, bool lenientRetry)
{
    using namespace sidplayer;
    SidplayerRead read;
    if (data == nullptr || length < headerBytes)
    {
        read.error = badHeader;
        return read;
    }
    std::vector<SidplayerSlice> slices;
    std::size_t left = length - headerBytes;
    const auto* at = data + headerBytes;
    for (std::size_t v = 0; v < 3; ++v)
    {
        const std::size_t size = readLe16 (data + 2 + 2 * v);
        // With 20 bytes after the header, lengths 10, 6 and 4 fit exactly, while 10, 6 and 6 fail
        // at the third voice because only 4 bytes are left. Bytes after the third voice are
        // ignored.
        if (size == 0 || size % 2 != 0 || size > left)
        {
            read.error = badHeader;
            return read;
        }
        slices.push_back ({ at, size });
        at += size;
        left -= size;
    }
    read.voices = readSidplayerVoices (slices, lenientRetry);
    return read;
}

bool isFinaleNotationFile (const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr)
        return false;
    // The escape counts as one byte: six letters, that byte, a space and the digit make 9.
    static constexpr std::string_view finaleOne ("Finale\xAA 1", 9);
    for (const auto prefix : { finaleOne, std::string_view ("Finale(TM) 1"), std::string_view ("Finale(TM) PC 1"),
                               std::string_view ("Finale(TM) 2"), std::string_view ("Finale(R) PC 2"),
                               std::string_view ("ENIGMA BINARY FILE") })
        if (startsWith (data, length, prefix))
            return true;
    return false;
}
} // namespace tonvik
