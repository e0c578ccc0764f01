/*
 * Walks the event list of an FL Studio document once and sorts its data into channels, patterns,
 * playlist clips, markers, tempo and time signature. Events carry no owner of their own, so
 * gatherFlStudio remembers the channel, pattern and marker last met and files what follows under
 * them. Record lists go to readNotes, readControllers and readPlaylist, which append to the
 * gathered lists. What can't be taken over is counted in Losses during the walk and turned into
 * findings afterwards. Work that needs the whole stream, such as old playlist items, step notes
 * and the check of note channels, also waits until the walk is over.
 */
#include "Core/Formats/FlStudio/FlGathering.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlLevels.h"
#include "Core/Formats/FlStudio/FlStepNotes.h"
#include "Core/Formats/FlStudio/FlVersionRules.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tonvik::flstudio
{
namespace
{
std::string sixDecimals (double value)
{
    char text[64];
    const auto written = std::to_chars (text, text + sizeof text, value, std::chars_format::fixed, 6);
    return written.ec == std::errc() ? std::string (text, written.ptr) : std::string ("?");
}

void addFinding (std::vector<ImportFinding>& findings, std::string code, std::string detail, std::int64_t count = 1)
{
    findings.push_back ({ std::move (code), std::move (detail), count });
}

/** Where each pattern number sits in the gathered patterns; a damaged file can select a
    million different patterns, which a search through the list would not survive. */
using PatternIndex = std::unordered_map<std::int32_t, std::size_t>;

// Finds the pattern by number or appends an empty one. The reference points into a vector, so it
// holds only until the next new pattern is added; callers use it at once and don't keep it.
FlPattern& patternFor (std::int32_t number, FlGathered& gathered, PatternIndex& index)
{
    auto& patterns = gathered.patterns;
    const auto [place, added] = index.try_emplace (number, patterns.size());
    if (added)
        patterns.push_back ({ number, {}, {}, {} });
    return patterns[place->second];
}

void readDenominator (std::uint32_t value, const FlVersion& version, FlGathered& gathered, std::vector<ImportFinding>& findings)
{
    // 4 is the one value that both readings agree on, because 16 / 4 is 4 again, so it needs no
    // version check.
    if (value == 4)
    {
        gathered.denominator = 4;
        return;
    }
    if (value == 1 || value == 2 || value == 8 || value == 16)
    {
        // From FL 12 on the value counts sixteenths per beat: 2 gives 16 / 2 = denominator 8.
        // Before that, 2 could mean 2 or 8, so the denominator stays empty and both readings go
        // into the finding. A later event can still set it.
        const auto other = static_cast<std::int32_t> (16 / value);
        if (version.major >= 12)
            gathered.denominator = other;
        else
            addFinding (findings, tonvik::finding ("taktart_nenner_mehrdeutig"),
                        "Wert " + std::to_string (value) + " in FL " + version.text + " heisst entweder Nenner "
                            + std::to_string (value) + " oder Nenner " + std::to_string (other));
        return;
    }
    addFinding (findings, tonvik::finding ("taktart_nenner_unplausibel"), "Wert " + std::to_string (value) + " ist keine Zweierpotenz von 1 bis 16");
}

void readTempo (const FlEvent& event, FlGathered& gathered, std::vector<ImportFinding>& findings)
{
    // The old event holds whole beats per minute, the other one thousandths: 140000 gives 140.0.
    const double tempo = event.id == oldTempo ? event.value : event.value / 1000.0;
    if (tempo < 10 || tempo > 522)
    {
        addFinding (findings, tonvik::finding ("tempo_unplausibel"),
                    "Ereignis " + std::to_string (event.id) + " traegt " + std::to_string (event.value) + ", das sind "
                        + sixDecimals (tempo) + " Schlaege je Minute; erlaubt sind 10 bis 522");
        return;
    }
    // The first tempo that is in range and can be written wins. Later ones, even equal ones, only
    // add a finding, while a rejected one leaves the place free for the next.
    const auto text = shortestNumberText (tempo, false);
    if (! text)
        addFinding (findings, tonvik::finding ("tempo_nicht_schreibbar"), sixDecimals (tempo));
    else if (gathered.tempoText)
        addFinding (findings, tonvik::finding ("tempo_mehrfach"), "schon " + *gathered.tempoText + ", jetzt " + *text);
    else
    {
        gathered.tempoText = text;
        gathered.tempo = tempo;
    }
}

float floatAt (const std::uint8_t* p)
{
    // Goes through the integer value, so the pointer needs no float alignment: bytes 00 00 80 bf
    // give 0xbf800000, which is -1.0.
    return std::bit_cast<float> (readLittle (p, 4));
}

/** Moves the notes that name a channel the file never creates out of every pattern; returns
    how many there were. */
std::int64_t removeNotesWithoutChannel (FlGathered& gathered)
{
    const auto channels = gathered.channels.size();
    std::int64_t removed = 0;
    for (auto& pattern : gathered.patterns)
    {
        auto& notes = pattern.notes;
        // Channel numbers are indexes, so with 3 channels a note naming 3 or more has no owner.
        // The remaining notes keep their order.
        const auto kept = std::remove_if (notes.begin(), notes.end(), [&] (const FlNote& note) { return note.channel >= channels; });
        removed += notes.end() - kept;
        notes.erase (kept, notes.end());
    }
    return removed;
}

// Writes one finding per distinct text, in order of first appearance, with the number both in the
// text and as the finding's count.
void reportTally (std::vector<ImportFinding>& findings, const char* code, const Tally& tally, const char* unit)
{
    for (const auto& [text, count] : tally.entries)
        addFinding (findings, code, text + ": " + std::to_string (count) + unit, count);
}

/** What the loop counts for the findings at its end. */
struct Losses
{
    // New-channel events whose value differs from the channel's index. A single one makes
    // gatherFlStudio drop the types of all channels.
    std::int64_t channelMismatches = 0;
    std::int64_t notesWithoutPattern = 0;
    std::int64_t unreadableControllers = 0;
    // Note lists whose size is no multiple of the record size; they are skipped whole, since the
    // record boundaries are in doubt.
    std::int64_t crookedNotes = 0;
    std::int64_t crookedPlaylists = 0;
    bool signatureSkipped = false;
    Tally oldItemsUnplaced;
    // Set by a type event even when no channel is current, so it tells whether the file knows
    // types at all.
    bool typeSeen = false;
    Tally names;
    Tally flags;
    Tally signatures;
    Tally entries;
    Tally markerKinds;
};

/** The place of a channel or pattern met in the stream; -1 when none is current. */
using Current = std::int64_t;

/** Places the playlist items of FL 1 to 3, each one bar of `steps` sixteenths long at its bar. */
void placeOldPlaylist (const std::vector<std::uint32_t>& items, std::optional<std::uint32_t> steps, std::uint32_t ppq,
                       FlGathered& gathered, Tally& unplaced)
{
    // Steps are sixteenths, a quarter of `ppq` each, so steps times ppq is four times the bar
    // length. Keeping the product undivided lets the loop see whether a bar is a whole number of
    // ticks: 16 steps at 96 ppq give 1536, a bar of 384 ticks.
    const std::uint64_t stepTicks = std::uint64_t { steps.value_or (0) } * ppq;
    for (const auto item : items)
    {
        const std::uint64_t bar = item & 0xffff;
        if (steps.value_or (0) == 0)
            countUp (unplaced, "die Datei nennt keine Musterlaenge (Ereignis 0x11)");
        else if (stepTicks % 4 != 0)
            countUp (unplaced, "eine Musterlaenge von " + std::to_string (*steps) + " Schritten ist bei " + std::to_string (ppq)
                                   + " Ticks je Viertel keine ganze Zahl von Ticks");
        else if ((bar + 1) * (stepTicks / 4) > UINT32_MAX)
            countUp (unplaced, "der Takt liegt hinter dem Ende der Zeitachse");
        else
        {
            // Both casts fit, because the check above covers the end of the clip and not just its
            // start. With bars of 384 ticks, item 0x00020003 places pattern 2 at 3 * 384 = 1152.
            const auto barTicks = static_cast<std::uint32_t> (stepTicks / 4);
            gathered.patternClips.push_back (
                { static_cast<std::uint32_t> (bar) * barTicks, barTicks, static_cast<std::int32_t> (item >> 16), false });
        }
    }
}

void readPlaylistEvent (const std::uint8_t* data, std::size_t size, const FlVersion& version, FlGathered& gathered, Losses& losses)
{
    const auto byVersion = flClipRecordSize (version);
    const auto bySignature = version.major >= 10 ? flClipSizeBySignature (data, size) : 0;
    auto recordSize = byVersion;
    // The size found in the data replaces the version's size only when it contradicts it. A
    // multiple is no contradiction: with 32 from the version, a signature of 64 keeps 32, while 60
    // takes over. Testing byVersion for 0 first also keeps the remainder from dividing by zero.
    if (bySignature != 0 && bySignature != byVersion && (byVersion == 0 || bySignature % byVersion != 0))
    {
        countUp (losses.signatures, "FL " + version.text + ": Tabelle " + std::to_string (byVersion) + ", Signatur "
                                        + std::to_string (bySignature) + " Byte");
        recordSize = bySignature;
    }
    // Must come before the remainder below, which can't be taken with a size of 0.
    if (recordSize == 0)
        countUp (losses.entries, "Satzgroesse 0 nicht belegt");
    else if (size % recordSize != 0)
        ++losses.crookedPlaylists;
    else
        readPlaylist (data, size, recordSize, gathered, losses.entries);
}
} // namespace

NoteLayout noteLayoutFor (const FlVersion& version)
{
    NoteLayout layout;
    layout.size = flNoteRecordSize (version);
    // The offsets depend on the record size alone, except that byte 18 counts as the release only
    // in 24-byte records from FL 12 on. readNotes checks that they lie within the record.
    layout.velocityOffset = layout.size == 20 ? 17 : 21;
    layout.releaseOffset = layout.size == 24 && version.major >= 12 ? 18 : 0;
    return layout;
}

void readNotes (const std::uint8_t* bytes, std::size_t length, const NoteLayout& layout, FlPattern& pattern, Tally& flagTally)
{
    const std::size_t size = layout.size;
    // A size of 0 would keep the loop below from advancing, and 13 is the least that still holds
    // the key at +12. Layouts with an offset outside the record add no notes at all.
    if (size == 0 || length < size || std::max (layout.velocityOffset, layout.releaseOffset) >= size || size < 13)
        return;
    for (std::size_t at = 0; at + size <= length; at += size)
    {
        const auto* record = bytes + at;
        FlNote note;
        note.position = readLittle (record, 4);
        const auto flags = readLittle (record + 4, 2);
        note.channel = readLittle (record + 6, 2);
        note.length = readLittle (record + 8, 4);
        note.key = record[12];
        note.velocity = record[layout.velocityOffset];
        // Without a release offset the note's release stays unset, which differs from a stored
        // release of 0.
        if (layout.releaseOffset != 0)
            note.release = record[layout.releaseOffset];
        // Only counted, never a reason to drop the note: flags 0x4010 are tallied under "16400".
        if (flags != 0x4000 && flags != 0x4008)
            countUp (flagTally, std::to_string (flags));
        pattern.notes.push_back (note);
    }
}

void readControllers (const std::uint8_t* bytes, std::size_t length, FlPattern& pattern)
{
    // Trailing bytes that don't fill a point are ignored. The value is stored as 32 bits and
    // reinterpreted as signed, so ff ff ff ff becomes -1.
    for (std::size_t at = 0; at + 12 <= length; at += 12)
    {
        const auto* record = bytes + at;
        pattern.controllers.push_back ({ readLittle (record, 4), record[4], record[5], record[6], record[7],
                                         static_cast<std::int32_t> (readLittle (record + 8, 4)) });
    }
}

void readPlaylist (const std::uint8_t* bytes, std::size_t length, std::uint32_t recordSize, FlGathered& gathered, Tally& entryTally)
{
    // Every form reads up to byte 19; smaller records are no playlist items.
    if (recordSize < 20)
        return;
    // 28-byte records end with the two floats at 20 and 24. Others have them at 24 and 28 and so
    // need at least 32 bytes; records of 20 or 24 bytes have none, and their clips keep -1 in both
    // offsets.
    const std::size_t offsetsAt = recordSize == 28 ? 20 : 24;
    const bool hasOffsets = offsetsAt + 8 <= recordSize;

    for (std::size_t at = 0; at + recordSize <= length; at += recordSize)
    {
        const auto* record = bytes + at;
        const auto position = readLittle (record, 4);
        const auto base = readLittle (record + 4, 2);
        const auto item = readLittle (record + 6, 2);
        const auto itemLength = readLittle (record + 8, 4);

        // Base 0 means the old form only in records of up to 32 bytes. In longer ones it falls
        // through to the check below and is counted as not placed.
        if (recordSize <= 32 && base == 0)
        {
            if (item == patternBase || item == 0x6000)
            {
                const auto high = record[recordSize == 28 ? 14 : 13];
                // The old form counts patterns down from 999: low byte 230 and high byte 3 give
                // 230 + 768 = 998, hence pattern 1. The mute bit isn't read for this form.
                gathered.patternClips.push_back ({ position, itemLength, 999 - (record[12] + 256 * high), false });
            }
            else
                countUp (entryTally, "alte Form, Sockel " + std::to_string (base));
            continue;
        }
        if (base != patternBase)
        {
            countUp (entryTally, "alte Form, Sockel " + std::to_string (base));
            continue;
        }

        // Byte 19 exists in shorter records too, but its bit 5 counts as mute only from 32 bytes
        // on.
        const bool muted = recordSize >= 32 && (record[19] & 0x20) != 0;
        // One 16-bit field serves both kinds: values below patternBase are channel indexes, and
        // from there up they are pattern numbers, so patternBase + 3 is pattern 3.
        if (item < patternBase)
        {
            FlAudioPlacement clip { position, itemLength, static_cast<std::int32_t> (item), muted };
            if (hasOffsets)
            {
                clip.startOffset = floatAt (record + offsetsAt);
                clip.endOffset = floatAt (record + offsetsAt + 4);
            }
            gathered.channelClips.push_back (clip);
        }
        else
            gathered.patternClips.push_back ({ position, itemLength, static_cast<std::int32_t> (item - patternBase), muted });
    }
}

// Works in three stages: set up the rules of the version, walk the events, then finish and report.
// A refusal in the middle of the walk leaves `gathered` partly filled and the counted losses
// unreported, so the caller must look at the returned text first.
std::string gatherFlStudio (const FlDocument& document, const std::uint8_t* bytes, std::size_t length, FlGathered& gathered,
                            std::vector<ImportFinding>& findings)
{
    const auto& version = document.version;
    if (version.major < 1)
        return "die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt";

    const auto layout = noteLayoutFor (version);
    const bool ascii = flTextIsAscii (version);
    // Which event names a channel depends on the version, so it can't be a case label and is
    // compared in the default branch. The other name event is ignored.
    const auto channelNameEvent = ascii ? asciiChannelName : utf16ChannelName;
    const bool stepsKept = version.major >= 1 && version.major <= 11;
    // In FL 1 to 3 event 0x11 is taken as the pattern length in steps, so no time signature is
    // read from these files.
    const bool signatureUnknown = version.major >= 1 && version.major <= 3;
    std::optional<std::uint32_t> patternSteps;
    std::vector<std::uint32_t> oldPlaylistItems;

    // The channel is tracked twice because the two end at different events: selecting a pattern
    // ends nameChannel but not stepChannel, and the start of the mixer inserts ends only
    // stepChannel.
    Current pattern = -1, nameChannel = -1, stepChannel = -1, pendingMarker = -1;
    // Each flag lets the first text win. It is set even when the name was unreadable, so a later
    // event doesn't fill the gap.
    bool nameSet = false, samplePathSet = false, pluginNameSet = false, patternNameSet = false;
    Losses losses;
    PatternIndex patternIndex;
    // Call this only with a pattern selected: at -1, patternFor would create a pattern with the
    // number -1.
    const auto current = [&]() -> FlPattern& { return patternFor (static_cast<std::int32_t> (pattern), gathered, patternIndex); };

    const auto text = [&] (const std::uint8_t* data, std::size_t size)
    {
        std::string error;
        auto name = readName (data, size, ascii, error);
        if (! error.empty())
            countUp (losses.names, error);
        return name;
    };

    for (const auto& event : document.events)
    {
        // Compares by subtraction, since offset plus size could wrap around. The first test makes
        // sure that the difference isn't negative.
        if (event.offset > length || event.size > length - event.offset)
        {
            char hex[3];
            std::snprintf (hex, sizeof hex, "%02x", event.id);
            return "Ereignis 0x" + std::string (hex) + " zeigt hinter die uebergebenen Bytes";
        }
        const auto* data = bytes + event.offset;
        const auto size = static_cast<std::size_t> (event.size);
        // Fetched anew for each event, because a new channel can move the vector's elements and
        // leave an older pointer dangling.
        auto* channel = nameChannel >= 0 ? &gathered.channels[static_cast<std::size_t> (nameChannel)] : nullptr;

        switch (event.id)
        {
            case newChannel:
            {
                // The position decides, not the stored value: a second channel that carries 5
                // still becomes number 1 and counts as a mismatch.
                const auto number = static_cast<std::uint32_t> (gathered.channels.size());
                if (event.value != number)
                    ++losses.channelMismatches;
                gathered.channels.push_back ({});
                gathered.channels.back().number = number;
                nameChannel = stepChannel = number;
                // A new channel also ends the current pattern, so note lists that follow before
                // the next selection count as having no pattern.
                pattern = pendingMarker = -1;
                nameSet = samplePathSet = pluginNameSet = false;
                break;
            }
            case selectPattern:
                pattern = static_cast<std::int32_t> (event.value);
                // Called for its side effect: a pattern that is only selected still gets its
                // entry, and the order of first mention is kept.
                current();
                pendingMarker = -1;
                // Selecting the same pattern again allows a new name, which then replaces the
                // earlier one.
                patternNameSet = false;
                nameChannel = -1;
                break;
            case channelTypeEvent:
                losses.typeSeen = true;
                if (channel != nullptr && ! channel->type)
                    channel->type = event.value;
                break;
            case insertStart:
                stepChannel = -1;
                break;
            case stepVelocity:
            case stepPitch:
            case stepOn:
                if (stepsKept)
                    gathered.stepEvents.push_back ({ event.id, static_cast<std::int32_t> (pattern),
                                                     static_cast<std::int32_t> (stepChannel), event.value });
                break;
            case numeratorEvent:
                if (signatureUnknown)
                {
                    losses.signatureSkipped = true;
                    // The first event gives the steps for all old playlist items; later ones are
                    // ignored.
                    if (! patternSteps)
                        patternSteps = event.value;
                }
                else if (! gathered.numerator)
                {
                    // A zero leaves the numerator empty, so the next event can still set it.
                    if (event.value == 0)
                        addFinding (findings, tonvik::finding ("taktart_zaehler_unplausibel"), "Wert 0");
                    else
                        gathered.numerator = static_cast<std::int32_t> (event.value);
                }
                break;
            case denominatorEvent:
                if (signatureUnknown)
                    losses.signatureSkipped = true;
                else if (! gathered.denominator)
                    readDenominator (event.value, version, gathered, findings);
                break;
            case oldTempo:
            case tempoEvent:
                readTempo (event, gathered, findings);
                break;
            case markerEvent:
                // The top byte is the marker's kind, and only kind 0 is kept, where the value is
                // the position itself. 0x00000180 is a marker at tick 384; 0x08000180 is counted
                // as kind 8, and clearing pendingMarker keeps its name from reaching another
                // marker.
                if (event.value >= 0x1000000)
                {
                    countUp (losses.markerKinds, "Art " + std::to_string (event.value >> 24));
                    pendingMarker = -1;
                }
                else
                {
                    pendingMarker = static_cast<Current> (gathered.markers.size());
                    gathered.markers.push_back ({ event.value, {} });
                }
                break;
            case controllerPoints:
                // The pattern is tested first so that current() runs only with one selected. An
                // empty list passes and adds nothing.
                if (pattern != -1 && size % 12 == 0)
                    readControllers (data, size, current());
                else
                    ++losses.unreadableControllers;
                break;
            case notesEvent:
                if (pattern == -1)
                    ++losses.notesWithoutPattern;
                else if (size % layout.size != 0)
                    ++losses.crookedNotes;
                else
                    readNotes (data, size, layout, current(), losses.flags);
                break;
            case playlistEvent:
                readPlaylistEvent (data, size, version, gathered, losses);
                break;
            case oldPlaylistItem:
                // Only collected here, because the pattern length may come later in the stream
                // than the items that need it.
                if (signatureUnknown)
                    oldPlaylistItems.push_back (event.value);
                break;
            case samplePathEvent:
                if (channel != nullptr && ! samplePathSet)
                {
                    channel->samplePath = text (data, size);
                    samplePathSet = true;
                }
                break;
            case pluginNameEvent:
                // Counts only until the channel's own name has been read; a plugin name after that
                // is ignored.
                if (channel != nullptr && ! pluginNameSet && ! nameSet)
                {
                    channel->pluginName = text (data, size);
                    pluginNameSet = true;
                }
                break;
            case patternName:
                if (pattern != -1 && ! patternNameSet)
                {
                    current().name = text (data, size);
                    patternNameSet = true;
                }
                break;
            case markerName:
                if (pendingMarker >= 0)
                {
                    gathered.markers[static_cast<std::size_t> (pendingMarker)].name = text (data, size);
                    // A marker takes one name, so a second name event without a new marker is
                    // ignored.
                    pendingMarker = -1;
                }
                break;
            default:
                if (event.id == channelNameEvent && channel != nullptr && ! nameSet)
                {
                    channel->name = text (data, size);
                    nameSet = true;
                }
                break;
        }
    }

    placeOldPlaylist (oldPlaylistItems, patternSteps, document.ppq, gathered, losses.oldItemsUnplaced);
    // Three things must agree: a version before 2.5, no type event anywhere and channel numbers
    // without a mismatch. It is settled before stepNotes, which receives `gathered`.
    gathered.untypedAreSamplers = (version.major == 1 || (version.major == 2 && version.minor < 5)) && ! losses.typeSeen
                               && losses.channelMismatches == 0;
    stepNotes (gathered, static_cast<std::int32_t> (document.ppq), findings);

    if (losses.signatureSkipped)
        addFinding (findings, tonvik::finding ("fl_taktart_unbekannt"), "FL " + version.text + ": 0x11 ist die Musterlaenge in Schritten");

    const auto channelCount = std::to_string (gathered.channels.size());
    // Runs after stepNotes, so notes which that call puts into the patterns pass the same check.
    if (const auto removed = removeNotesWithoutChannel (gathered); removed > 0)
        addFinding (findings, tonvik::finding ("note_ohne_kanal"),
                    std::to_string (removed) + " Noten nennen einen Kanal, den die Datei nie anlegt; das Projekt hat "
                        + channelCount + " Kanaele. Ohne Instrument gibt es im Zielformat keinen Platz fuer sie.",
                    removed);
    if (const auto n = losses.channelMismatches; n > 0)
    {
        // One wrong number puts the link between channel and type in doubt, so the types of all
        // channels go, including those that matched. Names, paths and order stay.
        for (auto& channel : gathered.channels)
            channel.type.reset();
        addFinding (findings, tonvik::finding ("kanalnummern_nicht_fortlaufend"),
                    std::to_string (n) + " von " + channelCount
                        + " Kanaelen tragen nicht ihre eigene Nummer; die Reihenfolge gilt, der Wert nicht",
                    n);
    }
    if (const auto n = losses.notesWithoutPattern; n > 0)
        addFinding (findings, tonvik::finding ("noten_ohne_muster"), std::to_string (n) + " Notenlisten vor dem ersten Muster", n);
    if (const auto n = losses.unreadableControllers; n > 0)
        addFinding (findings, tonvik::finding ("fl_kurvenliste_nicht_lesbar"),
                    std::to_string (n) + " Kurvenlisten vor dem ersten Muster oder kein Vielfaches von 12 Byte", n);
    if (const auto n = losses.crookedNotes; n > 0)
        addFinding (findings, tonvik::finding ("notenliste_krumm"),
                    std::to_string (n) + " Listen sind kein Vielfaches von " + std::to_string (layout.size) + " Byte", n);
    if (const auto n = losses.crookedPlaylists; n > 0)
        addFinding (findings, tonvik::finding ("playlist_krumm"),
                    std::to_string (n) + " Listen sind kein Vielfaches von " + std::to_string (flClipRecordSize (version)) + " Byte", n);
    reportTally (findings, tonvik::finding ("name_kodierung_unbekannt"), losses.names, " mal");
    reportTally (findings, tonvik::finding ("note_unbekannte_flags"), losses.flags, " Noten");
    reportTally (findings, tonvik::finding ("playlist_groesse_nach_signatur"), losses.signatures, " Listen");
    reportTally (findings, tonvik::finding ("playlist_eintrag_nicht_uebernommen"), losses.entries, " Eintraege");
    reportTally (findings, tonvik::finding ("fl_alte_playlist_nicht_platziert"), losses.oldItemsUnplaced, " Eintraege");
    reportTally (findings, tonvik::finding ("marker_art_nicht_uebernommen"), losses.markerKinds, " Marker");

    // Comes last, when the channel list is complete and doubtful types are already cleared. The
    // empty text returned afterwards means that the document was accepted, even if there are
    // findings.
    gatherFlLevels (document, bytes, length, gathered);
    return {};
}
} // namespace tonvik::flstudio
