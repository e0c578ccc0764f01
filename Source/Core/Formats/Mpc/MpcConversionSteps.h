#pragma once

// The steps of the MPC 2 conversion that have files of their own share this state.

#include "Core/Formats/Mpc/MpcAudioClips.h"
#include "Core/Formats/Mpc/MpcInput.h"
#include "Core/Formats/Mpc/MpcSequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::mpc
{
/** A song whose steps repeat more often than this in all is not laid out: a list of a few
    bytes could otherwise ask for millions of clips. */
inline constexpr std::int64_t maxSongRepeats = 10000;

/** One listed sequence whose file was read. */
struct Read
{
    std::int32_t number = 0;
    std::string name;
    Sequence sequence;

    /** The "Notes" element of each track, built once for its scene and every song step. The
        tracks' notes are then in these alone. */
    std::vector<XmlNode> notes;

    /** The project track of each track, once all are known: looked up once, not per placement. */
    std::vector<std::size_t> trackIndices;
};

/** One project track; its position in the list is its index. */
struct TrackInfo
{
    std::string trackKey;
    std::string name;
    bool isAudio = false;
};

struct MasterTempo
{
    /** The switch text is exactly "0" or "1". */
    bool readable = false;
    bool on = false;

    /** Present when the switch is on and the value is a number above 0. */
    std::optional<double> value;
};

struct ConversionState
{
    /** Both in number order. The reads of allRead hold no tracks: those with content are in
        withContent as well, with theirs. */
    std::vector<Read> allRead;
    std::vector<Read> withContent;
    std::vector<TrackInfo> tracks;
    MasterTempo master;

    /** The tempo audio clips of a sequence are timed with. */
    std::optional<double> clipTempo (const Sequence& sequence) const;

    /** The index of the track with that key; the key is always known. */
    std::size_t trackIndex (const std::string& trackKey) const;

    /** trackId of each track, made once for all its placements. */
    std::vector<std::string> trackIds;
};

std::string trackId (std::size_t index);

/** What the first song with steps gives the conversion. */
struct SongArrangement
{
    /** The children of "Arrangement"; empty when there is none. */
    std::vector<XmlNode> children;

    /** The sequence whose tempo and time signature the project shows. */
    const Read* lead = nullptr;

    /** Later songs with steps, never read. */
    std::int64_t moreSongs = 0;

    /** The name of a playing song that cannot be laid out. */
    std::optional<std::string> unreadableSong;

    /** "mpc_song_tempoignore_ungeprueft", raised before all other findings. */
    std::vector<ImportFinding> tempoIgnore;
};

SongArrangement arrangeSong (const std::vector<MpcSong>& songs, const ConversionState& state, AudioClips& audioClips);

/** "Tempo" and "TimeSignature" as far as they are known. */
std::vector<XmlNode> transportChildren (const ConversionState& state, const Read* lead);

std::optional<ImportFinding> versionFinding (const MpcProjectFile& project);

/** "mpc_mastertempo_unbekannt" and "mpc_tempo_je_sequenz", when raised. */
void addTempoFindings (const MpcProjectFile& project, const ConversionState& state, std::vector<ImportFinding>& findings);

/** The tempo text of a sequence in the findings and sets: its number text, or "?". */
std::string tempoLabel (const Sequence& sequence);
} // namespace tonvik::mpc
