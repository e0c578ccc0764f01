#pragma once

#include "Core/Formats/Logic/LogicBytes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

/*  The objects of a Logic project that several editors look up.

    Environment object ("ivnE"), payload offsets, L = the name length rounded up to even:
      16  u32 the object's index (its object number shifted right by 16)
      45  flags, bit 0 set when the name is written       80  1 on the selected object
      82  u16 layout position in the environment          86  layout byte
      96  64 on a new audio track
      158 u16 name length, then the name and a zero byte when the length is odd
      160 + L  u16 the object's channel strip number plus 1
      447 + L  16-byte link id, equal to the last 16 bytes of its channel strip
    Only an object of at least 463 + L payload bytes has a link.

    Channel strip ("OCuA"), payload offsets: 24, 25 both 1 once taken; 76, 77 the kind
    (29 F5 instrument, AB F7 audio, 89 75 track stack); 85 fader; 89 pan; 94 cleared when taken;
    116 u32 fine volume; 152 FF in the 169-byte form without slots, whose link id sits at 153.
    A strip keeps its link id in its last 16 bytes in every size.

    Track row and mixer row ("karT", 57-byte payload, object number 0x40000 and 0x80000):
    head byte 18 the row position. A track row holds the object number it shows at payload 6,
    its nesting depth at 14, its id at 24 and its selection at 40; a mixer row holds the index of
    the object it serves at payload 8. */
namespace tonvik::logic
{
inline constexpr std::uint32_t objectStep = 0x40000;
inline constexpr std::uint32_t clickObject = 0x4C0000;
inline constexpr std::uint32_t outputObject = 0x500000;
inline constexpr std::uint32_t masterObject = 0x540000;
inline constexpr std::uint32_t firstInstrumentObject = 0x580000;
inline constexpr std::uint32_t firstAudioObject = 0x5C0000;
inline constexpr std::uint32_t trackRowObject = 0x40000;
inline constexpr std::uint32_t mixerRowObject = 0x80000;
inline constexpr std::size_t rowPayloadSize = 57;
inline constexpr std::size_t shortStripSize = 169;
inline constexpr std::size_t slotStripSize = 205;

enum class StripKind
{
    instrument,
    audio,
    stack
};

bool stripKindIs (const LogicBlock& strip, StripKind kind);

/** The name length rounded up to even, when the object holds its length field. */
std::optional<std::size_t> objectNameRoom (const LogicBlock& object);

/** The object's link id when it is long enough to hold one. */
std::optional<LogicId> objectLink (const LogicBlock& object);

/** Payload offset of the u16 strip number behind the name, and of the link id. */
std::optional<std::size_t> objectStripNumberAt (const LogicBlock& object);
std::optional<std::size_t> objectLinkAt (const LogicBlock& object);

/** The first channel strips by the identifier at their payload bytes 153 to 168 (the short
    form's link place, read whatever the strip's size) or by their last 16 bytes. */
class StripLinks
{
public:
    enum class Place
    {
        shortForm,
        last
    };

    StripLinks (const std::vector<LogicBlock>& blocks, Place place);

    /** The first strip of at least 169 payload bytes whose id equals the link. */
    std::optional<std::size_t> find (const LogicId& link) const;

private:
    std::map<LogicId, std::size_t> first;
};

/** Instrument track objects in instrument track order: objects with a link whose first strip
    by the short-form place is an instrument strip, by object number, ties by block order. */
std::vector<std::size_t> instrumentTrackObjects (const std::vector<LogicBlock>& blocks);

/** The strip an object's link names by the strips' last 16 bytes (among strips of at least 169
    payload bytes); nothing when the object has no link or no strip matches. */
std::optional<std::size_t> linkedStrip (const std::vector<LogicBlock>& blocks, const StripLinks& last, std::size_t object);

bool isTrackRow (const LogicBlock& block);
bool isMixerRow (const LogicBlock& block);

/** The object number a track row shows. */
std::optional<std::uint32_t> rowReference (const LogicBlock& row);

/** Block indexes of the track rows in file order. */
std::vector<std::size_t> trackRows (const std::vector<LogicBlock>& blocks);

/** The first track row showing the output object. */
std::optional<std::size_t> outputRow (const std::vector<LogicBlock>& blocks);

/** The first environment object with the object number. */
std::optional<std::size_t> findObject (const std::vector<LogicBlock>& blocks, std::uint32_t number);

/** Audio tracks as pairs of object number and block index, sorted: objects from 0x5C0000 on
    with the lower 18 bits zero, with a link whose strip by the last 16 bytes is an audio strip. */
std::vector<std::pair<std::uint32_t, std::size_t>> audioTracks (const std::vector<LogicBlock>& blocks);

/** A free audio strip as the track editors count it: exactly 169 payload bytes, kind AB F7,
    payload bytes 24 and 25 zero and an all-zero link id. */
bool isFreeAudioStrip (const LogicBlock& block);

/** A free instrument strip: at least 169 payload bytes, kind 29 F5, payload 153 to 168 zero. */
bool isFreeInstrumentStrip (const LogicBlock& block);
} // namespace tonvik::logic
