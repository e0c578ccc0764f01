#pragma once

// GoatTracker song files built in code from the format's layout.

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::test
{
using Bytes = std::vector<std::uint8_t>;

/** One stored order list: the entries, the end mark and the restart position. */
inline Bytes orderList (Bytes entries, std::uint8_t restart)
{
    entries.push_back (0xFF);
    entries.push_back (restart);
    return entries;
}

struct GtRow
{
    std::uint8_t note = 0xBD;
    std::uint8_t command = 0;
    std::uint8_t data = 0;
};

struct GtSong
{
    std::string identifier = "GTS5";
    std::string name = "Tune";
    /** Per subtune, one order list (orderList) per voice. */
    std::vector<std::vector<Bytes>> subtunes;
    std::vector<std::vector<GtRow>> patterns;
    std::vector<std::string> instruments;
};

inline void appendText (Bytes& out, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back (i < text.size() ? static_cast<std::uint8_t> (text[i]) : 0);
}

/** The "GTS2" to "GTS5" layout: tables empty, each pattern closed by its end row. */
inline Bytes songBytes (const GtSong& song)
{
    Bytes out (song.identifier.begin(), song.identifier.end());
    appendText (out, song.name, 32);
    appendText (out, "Author", 32);
    appendText (out, "", 32);
    out.push_back (static_cast<std::uint8_t> (song.subtunes.size()));
    for (const auto& tune : song.subtunes)
        for (const auto& order : tune)
        {
            out.push_back (static_cast<std::uint8_t> (order.size() - 1));
            out.insert (out.end(), order.begin(), order.end());
        }
    out.push_back (static_cast<std::uint8_t> (song.instruments.size()));
    for (const auto& name : song.instruments)
    {
        out.insert (out.end(), 9, 0);
        appendText (out, name, 16);
    }
    out.insert (out.end(), song.identifier == "GTS2" ? 3 : 4, 0);
    out.push_back (static_cast<std::uint8_t> (song.patterns.size()));
    for (const auto& rows : song.patterns)
    {
        out.push_back (static_cast<std::uint8_t> (rows.size() + 1));
        for (const auto& row : rows)
            out.insert (out.end(), { row.note, 0, row.command, row.data });
        out.insert (out.end(), { 0xFF, 0, 0, 0 });
    }
    return out;
}

/** A three-voice song of one subtune in which every voice plays pattern 0 once. */
inline GtSong simpleSong (std::vector<GtRow> rows = { { 0x90 }, { 0xBD } })
{
    GtSong song;
    song.subtunes = { { orderList ({ 0x00 }, 0), orderList ({ 0x00 }, 0), orderList ({ 0x00 }, 0) } };
    song.patterns = { std::move (rows) };
    return song;
}
} // namespace tonvik::test
