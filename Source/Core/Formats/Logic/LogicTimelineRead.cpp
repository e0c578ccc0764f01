/*
 * Fills the document's tempo, signatures and markers from the event sequences that the block index
 * finds by group. Each sequence is optional, and a missing one leaves its part of the document
 * untouched. A marker event gives a position and a text number, so marker names come from a map of
 * text blocks built once before the loop.
 */
#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicEventRead.h"

#include <string_view>

namespace tonvik::logic
{
namespace
{
/** The text blocks of group 32 by their number (head bytes 10 to 13). */
std::map<std::uint32_t, std::size_t> textBlocks (const LogicFile& file)
{
    std::map<std::uint32_t, std::size_t> texts;
    // Where two blocks carry the same number the first wins, since try_emplace leaves an existing
    // entry alone.
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (file.blocks[i].tag == textTag && blockGroup (file.blocks[i]) == logicTextGroup)
            texts.try_emplace (blockIndex (file.blocks[i]), i);
    return texts;
}

// Both offsets are counted from the payload's start. There is no name when either cannot be read
// or the start lies past the payload.
std::optional<std::string> markerName (const LogicBlock& block)
{
    const auto& payload = block.payload;
    const auto start = read32 (payload, logicMarkerTextStartAt);
    auto end = read32 (payload, logicMarkerTextEndAt);
    if (! start || ! end || *start > payload.size())
        return std::nullopt;
    // With start 40, end 90 and 60 bytes of payload, the end is cut to 60 and 20 bytes are read.
    const auto last = std::min<std::size_t> (*end, payload.size());
    // The length below is unsigned, so an end before the start would wrap to a huge number.
    if (last < *start)
        return std::nullopt;
    return rtfPlainText (std::string_view (reinterpret_cast<const char*> (payload.data()) + *start, last - *start));
}
} // namespace

void readTimeline (const LogicFile& file, const BlockIndex& index, Document& document)
{
    if (const auto tempo = index.sequence (logicTempoGroup, 0))
        document.tempo = readTempoEvents (file.blocks[*tempo].payload, document.eventsNotRead, &document.unitsZeroed);
    if (const auto signatures = index.sequence (logicSignatureGroup, 0))
        document.signatures = readSignatureEvents (file.blocks[*signatures].payload, document.key, document.eventsNotRead,
                                                         &document.unitsZeroed);

    const auto markers = index.sequence (logicMarkerGroup, logicMarkerEventsIndex);
    if (! markers)
        return;
    const auto texts = textBlocks (file);
    for (const auto& event : readMarkerEvents (file.blocks[*markers].payload, document.eventsNotRead, &document.unitsZeroed))
    {
        Marker marker;
        marker.position = event.position;
        const auto text = texts.find (event.textNumber);
        // A marker without a readable text still joins the document at its position, and is
        // counted.
        if (auto name = text == texts.end() ? std::nullopt : markerName (file.blocks[text->second]))
            marker.name = std::move (*name);
        else
            ++document.markersUnnamed;
        document.markers.push_back (std::move (marker));
    }
}
} // namespace tonvik::logic
