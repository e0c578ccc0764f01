#include "Core/Formats/FlStudio/FlEventStream.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlLimits.h"

#include <algorithm>
#include <cstdio>

namespace tonvik
{
namespace
{
constexpr std::size_t headerEnd = 14;
constexpr std::size_t streamStart = 22;

std::string atByte (std::size_t offset, std::size_t eventsRead)
{
    char text[80];
    std::snprintf (text, sizeof text, " (Byte %zu, Ereignis %zu)", offset, eventsRead);
    return text;
}

std::string hexId (std::uint8_t id)
{
    char text[3];
    std::snprintf (text, sizeof text, "%02x", id);
    return text;
}

std::size_t dataSize (std::uint8_t id)
{
    if (id == flstudio::threeByteEvent)
        return 3;
    if (id < 64)
        return 1;
    if (id < 128)
        return 2;
    return 4;
}

/** The lists of fixed-size records, whose data a run of zero bytes cannot be. */
bool holdsRecords (std::uint8_t id)
{
    return id == flstudio::controllerPoints || id == flstudio::notesEvent || id == flstudio::mixerParameters
        || id == flstudio::playlistEvent;
}

/** Whether more than `longest` zero bytes stand in a row. Such a run covers a whole window of
    half its length, so only windows of zeros are measured; in records the first bytes of a
    window mostly tell that it is none. */
bool holdsZeroRun (const std::uint8_t* data, std::uint64_t size, std::size_t longest)
{
    const std::uint64_t window = (longest + 1) / 2;
    const auto zero = [] (std::uint8_t b) { return b == 0; };
    for (std::uint64_t start = 0; window > 0 && start + window <= size; start += window)
    {
        if (! std::all_of (data + start, data + start + window, zero))
            continue;
        auto from = start, to = start + window;
        while (from > 0 && data[from - 1] == 0)
            --from;
        while (to < size && data[to] == 0)
            ++to;
        if (to - from > longest)
            return true;
    }
    return false;
}

FlReadResult refused (std::string error)
{
    FlReadResult result;
    result.error = std::move (error);
    return result;
}
} // namespace

std::vector<const FlEvent*> FlDocument::all (std::uint8_t id) const
{
    std::vector<const FlEvent*> found;
    for (const auto& event : events)
        if (event.id == id)
            found.push_back (&event);
    return found;
}

const FlEvent* FlDocument::first (std::uint8_t id) const
{
    for (const auto& event : events)
        if (event.id == id)
            return &event;
    return nullptr;
}

FlVersion splitFlVersion (std::string text)
{
    FlVersion version;
    std::int64_t numbers[4] = {};
    std::size_t part = 0;
    bool digitSeen = false;

    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            // A number too long for its field reads as no version rather than a wrapped one.
            numbers[part] = numbers[part] * 10 + (c - '0');
            if (numbers[part] > INT32_MAX)
                return { std::move (text) };
            digitSeen = true;
        }
        else if (c == '.' && part <= 2 && digitSeen)
            ++part;
        else
            return { std::move (text) };
    }

    version.text = std::move (text);
    if (digitSeen)
    {
        version.major = static_cast<std::int32_t> (numbers[0]);
        version.minor = static_cast<std::int32_t> (numbers[1]);
        version.patch = static_cast<std::int32_t> (numbers[2]);
        version.build = static_cast<std::int32_t> (numbers[3]);
    }
    return version;
}

namespace
{
/** Reads the events from the stream's start up to `end` into `document`; the reason when they
    do not fit, else empty. */
std::string readEvents (const std::uint8_t* bytes, std::uint64_t end, FlDocument& document)
{
    std::uint64_t position = streamStart;

    // Where the run of zero events the last events form began, and how long it is.
    std::size_t zeroRun = 0;
    std::uint64_t zeroRunStart = 0;
    std::size_t zeroRunEvents = 0;
    const auto zeroed = [&] {
        return "nur Nullbytes statt Ereignissen, die Datei ist beschaedigt" + atByte (zeroRunStart, zeroRunEvents);
    };

    while (position < end)
    {
        const auto start = position;
        const auto place = [&] { return atByte (start, document.events.size()); };
        FlEvent event;
        event.id = bytes[position++];

        if (event.id < 192)
            event.size = dataSize (event.id);
        else
        {
            std::uint64_t size = 0;
            for (int shift = 0;; shift += 7)
            {
                if (position >= end)
                    return "die Laengenzahl laeuft ueber das Stromende hinaus" + place();
                const auto byte = bytes[position++];
                if (shift == 28 && (byte & 0x80) != 0)
                    return "die Laengenzahl ist unplausibel lang" + place();
                size |= static_cast<std::uint64_t> (byte & 0x7f) << shift;
                if ((byte & 0x80) == 0)
                    break;
            }
            event.size = size;
        }

        if (event.size > end - position)
            return "Ereignis 0x" + hexId (event.id) + " will " + std::to_string (event.size) + " Byte, es sind nur noch "
                 + std::to_string (end - position) + " Byte" + place();

        event.offset = position;
        if (event.id < 192)
            event.value = flstudio::readLittle (bytes + position, static_cast<std::size_t> (event.size));
        else if (event.id == flstudio::versionEvent && document.version.text.empty())
        {
            const auto* text = reinterpret_cast<const char*> (bytes + position);
            std::string_view data (text, static_cast<std::size_t> (event.size));
            document.version = splitFlVersion (std::string (data.substr (0, data.find ('\0'))));
        }

        if (holdsRecords (event.id) && holdsZeroRun (bytes + position, event.size, flstudio::maxZeroBytesInARecordList))
            return "Ereignis 0x" + hexId (event.id) + " haelt Nullbytes statt Saetzen, die Datei ist beschaedigt" + place();

        if (event.id != flstudio::channelOn || event.value != 0)
            zeroRun = 0;
        else if (zeroRun++ == 0)
        {
            zeroRunStart = start;
            zeroRunEvents = document.events.size();
        }
        if (zeroRun > flstudio::maxZeroEventsInARow)
            return zeroed();

        document.events.push_back (event);
        position += event.size;
    }
    if (zeroRun > 0)
        return zeroed();
    return {};
}
} // namespace

FlReadResult readFlStudio (const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr || length < headerEnd)
        return refused ("zu kurz fuer den Kopf: " + std::to_string (bytes == nullptr ? 0 : length) + " Byte");
    if (std::string_view (reinterpret_cast<const char*> (bytes), flHeaderTag.size()) != flHeaderTag)
        return refused (flNoHeaderTag);
    if (const auto headerLength = flstudio::readLittle (bytes + 4, 4); headerLength != 6)
        return refused ("Kopflaenge ist " + std::to_string (headerLength) + ", erwartet 6");

    FlDocument document;
    document.format = static_cast<std::int16_t> (flstudio::readLittle (bytes + 8, 2));
    document.channelCount = flstudio::readLittle (bytes + 10, 2);
    document.ppq = flstudio::readLittle (bytes + 12, 2);

    if (length < streamStart || std::string_view (reinterpret_cast<const char*> (bytes + headerEnd), 4) != "FLdt")
        return refused ("kein FLdt hinter dem Kopf" + atByte (headerEnd, 0));
    const std::uint64_t streamLength = flstudio::readLittle (bytes + 18, 4);
    const std::uint64_t available = length - streamStart;
    if (streamLength > available)
        return refused ("FLdt nennt " + std::to_string (streamLength) + " Byte, die Datei hat nur noch "
                        + std::to_string (available) + " Byte");

    // FL Studio writes its events to the end of the file, so a stated length that falls short
    // is damage: the events are read on to the end where they run there, and otherwise what
    // follows the stated stream is counted as not read.
    if (streamLength < available)
    {
        FlDocument whole = document;
        if (readEvents (bytes, length, whole).empty())
        {
            whole.streamLengthShortBy = available - streamLength;
            FlReadResult result;
            result.document = std::move (whole);
            return result;
        }
    }
    if (auto error = readEvents (bytes, streamStart + streamLength, document); ! error.empty())
        return refused (std::move (error));
    document.bytesAfterStream = available - streamLength;

    FlReadResult result;
    result.document = std::move (document);
    return result;
}
} // namespace tonvik
