/*
 * Finds the arrangement and makes a track of each of its rows. A row holds only an environment
 * object's number, so the way to its strip goes over the name: number to object name, then name to
 * channel strip, which gives kind, levels, settings' name and plug-ins. The strips are gathered in
 * one pass in file order, because a slot or settings record belongs to the strip before it.
 */
#include "Core/Formats/Logic/LogicOlderParts.h"

#include "Core/Formats/Logic/LogicPluginSlot.h"
#include "Core/Formats/Logic/LogicStripLevels.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <map>
#include <optional>

namespace tonvik::logic
{
namespace
{
// The rows begin where a plain sequence record ends, so a record of 934 bytes holds two, at 814
// and 874.
constexpr std::size_t sequenceSize = 814;
constexpr std::size_t rowSize = 60;

// Environment object: 40 40 at 2, its number at 16, its name at 158.
constexpr std::size_t objectNumberAt = 16;
constexpr std::size_t objectNameAt = 158;
constexpr std::size_t nameRoom = 64;

// The mixer's records carry 34 12 at 10 and their kind at 4: channel strips (0x40 to 0x4F, the
// name at 60 after a blank), then the strip's plug-in slots (1) and its settings' name (5).
constexpr std::uint16_t mixerMark = 0x1234;
constexpr std::uint16_t audioStrip = 0x40, instrumentStrip = 0x43, slotRecord = 1, settingsRecord = 5;
constexpr std::size_t stripNameAt = 60;
constexpr std::size_t settingsNameAt = 16;
constexpr std::size_t slotNumberAt = 6;

// The size test also covers the two bytes read at 2 and 3.
bool isObject (const OlderSong& song, const OlderRecord& record)
{
    return record.size > objectNameAt && song.bytes[record.at + 2] == 0x40 && song.bytes[record.at + 3] == 0x40;
}

// A record too short for the mark reads as 0 there and so is none of the mixer's.
std::optional<std::uint16_t> mixerKind (const OlderSong& song, const OlderRecord& record)
{
    if (record.isSequence() || song.field16 (record, 10) != mixerMark)
        return std::nullopt;
    return song.field16 (record, 4);
}

// Wider than the two kinds that become tracks: a strip of another kind must still end the one
// before it, or its plug-ins would go to the wrong strip.
bool isStrip (std::uint16_t kind)
{
    return kind >= 0x40 && kind <= 0x4F;
}

/** A channel strip with what follows it up to the next strip. */
struct Strip
{
    std::uint16_t kind = 0;
    // The strip's own record alone, from which readStripLevels takes the levels.
    Bytes bytes;
    std::string settings;
    std::vector<PluginSlot> plugins;
};

std::string validText (std::string text)
{
    return isValidUtf8 (text) ? text : escapeInvalidUtf8 (text);
}

/** The strips by their names, the first of each name. */
std::map<std::string, Strip> stripsByName (const OlderSong& song)
{
    std::map<std::string, Strip> strips;
    // Points into the map, whose elements stay in place as others are added. It is null before the
    // first strip and after a strip whose name is taken, so that records behind a repeated strip
    // are dropped rather than added to the first.
    Strip* current = nullptr;
    for (const auto& record : song.records)
    {
        const auto kind = mixerKind (song, record);
        if (! kind)
            continue;
        if (isStrip (*kind))
        {
            auto name = song.text (record, stripNameAt, nameRoom);
            // Takes off one blank, so that the name equals the object's; the lookup is exact.
            if (! name.empty() && name.front() == ' ')
                name.erase (0, 1);
            const auto [placed, added] = strips.try_emplace (name, Strip { *kind, song.recordBytes (record), {}, {} });
            current = added ? &placed->second : nullptr;
            continue;
        }
        if (current == nullptr)
            continue;
        // Only a name ending in ".cst" counts: "Grand Piano.cst" gives "Grand Piano". A bare
        // ".cst" leaves the settings empty, and a later record may still fill them.
        if (*kind == settingsRecord && current->settings.empty())
        {
            auto name = song.text (record, settingsNameAt, nameRoom);
            if (name.size() > 4 && name.ends_with (".cst"))
                current->settings = validText (name.substr (0, name.size() - 4));
        }
        else if (*kind == slotRecord)
        {
            // Must run in file order, since addPluginSlot looks at the plug-ins already gathered
            // to decide which one is the instrument.
            addPluginSlot (current->plugins, song.recordBytes (record), song.field16 (record, slotNumberAt), current->kind == instrumentStrip);
        }
    }
    return strips;
}

// Names stay as raw bytes here, like the strips' keys; repairing only one side would break the
// match. The first object of a number is kept.
std::map<std::uint32_t, std::string> objectNames (const OlderSong& song)
{
    std::map<std::uint32_t, std::string> names;
    for (const auto& record : song.records)
        if (isObject (song, record))
            names.try_emplace (song.field32 (record, objectNumberAt), song.text (record, objectNameAt, nameRoom));
    return names;
}

/** The track rows behind the arrangement's record: a place other than 0 at 4. */
std::vector<std::uint32_t> trackObjects (const OlderSong& song, const OlderRecord& arrangement)
{
    std::vector<std::uint32_t> objects;
    // A row cut off by the record's end is not read. A row counts only with 1 in its first field,
    // and names its object at 8.
    for (auto row = sequenceSize; row + rowSize <= arrangement.size; row += rowSize)
        if (song.field16 (arrangement, row) == 1 && song.field32 (arrangement, row + 4) != 0)
            objects.push_back (song.field32 (arrangement, row + 8));
    return objects;
}
} // namespace

// The first sequence with whole rows behind it, at least one of them a track. The size must exceed
// 814, as a remainder of 0 would also fit a sequence without rows. The result points into
// song.records, and readOlderRegions relies on that address.
const OlderRecord* olderArrangement (const OlderSong& song)
{
    for (const auto& record : song.records)
        if (record.isSequence() && record.size > sequenceSize && (record.size - sequenceSize) % rowSize == 0
            && ! trackObjects (song, record).empty())
            return &record;
    return nullptr;
}

void readOlderTracks (const OlderSong& song, const OlderRecord& arrangement, Document& document)
{
    const auto names = objectNames (song);
    const auto strips = stripsByName (song);
    for (const auto object : trackObjects (song, arrangement))
    {
        // The object and its strip carry the same name, which GarageBand gives and no one edits.
        const auto name = names.find (object);
        const auto strip = name == names.end() ? strips.end() : strips.find (name->second);
        // An unknown object, a name without a strip and a strip of another kind all count as
        // unreadable; the end test must come before the strip is looked into.
        if (strip == strips.end() || (strip->second.kind != audioStrip && strip->second.kind != instrumentStrip))
        {
            ++document.tracksUnreadable;
            continue;
        }
        Track track;
        track.object = object;
        track.kind = strip->second.kind == audioStrip ? TrackKind::audio : TrackKind::instrument;
        // The settings' name goes before the object's own; it was made valid UTF-8 when the strip
        // was read.
        track.name = strip->second.settings.empty() ? validText (name->second) : strip->second.settings;
        track.plugins = strip->second.plugins;
        readStripLevels (strip->second.bytes, track);
        document.tracks.push_back (std::move (track));
    }
}
} // namespace tonvik::logic
