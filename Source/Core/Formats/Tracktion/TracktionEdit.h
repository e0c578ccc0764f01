#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  A Tracktion edit as read, before any conversion. Plain values; cross references are indices
    into the edit's lists. Most numbers stay the texts the edit wrote and are parsed where they
    are used. Tempo and signature positions are beats (one beat is one note of the denominator in
    force), clip and marker positions seconds, note positions beats from the clip content's
    origin (older edits give them in seconds, see TracktionNote). */
namespace tonvik
{
inline constexpr double tracktionUnread = std::numeric_limits<double>::quiet_NaN();

/** One tempo point. */
struct TracktionPoint
{
    /** NaN when missing or not a finite number. */
    double startBeat = tracktionUnread;

    /** Quarter notes per minute; NaN when missing or not a finite number. */
    double bpm = tracktionUnread;

    /** Present only when it reads as a finite number; 1 or -1 is a step to the next point. */
    std::optional<double> curve;

    bool operator== (const TracktionPoint&) const = default;
};

/** One time signature. */
struct TracktionSignature
{
    double startBeat = tracktionUnread;

    /** -1 when missing or not a whole number from 0 to 1000000. */
    std::int32_t numerator = -1;
    std::int32_t denominator = -1;

    bool operator== (const TracktionSignature&) const = default;
};

/** The static fader and panner of a volume plugin; absent where the edit gives no usable value
    or automation, a modifier or a macro drives it. */
struct TracktionLevels
{
    /** Fader position, 0 < volume <= 1; e^-0.3 is 0 dB. */
    std::optional<double> volume;

    /** -1 (left) to 1 (right). */
    std::optional<double> pan;

    bool operator== (const TracktionLevels&) const = default;
};

/** One "TRACK" element. */
struct TracktionTrack
{
    std::optional<std::string> name;

    /** Indices into TracktionEdit::clips, ascending. */
    std::vector<std::size_t> clips;

    /** The enclosing folder's index into TracktionEdit::folders; absent at the top level. */
    std::optional<std::size_t> parent;

    /** Position among tracks and folders together, in document order. */
    std::size_t order = 0;

    TracktionLevels levels;

    /** The 1-based track number the track's single output device names ("track N"). */
    std::optional<std::size_t> outputTrack;

    bool operator== (const TracktionTrack&) const = default;
};

/** One "FOLDERTRACK" element. */
struct TracktionFolder
{
    std::optional<std::string> name;
    std::optional<std::size_t> parent;
    std::size_t order = 0;

    /** The folder carries a processing plugin, so its tracks are mixed through it. */
    bool submix = false;

    /** Read only for a submix folder. */
    TracktionLevels levels;

    bool operator== (const TracktionFolder&) const = default;
};

/** Whether two numbers of a read edit are the same, an unread one matching another unread. */
inline bool sameTracktionNumber (double a, double b)
{
    return a == b || (a != a && b != b);
}

/** One "NOTE" element, its numbers read once from their attributes ("c", the note's colour,
    is not kept: nothing placed from an edit carries it). */
struct TracktionNote
{
    /** "p", the key; NaN, like every number of a note, when absent or not a finite number. */
    double pitch = tracktionUnread;

    /** "b", start in beats. */
    double beat = tracktionUnread;

    /** "t", start in seconds in older edits; "l" is then seconds too. */
    double time = tracktionUnread;

    /** "l". */
    double length = tracktionUnread;

    /** "v". */
    double velocity = tracktionUnread;

    /** "b" and "t" have a text that is not empty, readable or not: a note with only a time is
        placed by its seconds. */
    bool beatGiven = false;
    bool timeGiven = false;

    /** "m" is exactly "1". */
    bool muted = false;

    bool operator== (const TracktionNote& other) const
    {
        return sameTracktionNumber (pitch, other.pitch) && sameTracktionNumber (beat, other.beat) && sameTracktionNumber (time, other.time)
            && sameTracktionNumber (length, other.length) && sameTracktionNumber (velocity, other.velocity) && beatGiven == other.beatGiven
            && timeGiven == other.timeGiven && muted == other.muted;
    }
};

/** One MIDI ("midi") or audio ("wave") clip. */
struct TracktionClip
{
    /** Index into TracktionEdit::tracks of the owning track. */
    std::size_t track = 0;

    std::string type;

    /** Seconds; empty when absent. */
    std::string start;
    std::string length;

    /** The audio file: a catalogue id, a path or a bare name; empty when absent. */
    std::string source;

    std::optional<std::string> offset;
    std::optional<std::string> name;

    /** The notes of all sequences, sequence by sequence. */
    std::vector<TracktionNote> notes;

    /** "MIDISEQUENCE" and "SEQUENCE" children (takes). */
    std::size_t sequences = 0;

    bool muted = false;

    /** Every attribute of the clip element in document order. */
    std::vector<std::pair<std::string, std::string>> attributes;

    /** The clip has a "WARPTIME" child. */
    bool warpTime = false;

    bool operator== (const TracktionClip&) const = default;
};

struct TracktionMarker
{
    std::optional<std::string> name;

    /** Seconds; empty when absent. */
    std::string start;

    /** Only a "MARKERCLIP" of a "MARKERTRACK" is placed as a marker. */
    bool fromMarkerClip = false;

    bool operator== (const TracktionMarker&) const = default;
};

struct TracktionEdit
{
    /** The root's "appVersion"; empty when absent. */
    std::string appVersion;

    /** In document order, not sorted. */
    std::vector<TracktionPoint> tempos;
    std::vector<TracktionSignature> signatures;

    /** Every "TRACK" at the top or inside folders at any depth, depth first in document order;
        folders by the same walk. */
    std::vector<TracktionTrack> tracks;
    std::vector<TracktionFolder> folders;

    /** The levels of the root's single "MASTERVOLUME". */
    std::optional<TracktionLevels> master;

    /** readTracktionDevices of the edit. */
    std::vector<ProjectDevice> devices;

    /** The clips of all tracks, track by track in document order. */
    std::vector<TracktionClip> clips;

    /** Markers inside tracks first, then those of the marker tracks. */
    std::vector<TracktionMarker> markers;

    /** "CONTROL" and "SYSEX" events of clip sequences, which are not read. */
    std::size_t unreadControllers = 0;

    /** Step, chord and sequencer clips and the notes of "BAR" elements, which are not read. */
    std::size_t unreadClipKinds = 0;

    bool operator== (const TracktionEdit&) const = default;
};

/** What readTracktionEdit gives: the edit, or the English reason it could not be read. */
struct TracktionRead
{
    std::optional<TracktionEdit> edit;
    std::string error;
};
} // namespace tonvik
