#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  The events of Logic's event sequences, read back. The layouts are those the encoder writes
    (LogicEventLayout.h here, and the signature and marker editors of Core/Encoders): events of 16-byte units, a lead
    unit naming the kind and continuation units with bit 7 of their byte 7 set, up to the end
    record. A lead unit of a kind not read here is skipped with its continuations and counted. */
namespace tonvik::logic
{
using EventBytes = std::vector<std::uint8_t>;

/** Calls `event` at every lead unit until the end record; it answers the bytes it took, or 0
    for a kind it does not read, which is then skipped with its continuation units and counted
    in `notRead`. Continuation units behind the bytes taken belong to the same event and are
    stepped over. With `zeroed`, a unit of zero bytes only is counted there instead: Logic
    writes none (a lead unit names its kind, a continuation sets its bit), so it is wiped data. */
void walkEvents (const EventBytes& bytes, std::int64_t& notRead, const std::function<std::size_t (std::size_t)>& event,
                 std::int64_t* zeroed = nullptr);

/** Where the first event's lead unit lies; nothing for a sequence that holds none. */
std::optional<std::size_t> firstEvent (const EventBytes& bytes);

/** The notes of a region's note sequence, those before the region's start at negative
    positions; `unreadable` counts notes whose pitch, velocity or length cannot be, `notRead`
    events of other kinds. The readers of this header
    pass `zeroed` on to walkEvents. */
std::vector<Note> readNoteEvents (const EventBytes& payload, std::int64_t& unreadable, std::int64_t& notRead, std::int64_t* zeroed = nullptr);

/** The tempo points of the tempo sequence, sorted stably by position. */
std::vector<TempoPoint> readTempoEvents (const EventBytes& payload, std::int64_t& notRead, std::int64_t* zeroed = nullptr);

/** The base signature and the changes of the signature sequence, sorted by position, one per
    position (the last the sequence holds there); `key` takes the sequence's first key event when
    it is still empty. */
std::vector<Signature> readSignatureEvents (const EventBytes& payload, std::optional<Key>& key, std::int64_t& notRead,
                                            std::int64_t* zeroed = nullptr);

/** How long the region of the arrangement's region event at `at` plays when it is looped;
    absent for a region that is not, or an event too short to say. */
std::optional<std::uint32_t> regionLoop (const EventBytes& events, std::size_t at);

/** A marker event: its position and the number of the text block that names it. */
struct MarkerEvent
{
    std::uint32_t position = 0;
    std::uint32_t textNumber = 0;
};

std::vector<MarkerEvent> readMarkerEvents (const EventBytes& payload, std::int64_t& notRead, std::int64_t* zeroed = nullptr);

/** The plain text of an RTF document as UTF-8: groups of fonts, colours and other destinations
    left out, escapes ("\\", "\{", "\'e9", "\u20013?") resolved, control words dropped. */
std::string rtfPlainText (std::string_view rtf);
} // namespace tonvik::logic
