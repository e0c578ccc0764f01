#pragma once

#include "ArchiveWriter.h"

#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Arrangement archives laid out as real projects keep them: the root with its track list, track
// events with their list nodes, fields and channel objects, and the rest of the root.
namespace tonvik::test::cubase
{
struct WrittenTempoPoint
{
    float beatLength = 0.5f;
    double ticks = 0.0;
    double seconds = 0.0;
    std::uint16_t kind = 0;
};

struct WrittenSignature
{
    std::uint32_t bar = 0;
    std::uint16_t numerator = 4;
    std::uint16_t denominator = 4;
};

/** One record of a MIDI part: a note (status 0x90, data1 the key, data2 the velocity) or
    another event. */
struct WrittenRecord
{
    std::uint8_t status = 0x90;
    double start = 0.0;
    std::uint8_t channel = 0;
    std::uint8_t data1 = 60;
    std::uint8_t data2 = 100;
    double length = 480.0;
    std::uint8_t release = 64;
};

/** The head of a MIDI part event. */
struct WrittenPartHead
{
    std::uint16_t flags = 0;
    double start = 0.0;
    double length = 1920.0;
    double offset = 0.0;
};

class ArrangementWriter
{
public:
    explicit ArrangementWriter (int width = 4) : a (width)
    {
        a.open ("PArrangement");
        a.open ("MRoot");
        a.eventHead (0, 0.0, 600.0, 0.0);
    }

    ArchiveWriter a;
    std::vector<WrittenTempoPoint> tempoPoints { {} };
    float fixedTempo = 120.0f;
    std::uint16_t tempoMode = 0;
    std::vector<WrittenSignature> signatures { {} };

    /** Keys of the tempo and signature tracks, once the first list node has written them. */
    std::optional<std::size_t> tempoKey;
    std::optional<std::size_t> signatureKey;

    /** Keys of the track list and list node opened last. */
    std::size_t listKey = 0;
    std::size_t nodeKey = 0;

    /** Opens a track list (the root's has an empty name) that will hold `count` track events. */
    ArrangementWriter& openList (std::string_view name, std::uint32_t count)
    {
        listKey = a.open ("MTrackList");
        a.string (std::string (name) + '\0').u32 (1).real (1.0).u16 (0).u32 (count);
        return *this;
    }

    /** Opens a list node that will hold `count` events; the first one carries the tempo and
        signature tracks, later ones refer to them. */
    ArrangementWriter& openNode (std::string_view name, std::uint32_t count)
    {
        nodeKey = a.open ("MListNode");
        a.string (std::string (name) + '\0').u32 (0);
        if (tempoKey)
            a.integer (*tempoKey);
        else
            tempoKey = tempoTrack();
        if (signatureKey)
            a.integer (*signatureKey);
        else
            signatureKey = signatureTrack();
        a.u32 (count);
        return *this;
    }

    /** Opens a track event of `kind` with its head and a list node of `events` events. */
    ArrangementWriter& openTrack (std::string_view kind, std::string_view name, std::uint32_t events = 0)
    {
        a.open (kind);
        a.eventHead (0, 0.0, 576000.0, 0.0);
        return openNode (name, events);
    }

    /** Closes the list node, then writes the event's fields and channel object and closes it. */
    ArrangementWriter& closeTrack (std::string_view channelClass = "MMidiTrack")
    {
        a.close();
        a.u32 (1).raw ("OLOS").u16 (1).be (0, 8);
        a.object (channelClass);
        a.u32 (40).zeros (8);
        a.close();
        return *this;
    }

    ArrangementWriter& track (std::string_view kind, std::string_view name)
    {
        return openTrack (kind, name).closeTrack();
    }

    /** Opens a folder whose track list will hold `count` track events. */
    ArrangementWriter& openFolder (std::string_view name, std::uint32_t count)
    {
        a.open ("MFolderTrack");
        a.eventHead (0, 0.0, 600.0, 0.0);
        return openList (name, count);
    }

    ArrangementWriter& closeFolder()
    {
        a.close();
        a.u32 (0);
        a.object ("MTrack");
        a.close();
        return *this;
    }

    /** A marker event of a list node. */
    ArrangementWriter& marker (std::string_view name, double position, bool range = false)
    {
        a.open (range ? "MRangeMarkerEvent" : "MMarkerEvent");
        a.string (std::string (name) + '\0').zeros (6).real (position).real (position + 480.0);
        a.close();
        return *this;
    }

    /** A MIDI part event of a list node as Cubase 13 and 15 write it, its part holding
        `records`; gives the part's key, to which shared copies refer. */
    std::size_t midiPart (std::string_view name, const std::vector<WrittenRecord>& records, WrittenPartHead head = {})
    {
        a.open ("MMidiPartEvent");
        a.eventHead (head.flags, head.start, head.length, head.offset);
        a.declare ("MPartNode", false);
        const auto key = a.open ("MMidiPart");
        a.string (std::string (name) + '\0').u32 (0).integer (tempoKey.value_or (0)).integer (signatureKey.value_or (0));
        a.u32 (static_cast<std::uint32_t> (records.size()));
        const char* classes[] { "MMidiNote", "MMidiPolyPressure", "MMidiAfterTouch", "MMidiProgramChange", "MMidiController",
                                "MMidiPitchBend", "MMidiSysex" };
        a.u8 (static_cast<std::uint8_t> (std::size (classes)));
        a.declare ("MMidiEvent", false);
        for (const auto* c : classes)
            a.object (c);
        for (const auto& record : records)
            partRecord (record);
        a.close();
        partEventTail();
        return key;
    }

    /** A MIDI part event that plays the part of `key` from its own head. */
    ArrangementWriter& sharedPart (std::size_t key, WrittenPartHead head = {})
    {
        a.open ("MMidiPartEvent");
        a.eventHead (head.flags, head.start, head.length, head.offset);
        a.integer (key);
        partEventTail();
        return *this;
    }

    /** One record of a part: the status, its fields and, for a note, its length and release. */
    ArrangementWriter& partRecord (const WrittenRecord& record)
    {
        a.u8 (record.status).real (record.start).u8 (record.channel).u8 (record.data1).u8 (record.data2).u16 (0);
        const bool note = (record.status & 0xF0) == 0x90;
        a.u32 (note ? 2 : 1).raw ("GLFX").u16 (1).be (0, 8);
        if (note)
            a.raw ("TDRH").u16 (4).real (record.data2 / 127.0).real (record.length).zeros (16).u8 (record.release);
        return *this;
    }

    /** Closes the root's track list and writes the rest of the root with a marker track
        holding `markerNames` at the ticks 0, 480, ...; the tempo slot refers to `tempoSlot`
        when given, else to the tempo track. */
    Bytes finish (const std::vector<std::string>& markerNames = {}, std::optional<std::size_t> tempoSlot = {})
    {
        a.close();
        a.u32 (0).u16 (0).u32 (0);
        a.object ("FNPath");
        a.object ("PPool");
        a.open ("MMarkerTrackEvent");
        a.eventHead (0x20, 0.0, 576000.0, 0.0);
        openNode ("Marker", static_cast<std::uint32_t> (markerNames.size()));
        double position = 0.0;
        for (const auto& name : markerNames)
        {
            marker (name, position);
            position += 480.0;
        }
        a.close();
        a.u32 (0);
        a.close();
        a.integer (tempoSlot ? *tempoSlot : tempoKey.value_or (0)).integer (signatureKey.value_or (0));
        a.close();
        a.close();
        return a.bytes;
    }

private:
    void partEventTail()
    {
        a.u32 (1).raw ("treV").u16 (1).be (0, 8);
        a.close();
    }

    std::size_t tempoTrack()
    {
        const auto key = a.open ("MTempoTrackEvent");
        a.u32 (static_cast<std::uint32_t> (tempoPoints.size()));
        for (const auto& point : tempoPoints)
            a.u32 (std::bit_cast<std::uint32_t> (point.beatLength)).real (point.ticks).real (point.seconds).u16 (point.kind);
        a.u32 (std::bit_cast<std::uint32_t> (fixedTempo)).u16 (tempoMode).u32 (0);
        a.close();
        return key;
    }

    std::size_t signatureTrack()
    {
        const auto key = a.open ("MSignatureTrackEvent");
        a.u32 (static_cast<std::uint32_t> (signatures.size()));
        for (const auto& signature : signatures)
            a.u32 (signature.bar).u16 (signature.numerator).u16 (signature.denominator).zeros (8);
        a.u32 (0);
        a.close();
        return key;
    }
};
} // namespace tonvik::test::cubase
