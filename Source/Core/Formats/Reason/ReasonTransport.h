#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <vector>

/*  Tempo and time signature: the song info (SNGI) holds the values at the start, the transport
    track's tempo and time-signature lanes the changes. Only the start values are carried over;
    that they change is said by empty automation elements. Raw tempos are thousandths of a BPM;
    a time signature point holds the numerator in its low byte and the denominator above. */
namespace tonvik::reason
{
struct SongPoint
{
    /** Ticks from the song's start. */
    std::uint64_t time = 0;
    std::uint32_t value = 0;
};

struct SongClip
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::vector<SongPoint> points;
};

/** What the transport lanes of a song gave, gathered while its tracks are walked. */
struct TransportLanes
{
    bool tempoLaneSeen = false;

    /** Every lane of that kind was read without an unreadable clip (true without lanes). */
    bool tempoLanesReadable = true;
    bool signatureLanesReadable = true;

    std::vector<SongClip> tempoClips;
    std::vector<SongClip> signatureClips;
};

/** Appends the readable clips of a transport lane to `clips`; false when one could not be read.
    Unreadable clips and points with extra data are counted. */
bool readTransportLane (const ReasonDocument& document, std::uint64_t lane, std::vector<SongClip>& clips, std::int64_t& unreadable,
                        std::int64_t& extraPoints);

/** The song's start tempo and time signature and whether they change. */
struct Transport
{
    std::optional<XmlNode> tempo;
    std::optional<XmlNode> timeSignature;
    bool tempoChanges = false;
    bool signatureChanges = false;

    /** "reason_tempo_unklar" and "reason_taktart_unklar", in that order, as raised, then the
        changes of tempo and time signature left out. */
    std::vector<ImportFinding> findings;

    /** The tempo could not be written as text: the conversion is refused. */
    bool tempoUnwritable = false;
};

Transport transportOf (const ReasonDocument& document, const TransportLanes& lanes);

/** A time signature as a song holds it: a numerator of at least 1 and a power of two below. */
bool usableSignature (std::uint32_t numerator, std::uint32_t denominator);

/** The start tempo of a song (thousandths of a BPM, above 0) as the tree's "Tempo" element;
    nothing when it cannot be written. */
std::optional<XmlNode> tempoElement (std::uint32_t thousandths);

XmlNode timeSignatureElement (std::uint32_t numerator, std::uint32_t denominator);
} // namespace tonvik::reason
