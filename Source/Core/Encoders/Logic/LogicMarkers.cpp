/*
 * Turns a list of markers into one event sequence plus one RTF text block per marker, and stores
 * the marker range in the song block. The needed blocks are located first, then the markers are
 * filtered and encoded into a separate buffer, and the file is touched only once at least one
 * marker has been accepted. Events and text blocks are tied together by a text number that both
 * passes derive from the marker's place among the accepted ones, so the two have to stay in step.
 */
#include "Core/Encoders/Logic/LogicMarkers.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Encoders/Logic/LogicEvents.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace tonvik
{
namespace
{
    using logic::Bytes;

    constexpr double lastStorableBeat = static_cast<double> (logicLastEventPosition) / logicTicksPerBeat;
    constexpr std::size_t nameTextAt = 98;

    constexpr std::string_view rtfPrefix = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2822\n"
                                           "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fnil\\fcharset0 HelveticaNeue;}\n"
                                           "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green255\\blue255;}\n"
                                           "{\\*\\expandedcolortbl;;\\cssrgb\\c100000\\c100000\\c100000\\c67000;}\n"
                                           "\\pard\\tx560\\tx1120\\tx1680\\tx2240\\tx2800\\tx3360\\tx3920\\tx4480\\tx5040\\tx5600\\tx6160\\tx6720"
                                           "\\pardirnatural\\partightenfactor0\n"
                                           "\n"
                                           "\\f0\\fs24 \\cf2 ";

    std::optional<std::uint32_t> u32At (const Bytes& bytes, std::size_t at)
    {
        return logic::read32 (bytes, at);
    }

    bool isSequence (const LogicBlock& block, std::uint32_t group, std::uint32_t index)
    {
        return block.tag == logic::eventsTag && u32At (block.head, 6) == group && u32At (block.head, 10) == index;
    }

    // Finds plain text blocks, behind which the name blocks are placed. A block of 80 to 103 bytes
    // is too short to hold the six-byte RTF opening at 98 and counts as plain.
    bool isTextAnchor (const LogicBlock& block)
    {
        if (block.tag != logic::textTag || block.payload.size() < 80)
            return false;
        static constexpr std::string_view rtf = "{\\rtf1";
        if (block.payload.size() < nameTextAt + rtf.size())
            return true;
        return ! std::equal (rtf.begin(), rtf.end(), block.payload.begin() + nameTextAt);
    }

    template <typename Fits>
    std::optional<std::size_t> lastBlock (const std::vector<LogicBlock>& blocks, Fits fitsBlock)
    {
        // Testing before decrementing lets the scan reach index 0 and end there without wrapping,
        // also for an empty list.
        for (auto i = blocks.size(); i-- > 0;)
            if (fitsBlock (blocks[i]))
                return i;
        return std::nullopt;
    }

    bool hasControlByte (std::string_view name)
    {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and pass for control bytes. Tabs and line breaks count as control bytes.
        return std::any_of (name.begin(), name.end(), [] (char c) { return static_cast<unsigned char> (c) < 0x20 || c == 0x7F; });
    }

    LogicBlock nameBlock (std::uint32_t textNumber, std::string_view name)
    {
        const auto rtf = logicMarkerRtf (name);
        const auto size = static_cast<std::uint32_t> (nameTextAt + rtf.size());

        LogicBlock block;
        block.tag = std::string (logic::textTag);
        block.head.assign (logicHeadSize, 0);
        logic::write16 (block.head, 4, 1);
        logic::write32 (block.head, 6, logicTextGroup);
        // The cast to 16 bits loses nothing, because logicMarkerLimit keeps the largest number at
        // 4 * 16383 = 65532.
        logic::write16 (block.head, 10, static_cast<std::uint16_t> (textNumber));
        logic::write32 (block.head, 14, 0xFFFFFFFF);
        logic::write32 (block.head, 18, 0xFFFFFFFF);
        logic::write32 (block.head, 22, 2);
        logic::write16 (block.head, 26, 2);

        block.payload.assign (nameTextAt, 0);
        logic::write32 (block.payload, 0, size);
        logic::write32 (block.payload, logicMarkerTextStartAt, static_cast<std::uint32_t> (nameTextAt));
        logic::write32 (block.payload, logicMarkerTextEndAt, size);
        static constexpr std::uint8_t kind[] = { 0x13, 0, 0, 0, 0x1B, 0x1B, 0x2F, 0x2F, 0x52, 0x52 };
        std::copy (std::begin (kind), std::end (kind), block.payload.begin() + 24);
        block.payload.insert (block.payload.end(), rtf.begin(), rtf.end());
        // Comes last because the payload has its final size only once the text is appended.
        logic::refreshLength (block);
        return block;
    }
} // namespace

// Decodes the UTF-8 name one code point at a time and writes each in a form RTF can carry. The
// bytes C3 A9 decode to (3 << 6) | 0x29 = 0xE9 and come out as \'e9. Code points above 65535, and
// the control codes 0 to 31 and 127, add nothing to the text.
std::string logicMarkerRtf (std::string_view name)
{
    std::string text (rtfPrefix);
    std::size_t i = 0;
    while (i < name.size())
    {
        const auto lead = static_cast<unsigned char> (name[i++]);
        std::uint32_t c = lead;
        int continuation = 0;
        // Tested from the longest form down, since a longer lead byte also passes the shorter
        // tests. A stray continuation byte passes none of them and is taken as a code point of its
        // own.
        if (lead >= 0xF0)
        {
            c = lead & 0x07u;
            continuation = 3;
        }
        else if (lead >= 0xE0)
        {
            c = lead & 0x0Fu;
            continuation = 2;
        }
        else if (lead >= 0xC0)
        {
            c = lead & 0x1Fu;
            continuation = 1;
        }
        // Continuation bytes are taken as they come; a name cut short keeps the bits it has.
        for (; continuation > 0 && i < name.size(); --continuation)
            c = (c << 6) | (static_cast<unsigned char> (name[i++]) & 0x3Fu);

        // These three characters are RTF syntax and would otherwise start a command or open or
        // close a group.
        if (c == '\\' || c == '{' || c == '}')
        {
            text += '\\';
            text += static_cast<char> (c);
        }
        else if (c >= 32 && c <= 126)
            text += static_cast<char> (c);
        else if (c >= 160 && c <= 255)
        {
            static constexpr char digits[] = "0123456789abcdef";
            text += "\\'";
            text += digits[c >> 4];
            text += digits[c & 0x0F];
        }
        else if ((c >= 128 && c <= 159) || (c >= 256 && c <= 65535))
            text += "\\u" + std::to_string (static_cast<std::int16_t> (static_cast<std::uint16_t> (c))) + "?";
    }
    text += '}';
    return text;
}

int setLogicMarkers (LogicFile& file, const std::vector<LogicMarker>& markers, int& nameBlocks)
{
    // Set first so that the early returns report no name blocks.
    nameBlocks = 0;
    const auto all = static_cast<int> (markers.size());
    if (markers.empty())
        return 0;

    auto& blocks = file.blocks;
    const auto base = lastBlock (blocks, [] (const LogicBlock& b) { return isSequence (b, logicMarkerGroup, 0) && b.payload.size() == 80; });
    const auto events = lastBlock (blocks, [] (const LogicBlock& b)
                                   { return isSequence (b, logicMarkerGroup, logicMarkerEventsIndex) && b.payload.size() >= 16; });
    const auto anchor = lastBlock (blocks, isTextAnchor);
    // The last write to the song block is four bytes at 472, hence the minimum of 476.
    const auto song = lastBlock (blocks, [] (const LogicBlock& b) { return b.tag == logic::songTag && b.payload.size() >= 476; });
    if (! base || ! events || ! anchor || ! song)
        return all;

    int refused = 0;
    Bytes sequence;
    std::vector<const LogicMarker*> accepted;
    std::vector<std::uint32_t> stored;
    for (const auto& marker : markers)
    {
        // The finite test is needed because NaN passes both range comparisons. Checking the range
        // here also keeps the later conversion to an unsigned integer within bounds.
        if (! std::isfinite (marker.position) || marker.position < 0 || marker.position > lastStorableBeat || hasControlByte (marker.name)
            || static_cast<int> (accepted.size()) >= logicMarkerLimit)
        {
            ++refused;
            continue;
        }
        const auto position = static_cast<std::uint32_t> (std::round (marker.position * logicTicksPerBeat)) + logicEventOrigin;
        // Counted over accepted markers, so a refused one leaves no gap: the first accepted gets
        // 4, the next 8.
        const auto textNumber = static_cast<std::uint32_t> (4 * (accepted.size() + 1));
        Bytes event (logicMarkerEventSize, 0);
        event[0] = logicMarkerEvent;
        logic::write32 (event, logicMarkerPositionAt, position);
        // Stored low byte first: the 65th accepted marker has number 260, which becomes 04 01 00.
        event[logicMarkerNameAt] = static_cast<std::uint8_t> (textNumber);
        event[logicMarkerNameAt + 1] = static_cast<std::uint8_t> (textNumber >> 8);
        event[logicMarkerNameAt + 2] = static_cast<std::uint8_t> (textNumber >> 16);
        event[23] = 0x88;
        event[28] = 0x01;
        event[39] = 0x88;
        sequence.insert (sequence.end(), event.begin(), event.end());
        // Points into the caller's list, which stays unchanged for the whole call.
        accepted.push_back (&marker);
        stored.push_back (position);
    }
    // With every marker refused, the existing marker sequence stays as it was.
    if (accepted.empty())
        return refused;

    sequence.insert (sequence.end(), logicEndRecord.begin(), logicEndRecord.end());
    // Replaces the whole payload, so events that were in the sequence before are gone.
    blocks[*events].payload = std::move (sequence);
    logic::refreshLength (blocks[*events]);

    // First and last are meant in input order; nothing here sorts the markers by position.
    logic::write32 (blocks[*song].payload, 464, stored.front());
    logic::write32 (blocks[*song].payload, 472, stored.back());

    std::vector<LogicBlock> names;
    names.reserve (accepted.size());
    for (std::size_t k = 0; k < accepted.size(); ++k)
        names.push_back (nameBlock (static_cast<std::uint32_t> (4 * (k + 1)), accepted[k]->name));
    // Left until the events and song blocks are written, because inserting shifts the index of
    // every block behind the anchor.
    blocks.insert (blocks.begin() + static_cast<std::ptrdiff_t> (*anchor + 1), std::make_move_iterator (names.begin()),
                   std::make_move_iterator (names.end()));
    nameBlocks = static_cast<int> (names.size());
    return refused;
}
} // namespace tonvik
