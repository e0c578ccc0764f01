/*
 * Finds channel starts, fader levels, pan, mute and bus routing in the bytes of a Cubase or Nuendo
 * project. Apart from the mute, which walks the typed member list through Cursor, the readers look
 * for a fixed byte sequence and take numbers at fixed distances from it, so a sequence and its
 * offsets must change together. CubaseTrackChannel joins the steps for one archive: it finds where
 * the channel's own members end, reads the routing before that point, and reads levels only after
 * the automation check has ruled out automation. Positions are relative to the buffer passed in,
 * and Search translates them when marks cover a larger file.
 */
#include "Core/Formats/Cubase/CubaseMixer.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

namespace tonvik
{
namespace
{
using cubase::findBytes;
using cubase::sequence;

// These aliases pick entries of the header's pattern lists by index, so reordering a list there
// changes what is searched for here without a compile error. "MultiPanner" is in neither list.
constexpr auto channelMarker = cubaseChannelStartPatterns[0];
constexpr auto outputMarker = cubaseChannelStartPatterns[1];
constexpr auto channelEnd = cubaseChannelPatterns[0];
constexpr std::string_view multiPanner = "MultiPanner";
constexpr auto standardPanner = cubaseChannelPatterns[1];
constexpr auto ownInputBusName = cubaseChannelPatterns[2];
constexpr auto outputBusHead = cubaseChannelPatterns[3];

/** findBytes over `bytes`, which lie `offset` bytes into a file whose starts of some patterns
    `marks` may hold: the channel readers search every channel's whole range for a few patterns,
    which one pass over the file has found. */
struct Search
{
    const std::uint8_t* bytes;
    const cubase::ByteMarks* marks = nullptr;
    std::size_t offset = 0;

    // Marks hold file positions while callers work in buffer positions, so the offset is added to
    // both bounds and taken off the hit again. With an offset of 1000, a search of [20, 80) asks
    // the marks for [1020, 1080), and a hit at 1050 comes back as 50.
    std::optional<std::size_t> operator() (std::size_t from, std::size_t end, std::string_view pattern) const noexcept
    {
        if (marks == nullptr)
            return findBytes (bytes, from, end, pattern);
        if (const auto at = marks->find (offset + from, offset + end, pattern))
            return *at - offset;
        return std::nullopt;
    }
};

/** The deepest member nesting the skip rule follows. */
constexpr int maxMemberDepth = 64;

/** How far after a channel start its name may stand. */
constexpr std::size_t multitrackNameWindow = 400;
constexpr std::size_t outputNameWindow = 150;

/** A reading position in the typed member format; it never moves past its end. */
struct Cursor
{
    const std::uint8_t* bytes;
    std::size_t position;
    std::size_t end;

    // Gives 0 rather than a wrapped difference when the range is reversed, so every read on such a
    // cursor fails.
    std::size_t left() const noexcept { return position < end ? end - position : 0; }

    // Takes a 64-bit count so that a caller can pass a product of a 32-bit count without overflow;
    // the narrowing cast is harmless because the count has already been found to fit in what is
    // left.
    bool skip (std::uint64_t count) noexcept
    {
        if (count > left())
            return false;
        position += static_cast<std::size_t> (count);
        return true;
    }

    bool u16 (std::uint16_t& out) noexcept
    {
        if (left() < 2)
            return false;
        out = readBe16 (bytes + position);
        position += 2;
        return true;
    }

    bool u32 (std::uint32_t& out) noexcept
    {
        if (left() < 4)
            return false;
        out = readBe32 (bytes + position);
        position += 4;
        return true;
    }

    bool u64 (std::uint64_t& out) noexcept
    {
        if (left() < 8)
            return false;
        out = readBe64 (bytes + position);
        position += 8;
        return true;
    }

    /** A counted text without its trailing zeros, as a view of the bytes. */
    bool string (std::string_view& text) noexcept
    {
        std::uint32_t count = 0;
        if (! u32 (count) || count > left())
            return false;
        std::string_view raw (reinterpret_cast<const char*> (bytes + position), count);
        while (! raw.empty() && raw.back() == '\0')
            raw.remove_suffix (1);
        text = raw;
        // Advances by the stored count, not by the trimmed size, since the trailing zeros are part
        // of the text's space in the file.
        position += count;
        return true;
    }
};

// Declared ahead because value and member call each other: a list holds members, and a member
// holds a value.
bool member (Cursor& cursor, int depth);

// Moves the cursor past one value of the given type without keeping it. An unknown type or element
// code fails, because its size is unknown and everything after it would be read from the wrong
// place.
bool value (Cursor& cursor, std::uint16_t type, int depth)
{
    // Bounds the recursion, so deeply nested input ends in a failed read instead of exhausting the
    // stack.
    if (depth > maxMemberDepth)
        return false;

    std::string_view text;

    switch (type)
    {
        case 1:
        case 4:
            return cursor.skip (8);
        case 8:
            return cursor.string (text);
        case 2:
            break;
        default:
            return false;
    }

    std::uint16_t element = 0;
    if (! cursor.u16 (element))
        return false;
    // Element code 20 has a text and 8 more bytes between the code and the count; they must be
    // passed first or the count would be read from the text.
    if (element == 20 && (! cursor.string (text) || ! cursor.skip (8)))
        return false;

    std::uint32_t count = 0;
    if (! cursor.u32 (count))
        return false;

    switch (element)
    {
        case 2:
            // Widened before multiplying: in 32 bits a count of 0x20000000 times 8 would wrap to 0
            // and the skip would wrongly succeed.
            return cursor.skip (std::uint64_t { count } * 8);
        case 7:
            return cursor.skip (count);
        case 4:
            // Each text takes at least its 4-byte length, so a count above a quarter of the bytes
            // left cannot be met and is refused before the loop.
            if (count > cursor.left() / 4)
                return false;
            for (std::uint32_t i = 0; i < count; ++i)
                if (! cursor.string (text))
                    return false;
            return true;
        case 5:
        case 6:
        case 20:
        case 201:
            break;
        default:
            return false;
    }

    // Each element takes at least one byte, so a larger count cannot be well formed.
    if (count > cursor.left())
        return false;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Code 201 nests whole lists, each with its own element code and count, hence type 2. Code
        // 5 gives each element a counted group of members; codes 6 and 20 make each element a
        // single member.
        if (element == 201)
        {
            if (! value (cursor, 2, depth + 1))
                return false;
        }
        else if (element == 5)
        {
            std::uint32_t members = 0;
            if (! cursor.u32 (members) || members > cursor.left())
                return false;
            for (std::uint32_t m = 0; m < members; ++m)
                if (! member (cursor, depth + 1))
                    return false;
        }
        else if (! member (cursor, depth + 1))
        {
            return false;
        }
    }

    return true;
}

// Reads a name, a 16-bit type and the value, in file order; the short-circuit stops at the first
// part that fails. Depth passes through unchanged because value raises it for each nested list.
bool member (Cursor& cursor, int depth)
{
    std::string_view name;
    std::uint16_t type = 0;
    return cursor.string (name) && cursor.u16 (type) && value (cursor, type, depth);
}

// Assembles the float from its lowest byte up, unlike the big-endian numbers read elsewhere here.
// The bytes 00 00 00 3F give 0x3F000000, which is 0.5.
double littleEndianFloat (const std::uint8_t* p) noexcept
{
    const auto bits = static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
                    | (static_cast<std::uint32_t> (p[2]) << 16) | (static_cast<std::uint32_t> (p[3]) << 24);
    return static_cast<double> (std::bit_cast<float> (bits));
}

// Reads the first "Volume" member and turns its decibels into linear gain: 0 dB gives 1.0, -6 dB
// about 0.501. Anything outside the accepted range leaves the volume unknown.
std::optional<double> volume (const std::uint8_t* bytes, std::size_t first, std::size_t end, bool nuendo)
{
    static constexpr auto head = sequence ("\0\0\0\x07" "Volume\0" "\0\x02" "\0\x06" "\0\0\0\x02" "\0\0\0\x06" "Value\0" "\0\x04");
    static constexpr auto anchor = sequence ("\0\0\0\x0C" "AnchorValue\0" "\0\x04");

    const auto v = findBytes (bytes, first, end, head);
    // The head is 31 bytes, the raw double 8 and the anchor's name and type 18, so the numbers
    // stand at 31 and 57 and the record ends at 65. The anchor must follow the raw value directly,
    // or the second number would come from some other member.
    if (! v || end - *v < 65 || ! cubase::bytesAt (bytes, *v + 39, end, anchor))
        return std::nullopt;

    const auto raw = cubase::readBeDouble (bytes + *v + 31);
    const auto decibels = cubase::readBeDouble (bytes + *v + 57);
    const double maximum = nuendo ? 12.05 : 6.03;
    const double rawAtZero = nuendo ? 24517.0 : 25856.0;

    if (! std::isfinite (decibels) || decibels > maximum || decibels < -260.0)
        return std::nullopt;
    // An anchor of exactly 0 dB is also what an unset fader stores; only the raw value tells.
    if (decibels == 0.0 && raw != rawAtZero)
        return std::nullopt;
    // From -260 up to just under -144 dB counts as silence and gives exactly 0 instead of a tiny
    // gain.
    return decibels < -144.0 ? 0.0 : std::pow (10.0, decibels / 20.0);
}

// Takes the pan from one panner picked by its place among the channel's panners, and trusts that
// place only when the total matches a known layout. The range should therefore stop at the
// channel's own members, as panners beyond them would change the total.
std::optional<double> pan (const Search& find, std::size_t first, std::size_t end, bool nuendo, bool version16)
{
    static constexpr auto state = sequence ("audioComponent\0" "\0\x02" "\0\x07");
    const auto* bytes = find.bytes;

    // A channel holding a "MultiPanner" gets no pan for Nuendo or Cubase 16; for other documents
    // the search is not made.
    if ((nuendo || version16) && find (first, end, multiPanner))
        return std::nullopt;

    // A zero-based place: the ninth panner with a state block, or the seventeenth for Cubase 16.
    const int wanted = version16 ? 16 : 8;
    int counted = 0;
    std::optional<double> candidate;

    for (auto s = find (first, end, standardPanner); s; s = find (*s + standardPanner.size(), end, standardPanner))
    {
        // The state block must begin near its panner's name; a panner without one in this window
        // is passed over and not counted.
        const auto windowEnd = std::min (*s + 1500, end);
        const auto q = find (*s + standardPanner.size(), windowEnd, state);
        if (! q || end - *q < 23)
            continue;

        // Counting goes on after the wanted panner is found, because the total is what confirms
        // the layout afterwards.
        if (counted++ == wanted)
        {
            // The 19-byte state pattern is followed by a 4-byte size and then the data, whose
            // first float is the pan. The size must cover that float and stay inside the range.
            const auto n = readBe32 (bytes + *q + 19);
            if (n < 4 || n > end - (*q + 23))
                return std::nullopt;
            candidate = littleEndianFloat (bytes + *q + 23);
        }
    }

    const bool layoutKnown = version16 ? counted == 32 : (counted == 20 || counted == 40);
    // Exactly 32 panners are expected for Cubase 16, and 20 or 40 otherwise. A total of 21, for
    // example, means the ninth may not be the right one, so no pan is given even if its number
    // looks plausible.
    if (! layoutKnown || ! candidate || ! std::isfinite (*candidate) || *candidate < 0.0 || *candidate > 1.0)
        return std::nullopt;
    return candidate;
}

// The key is the 64-bit number after the first "Bus UID" that follows "OwnInputBus". The pattern
// takes 10 bytes and the number 8, hence the check for 18.
std::optional<std::uint64_t> ownInputBus (const Search& find, std::size_t first, std::size_t end)
{
    static constexpr auto bus = sequence ("Bus UID\0" "\0\x01");

    const auto own = find (first, end, ownInputBusName);
    if (! own)
        return std::nullopt;
    const auto b = find (*own, end, bus);
    if (! b || end - *b < 18)
        return std::nullopt;
    return readBe64 (find.bytes + *b + 10);
}

// The head pattern is 35 bytes long with the 8-byte bus number right behind it, so 43 bytes must
// be left.
std::optional<std::uint64_t> outputBus (const Search& find, std::size_t first, std::size_t end)
{
    const auto o = find (first, end, outputBusHead);
    if (! o || end - *o < 43)
        return std::nullopt;
    return readBe64 (find.bytes + *o + 35);
}

// Only the search for the text is held to the window; the text itself may run on to the end of the
// file. An empty text still counts as a found name, while a missing or overlong one gives nullopt.
std::optional<std::string> channelName (const std::uint8_t* bytes, std::size_t length, std::size_t start, std::size_t window)
{
    static constexpr auto pattern = sequence ("\0\0\0\x07" "String\0" "\0\x08\0");

    const auto limit = std::min (start + window, length);
    const auto s = findBytes (bytes, start, limit, pattern);
    if (! s || length - *s < 17)
        return std::nullopt;

    // The pattern's last zero is the first byte of the 32-bit length.
    const auto n = readBe32 (bytes + *s + 13);
    if (n > length - (*s + 17))
        return std::nullopt;

    std::string_view name (reinterpret_cast<const char*> (bytes + *s + 17), n);
    // Cuts at the first zero, then drops a UTF-8 byte order mark left at the end, so that names of
    // the same channel compare equal.
    name = name.substr (0, name.find ('\0'));
    if (name.ends_with ("\xEF\xBB\xBF"))
        name.remove_suffix (3);
    return std::string (name);
}

/** `marks` cover the file the archive starts `fileOffset` bytes into. */
std::vector<CubaseAutomationClasses::Declaration> declarations (const std::uint8_t* bytes, std::size_t length, int width,
                                                                std::string_view className, const cubase::ByteMarks& marks,
                                                                std::size_t fileOffset)
{
    std::vector<CubaseAutomationClasses::Declaration> found;
    const auto w = static_cast<std::size_t> (width);
    const auto nameLength = className.size();
    const auto search = [&] (std::size_t from) -> std::optional<std::size_t>
    {
        if (const auto at = marks.find (fileOffset + from, fileOffset + length, className))
            return *at - fileOffset;
        return std::nullopt;
    };

    // Starting at w + 4 leaves room for the marker and the 4-byte name length in front of the
    // name, so the subtractions below cannot run below the archive's start.
    for (auto i = search (w + 4); i; i = search (*i + 1))
    {
        if (length - *i < nameLength + 1 || bytes[*i + nameLength] != 0)
            continue;
        // The marker is w bytes and comes before the name length. With w = 4 and a name at 108, it
        // fills 100 to 103: FF FF FF FF is -1, and FF FF FF FE is -2.
        const auto marker = *i - w - 4;
        if (! std::all_of (bytes + marker, bytes + marker + w - 1, [] (std::uint8_t b) { return b == 0xFF; }))
            continue;
        const auto last = bytes[*i - 5];
        // The stored length counts the closing zero, so "MParamEvent" with its 11 letters needs
        // 12. This rejects the class name where it merely occurs inside other text.
        if ((last != 0xFF && last != 0xFE) || readBe32 (bytes + *i - 4) != nameLength + 1)
            continue;
        found.push_back ({ marker, last == 0xFF });
    }

    return found;
}

// Stands for a declaration without an object. It must be tested before any arithmetic, since
// adding to it wraps around to a small position.
constexpr std::uint64_t noObject = ~std::uint64_t { 0 };

// Collects an entry position for each object of the class in [first, end): those written right
// after a declaration and those that refer back to one. Declarations outside the range matter too,
// since a reference inside it may point to them. Here nameLength includes the closing zero, unlike
// in declarations.
std::vector<std::uint64_t> objects (const std::uint8_t* bytes, std::size_t first, std::size_t end, int width,
                                    const std::vector<CubaseAutomationClasses::Declaration>& declared, std::size_t nameLength)
{
    std::vector<std::uint64_t> found;
    const auto w = static_cast<std::size_t> (width);

    for (const auto& c : declared)
    {
        if (first <= c.position && c.position < end)
            found.push_back (c.full ? c.position + nameLength + 2 * w + 6 : noObject);

        // A reference is the declaration's position with the top bit of a w-byte integer set,
        // stored big-endian. At width 4, a declaration at 0x1234 is searched for as 80 00 12 34.
        const auto reference = c.position | (std::uint64_t { 1 } << (8 * w - 1));
        std::uint8_t pattern[8] {};
        for (std::size_t b = 0; b < w; ++b)
            pattern[b] = static_cast<std::uint8_t> (reference >> (8 * (w - 1 - b)));
        const std::string_view text (reinterpret_cast<const char*> (pattern), w);

        for (auto r = findBytes (bytes, first, end, text); r; r = findBytes (bytes, *r + 1, end, text))
            found.push_back (*r + 2 * w);
    }

    return found;
}

// The dot keeps a version such as "160" from matching. A document without an application or
// version counts as not Cubase 16.
bool cubase16 (const CubaseDocument& document)
{
    return document.application && document.application->starts_with ("Cubase") && document.version
        && document.version->starts_with ("16.");
}

bool nuendoDocument (const CubaseDocument& document)
{
    return document.application && document.application->starts_with ("Nuendo");
}
} // namespace

std::vector<CubaseChannelStart> findCubaseChannelStarts (const std::uint8_t* bytes, std::size_t length)
{
    return findCubaseChannelStarts (bytes, length, cubase::ByteMarks (bytes, length));
}

std::vector<CubaseChannelStart> findCubaseChannelStarts (const std::uint8_t* bytes, std::size_t length,
                                                         const cubase::ByteMarks& marks)
{
    std::vector<CubaseChannelStart> starts;
    if (bytes == nullptr)
        return starts;

    // Runs before the output pass because that pass looks back through these starts, which are in
    // ascending order at this point. A marker with no readable name nearby is dropped.
    for (auto i = marks.find (0, length, channelMarker); i; i = marks.find (*i + channelMarker.size(), length, channelMarker))
        if (auto name = channelName (bytes, length, *i + channelMarker.size(), multitrackNameWindow))
            starts.push_back ({ *i, std::move (*name), false });

    for (auto i = marks.find (0, length, outputMarker); i; i = marks.find (*i + outputMarker.size(), length, outputMarker))
    {
        auto name = channelName (bytes, length, *i + outputMarker.size(), outputNameWindow);
        if (! name)
            continue;

        // An output whose channel was already listed under its own name is the same channel.
        const auto earlier = std::find_if (starts.rbegin(), starts.rend(),
                                           [&] (const CubaseChannelStart& s) { return ! s.output && s.position < *i; });
        if (earlier != starts.rend() && earlier->name == *name)
            continue;
        starts.push_back ({ *i, std::move (*name), true });
    }

    // The two passes each append in file order, so their results must be merged; masterChannel
    // relies on the next entry being the next channel in the file.
    std::sort (starts.begin(), starts.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });
    return starts;
}

std::optional<bool> cubaseChannelMuted (const std::uint8_t* bytes, std::size_t first, std::size_t end)
{
    if (bytes == nullptr)
        return std::nullopt;

    // Steps over the list's head: 2 bytes, a counted class name and 8 bytes, then the member
    // count. A count larger than the bytes left cannot be real and ends the read.
    Cursor cursor { bytes, first, end };
    std::uint32_t classNameLength = 0;
    std::uint32_t count = 0;
    if (! cursor.skip (2) || ! cursor.u32 (classNameLength) || ! cursor.skip (classNameLength) || ! cursor.skip (8)
        || ! cursor.u32 (count) || count < 1 || count - 1 >= cursor.left())
        return std::nullopt;

    bool solo = false;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::string_view name;
        std::uint16_t type = 0;
        if (! cursor.string (name) || ! cursor.u16 (type))
            return std::nullopt;

        // The answer is settled here, so members after this one are not parsed and cannot spoil
        // it. A list that ends without this member gives unknown, even if a flag was seen.
        if (name == "VUSelect")
            return solo;

        // Read directly rather than through value, which would discard the number. Any type but 1
        // or any number but 1 makes the result unknown instead of false.
        if (name == "SoloFlag")
        {
            std::uint64_t flag = 0;
            if (type != 1 || ! cursor.u64 (flag) || flag != 1)
                return std::nullopt;
            solo = true;
        }
        else if (! value (cursor, type, 0))
        {
            return std::nullopt;
        }
    }

    return std::nullopt;
}

namespace
{
/** Where the channel's own members end: its first "Output Channel" at or after `first`, else `end`. */
std::size_t ownMembersEnd (const Search& find, std::size_t first, std::size_t end)
{
    return find (first, end, channelEnd).value_or (end);
}

/** cubaseChannelLevels, given ownMembersEnd (first, end) where the channel's routing has already
    searched for it: the channel is searched for it once. */
CubaseChannelLevels channelLevels (const Search& find, std::size_t first, std::size_t end,
                                   std::optional<std::size_t> membersEnd, bool nuendo, bool version16)
{
    CubaseChannelLevels levels;
    const auto p = find (first, end, channelMarker);
    if (! p)
        return levels;

    // The first end at or after `first` is also the first one at or after p, unless it lies before p.
    const auto e = membersEnd && *membersEnd >= *p ? *membersEnd : ownMembersEnd (find, *p, end);
    levels.volume = volume (find.bytes, *p, end, nuendo);
    levels.pan = pan (find, *p, e, nuendo, version16);
    return levels;
}

// Both searches stop at the end of the channel's own members, so a bus named later in the range is
// not taken for this channel's.
CubaseBusRouting busRouting (const Search& find, std::size_t first, std::size_t membersEnd)
{
    CubaseBusRouting routing;
    routing.key = ownInputBus (find, first, membersEnd);
    routing.destination = outputBus (find, first, membersEnd);
    return routing;
}

CubaseBusRouting busRoutingOf (const Search& find, std::size_t first, std::size_t end)
{
    // Comes before the search for the members' end, which would otherwise read through the null
    // pointer.
    if (find.bytes == nullptr)
        return {};
    return busRouting (find, first, ownMembersEnd (find, first, end));
}

// Takes the first output start named "Stereo Out" and reads up to the next start, or to the file's
// end for the last one. It depends on the starts being sorted by position. Without a bus key there
// is no result, since the id is built from it.
std::optional<CubaseMixerChannel> masterChannel (const Search& find, std::size_t length, const std::vector<CubaseChannelStart>& starts)
{
    const auto master = std::find_if (starts.begin(), starts.end(), [] (const CubaseChannelStart& s) { return s.output && s.name == "Stereo Out"; });
    if (master == starts.end())
        return std::nullopt;

    const auto next = master + 1;
    const auto end = next == starts.end() ? length : static_cast<std::size_t> (next->position);
    const auto routing = busRoutingOf (find, static_cast<std::size_t> (master->position), end);
    if (! routing.key)
        return std::nullopt;

    CubaseMixerChannel channel;
    channel.id = "cubase_bus_" + std::to_string (*routing.key);
    channel.name = master->name;
    channel.role = "master";
    channel.key = routing.key;
    return channel;
}
} // namespace

CubaseChannelLevels cubaseChannelLevels (const std::uint8_t* bytes, std::size_t first, std::size_t end, bool nuendo,
                                         bool version16)
{
    return channelLevels ({ bytes }, first, end, std::nullopt, nuendo, version16);
}

CubaseBusRouting cubaseBusRouting (const std::uint8_t* bytes, std::size_t first, std::size_t end)
{
    return busRoutingOf ({ bytes }, first, end);
}

// The type is the 64-bit number right after the 11-byte key: 2 gives "submix", 6 gives "effect",
// and 5, say, gives an empty text, which readMixer takes as no mixer channel.
std::string cubaseMixerRole (const std::uint8_t* bytes, std::size_t first, std::size_t end)
{
    static constexpr auto key = sequence ("\0\0\0\x05" "Type\0" "\0\x01");

    const auto limit = std::min (first + 400, end);
    // Makes sure that limit - 8 below cannot fall before the start; those 8 bytes are kept free
    // for the number behind the key.
    if (bytes == nullptr || limit < first + 8)
        return {};
    const auto s = findBytes (bytes, first, limit - 8, key);
    if (! s)
        return {};

    const auto type = readBe64 (bytes + *s + key.size());
    return type == 2 ? "submix" : type == 6 ? "effect" : "";
}

std::string cubaseChannelName (const std::uint8_t* bytes, std::size_t first, std::size_t end)
{
    static constexpr auto multitrack = sequence ("VST Multitrack\0");
    static constexpr auto key = sequence ("String\0" "\0\x08");

    if (bytes == nullptr || first >= end || end - first < multitrack.size())
        return {};
    const auto m = findBytes (bytes, first, end, multitrack);
    if (! m)
        return {};

    // The name's key must lie within 200 bytes of the marker, less 4 for the length that follows
    // it. The text itself is checked against the end of the range instead, so a long name may run
    // past the window.
    const auto limit = std::min (*m + 200, end);
    if (limit < *m + 4)
        return {};
    const auto s = findBytes (bytes, *m, limit - 4, key);
    if (! s)
        return {};

    // The key is 9 bytes, so the length stands at 9 and the text at 13.
    const auto n = readBe32 (bytes + *s + 9);
    if (n < 1 || n > end - (*s + 13))
        return {};
    std::string_view name (reinterpret_cast<const char*> (bytes + *s + 13), n);
    return std::string (name.substr (0, name.find ('\0')));
}

std::optional<CubaseMixerChannel> cubaseMasterChannel (const std::uint8_t* bytes, std::size_t length,
                                                       const std::vector<CubaseChannelStart>& starts)
{
    return masterChannel ({ bytes }, length, starts);
}

std::optional<CubaseMixerChannel> cubaseMasterChannel (const std::uint8_t* bytes, std::size_t length,
                                                       const std::vector<CubaseChannelStart>& starts, const cubase::ByteMarks& marks)
{
    return masterChannel ({ bytes, &marks, 0 }, length, starts);
}

CubaseAutomationClasses cubaseAutomationClasses (const std::uint8_t* bytes, std::size_t length, int width)
{
    return cubaseAutomationClasses (bytes, length, width, cubase::ByteMarks (bytes, length), 0);
}

CubaseAutomationClasses cubaseAutomationClasses (const std::uint8_t* bytes, std::size_t length, int width,
                                                 const cubase::ByteMarks& marks, std::size_t fileOffset)
{
    if (bytes == nullptr)
        return {};
    return { declarations (bytes, length, width, cubaseAutomationClassPatterns[0], marks, fileOffset),
             declarations (bytes, length, width, cubaseAutomationClassPatterns[1], marks, fileOffset) };
}

// Leans towards true: a bad range, a missing automation track or an unreadable entry all count as
// automated, so levels are read only on positive evidence.
bool cubaseTrackAutomated (const std::uint8_t* bytes, std::size_t first, std::size_t end, int width,
                           const CubaseAutomationClasses& classes)
{
    if (bytes == nullptr || first >= end)
        return true;
    // The lengths 12 and 17 are those of the two class names with their closing zero, and must
    // follow any change to the names.
    if (! objects (bytes, first, end, width, classes.paramEvents, 12).empty())
        return true;

    const auto tracks = objects (bytes, first, end, width, classes.automationTracks, 17);
    if (tracks.empty())
        return true;
    // One track entry that is not plain is enough. An entry is plain when its second byte is 0, so
    // two bytes must lie inside the range before that byte is read; the noObject test has to come
    // first.
    return std::any_of (tracks.begin(), tracks.end(),
                        [&] (std::uint64_t entry) { return entry == noObject || entry + 2 > end || bytes[entry + 1] != 0; });
}

CubaseTrackChannel::CubaseTrackChannel (const std::uint8_t* b, std::size_t n, int w) noexcept : bytes (b), length (n), width (w) {}

CubaseTrackChannel::CubaseTrackChannel (const std::uint8_t* b, std::size_t n, int w, const cubase::ByteMarks* marks,
                                        std::size_t offset) noexcept
    : bytes (b), length (n), width (w), fileMarks (marks), fileOffset (offset)
{
}

// Scans the whole archive once, on the first call, since a channel may refer to a class declared
// far before it. The flag is needed because an archive with no declarations also leaves both lists
// empty.
const CubaseAutomationClasses& CubaseTrackChannel::automationClasses()
{
    if (! classesComputed)
    {
        classes = fileMarks != nullptr ? cubaseAutomationClasses (bytes, length, width, *fileMarks, fileOffset)
                                       : cubaseAutomationClasses (bytes, length, width);
        classesComputed = true;
    }
    return classes;
}

// Mute and routing are stored whether or not the channel is automated. When it is, the function
// leaves before the levels and the track's volume and pan keep what they held.
void CubaseTrackChannel::read (std::size_t first, std::size_t end, std::size_t eventEnd, const CubaseDocument& document,
                               bool keepPan, CubaseTrack& track)
{
    const bool nuendo = nuendoDocument (document);
    track.mute = cubaseChannelMuted (bytes, first, end);

    const Search find { bytes, fileMarks, fileOffset };
    const auto membersEnd = ownMembersEnd (find, first, end);
    const auto routing = busRouting (find, first, membersEnd);
    track.key = routing.key;
    track.output = routing.destination;

    // The automation is looked for from the channel's end to the event's end, not inside the
    // channel object.
    if (cubaseTrackAutomated (bytes, end, eventEnd, width, automationClasses()))
        return;

    const bool version16 = cubase16 (document);
    const auto levels = channelLevels (find, first, end, membersEnd, nuendo, version16);
    track.volume = levels.volume;
    // In the Cubase 16 case without keepPan the track's existing pan stays untouched rather than
    // being cleared.
    if (! version16 || keepPan)
        track.pan = levels.pan;
}

// A channel that is neither submix nor effect, or that has no bus key, adds nothing to the
// document. The role is checked first because it needs only a short search at the channel's start.
void CubaseTrackChannel::readMixer (std::size_t first, std::size_t end, std::size_t eventEnd, CubaseDocument& document)
{
    auto role = cubaseMixerRole (bytes, first, end);
    if (role.empty())
        return;
    const Search find { bytes, fileMarks, fileOffset };
    const auto membersEnd = ownMembersEnd (find, first, end);
    const auto routing = busRouting (find, first, membersEnd);
    if (! routing.key)
        return;

    CubaseMixerChannel channel;
    channel.id = "cubase_bus_" + std::to_string (*routing.key);
    channel.name = cubaseChannelName (bytes, first, end);
    channel.role = std::move (role);
    channel.key = routing.key;
    channel.destination = routing.destination;
    channel.mute = cubaseChannelMuted (bytes, first, end);

    // An automated channel is still appended, with its volume and pan left unset.
    if (! cubaseTrackAutomated (bytes, end, eventEnd, width, automationClasses()))
    {
        const auto levels = channelLevels (find, first, end, membersEnd, false, cubase16 (document));
        channel.volume = levels.volume;
        channel.pan = levels.pan;
    }

    document.mixerChannels.push_back (std::move (channel));
}
} // namespace tonvik
