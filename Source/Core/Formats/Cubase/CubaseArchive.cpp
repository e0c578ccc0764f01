/*
 * Decodes the building blocks of the archive, which are counted texts, class markers, sized
 * objects and references by position, and passes each object filed to the reader for its class.
 * `object` resolves the class through `marker`, notes the object in `objectsRead` and moves the
 * position past the whole content, so a caller that wants the content walks it from `begin` under
 * its own `LimitScope`. `inner` does the filing, for objects met in place and, through
 * `readReferenced`, for those a reference names. Bounds go through `require` and the current
 * `limit`, and bytes that do not fit end in a `Failure` carrying their position.
 */
#include "Core/Formats/Cubase/CubaseArchive.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <algorithm>

namespace tonvik::cubase
{
Failure failureAt (std::uint64_t position, const std::string& text)
{
    return Failure ("Archive byte " + std::to_string (position) + ": " + text);
}

// The limit starts at the archive's full length. With w = 4 `topBit` is 0x80000000 and `allOnes`
// 0xFFFFFFFF; w = 8 has its own branch because shifting a 64-bit value by 64 is undefined.
Archive::Archive (const std::uint8_t* b, std::size_t n, int w, CubaseDocument& d, std::uint64_t offset, const ByteMarks* fileMarks)
    : bytes (b),
      length (n),
      width (w),
      limit (n),
      document (d),
      channel (b, n, w, fileMarks, static_cast<std::size_t> (offset)),
      topBit (std::uint64_t { 1 } << (8 * w - 1)),
      allOnes (w == 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * w)) - 1),
      fileOffset (offset)
{
}

void Archive::cutOffAt (std::uint64_t position) const
{
    throw failureAt (position, "file is cut off");
}

std::string Archive::string (std::uint64_t& position)
{
    require (position, 4);
    const auto count = readBe32 (bytes + position);
    position += 4;
    require (position, count);
    std::string_view text (reinterpret_cast<const char*> (bytes + position), count);
    position += count;

    // The mark goes first: a text ending in a zero byte and then the mark loses both, while a mark
    // followed by zero bytes stays.
    if (text.ends_with ("\xEF\xBB\xBF"))
        text.remove_suffix (3);
    while (! text.empty() && text.back() == '\0')
        text.remove_suffix (1);
    return std::string (text);
}

std::string Archive::marker (std::uint64_t& position)
{
    const auto w = static_cast<std::uint64_t> (width);

    // Real archives declare further classes (often base classes) with -2 right before the
    // marker of the object itself; they are only named for later references.
    for (;;)
    {
        const auto start = position;
        const auto value = integer (position);
        if (! marked (value))
            throw failureAt (start, "no marker");
        // Noted before the marker is resolved, so the diagnosis can point at a marker that then
        // fails.
        lastMarker = start;

        // -1 declares the class of the object that follows and ends the search; -2 only registers
        // a name, and the loop goes on to the next marker. Each pass moves forward, so the limit
        // bounds the loop.
        if (value == allOnes || value == allOnes - 1)
        {
            position += w;
            auto name = string (position);
            require (position, 2);
            position += 2;
            declarations[start] = name;
            if (value == allOnes)
                return name;
            continue;
        }

        // The low bits are the position of the declaring marker: with w = 4, 0x80000040 refers to
        // the declaration at byte 64.
        const auto target = value & ~topBit;
        if (const auto declared = declarations.find (target); declared != declarations.end())
        {
            position += w;
            return declared->second;
        }
        // The declaration may sit inside an object the walk skipped whole.
        auto name = declarationAt (target, start);
        if (! name)
            throw failureAt (start, "reference without marker");
        position += w;
        // Stored under the declaration's own position, so later references to it are found in the
        // map.
        declarations[target] = *name;
        return *name;
    }
}

std::optional<std::string> Archive::declarationAt (std::uint64_t at, std::uint64_t before)
{
    const auto w = static_cast<std::uint64_t> (width);
    // The order matters: `at` must lie below `before` for the unsigned subtraction not to wrap. A
    // declaration must also lie wholly ahead of the marker that refers to it.
    if (at >= before || before - at < w + 4 || before > length)
        return std::nullopt;
    const auto value = readBeWidth (bytes + at, width);
    if (value != allOnes && value != allOnes - 1)
        return std::nullopt;
    const auto count = readBe32 (bytes + at + w);
    if (count > before - at - w - 4)
        return std::nullopt;
    std::string_view name (reinterpret_cast<const char*> (bytes + at + w + 4), count);
    while (! name.empty() && name.back() == '\0')
        name.remove_suffix (1);
    return std::string (name);
}

Object Archive::object (std::uint64_t& position)
{
    const auto start = position;
    auto name = marker (position);
    const auto size = integer (position);
    const auto key = position;
    position += static_cast<std::uint64_t> (width);
    auto end = position + size;
    // Compared by subtraction because `position + size` can wrap for a huge size. A cut-off
    // archive has the end moved to its last byte, but only while the limit is the whole archive;
    // inside a narrower limit the object still fails.
    if (size > limit - position)
    {
        if (! cutOff || limit != length)
            throw failureAt (start, "object is cut off");
        end = length;
    }

    Object read { std::move (name), position, end };
    // The key is the position of the length field, the same number that references to objects
    // carry.
    objectsRead[key] = read.className;
    // A ring of eight: the ninth object overwrites the first.
    auto& last = recent[objectsSeen++ % recentObjectCount];
    last.className = read.className;
    last.begin = read.begin;
    last.end = read.end;
    position = read.end;
    return read;
}

void Archive::inside (const Object& o, std::uint64_t parentEnd) const
{
    if (o.end > parentEnd)
        throw failureAt (o.begin, o.className + " exceeds its parent object");
}

void Archive::eventHead (std::uint64_t& position, std::uint16_t& flags, double& start, double& eventLength, double& offset)
{
    require (position, 26);
    const auto* p = bytes + position;
    flags = readBe16 (p);
    start = readBeDouble (p + 2);
    eventLength = readBeDouble (p + 10);
    offset = readBeDouble (p + 18);
    position += 26;
}

void Archive::inner (const Object& o, CubaseTrack* track)
{
    // `referencedObject` does not register what it finds, so this does, under the same key as
    // `object`. It comes before the dispatch, so a list slot referring back to this object finds
    // it as read and does not enter it again.
    objectsRead[o.begin - static_cast<std::uint64_t> (width)] = o.className;
    const auto& name = o.className;

    if (name == "MAudioEvent" || name == "MPatternEvent" || name == "MMidiPartEvent")
    {
        // Without a track there is nowhere to file these events; they are dropped uncounted.
        if (track == nullptr)
            return;
        if (name == "MAudioEvent")
            track->audioClips.push_back (audio (o));
        else if (name == "MMidiPartEvent")
            track->parts.push_back (midiPart (o));
        else
            patternEvents.push_back (o);
    }
    else if (name == "MMarkerEvent" || name == "MRangeMarkerEvent")
    {
        if (markerTrack)
            cueMarker (o);
    }
    else if (name == "MTempoTrackEvent" || name == "TTempoTrack")
    {
        tempoTrack (o);
    }
    else if (name == "MSignatureTrackEvent" || name == "TSignatureTrack")
    {
        signatureTrack (o);
    }
    else if (name == "MMarkerTrackEvent")
    {
        markerTrackEvent (o);
    }
    else
    {
        ++document.counts[name];
    }
}

Object Archive::referencedObject (std::uint64_t position, const std::string& className)
{
    if (++referencedReads > maxReferencedReads)
        throw failureAt (position, "more than " + std::to_string (maxReferencedReads) + " referenced objects");

    // The object lies elsewhere in the archive, outside the one being read.
    LimitScope whole (*this, length);
    const auto size = integer (position);
    const auto begin = position + static_cast<std::uint64_t> (width);
    // `integer` has already shown that `begin` is within the archive, so the subtraction cannot
    // wrap.
    if (size > length - begin)
        throw failureAt (position, "object is cut off");
    return { className, begin, begin + size };
}

void Archive::readReferenced (std::uint64_t position, const std::string& className)
{
    const auto referenced = referencedObject (position, className);
    // The scope inside `referencedObject` ended with its return, so the limit is widened again for
    // the class's reader.
    LimitScope whole (*this, length);
    inner (referenced, nullptr);
}

std::vector<std::string> Archive::recentObjects() const
{
    std::vector<std::string> texts;
    // After 11 objects i runs from 3 to 10, which visits slots 3 to 7 and then 0 to 2; after fewer
    // than eight it starts at 0.
    for (auto i = objectsSeen - std::min (objectsSeen, recentObjectCount); i < objectsSeen; ++i)
    {
        const auto& object = recent[i % recentObjectCount];
        texts.push_back (object.className + "@" + std::to_string (object.begin) + ".." + std::to_string (object.end));
    }
    return texts;
}

std::optional<std::uint64_t> Archive::lastMarkerInFile() const
{
    if (! lastMarker)
        return std::nullopt;
    return fileOffset + *lastMarker;
}
} // namespace tonvik::cubase
