#pragma once

#include "Core/Formats/Sonar/SonarDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio clip of the converted tree, for the scan to find its file. */
struct SonarAudioReference
{
    /** The clip's "Clips" element among the children of "Lanes", and the clip in it. */
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;

    /** For a piece of a piece list the clip made for the list's first piece; else `clip`. */
    std::uint64_t firstClip = 0;

    /** File name from the audio file table, empty when none. */
    std::string path;

    /** Length of the source audio in seconds, from the clip record. */
    double seconds = 0;

    /** Where the clip starts in its source, in seconds, when known. */
    double offset = 0;
    bool hasOffset = false;

    /** Piece lists only: the clip's start in beats, its window in seconds and the tempo. */
    double clipStart = 0;
    double windowSeconds = 0;
    double bpm = 0;

    bool pieceMode = false;
    SonarAudioPiece piece;
};

struct SonarConversion
{
    /** Always present after a conversion. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;

    /** In track order, within a track in clip order. */
    std::vector<SonarAudioReference> audio;
};

/** The document as a DAWproject-shaped tree: tempo and time signature, markers, tracks with
    their levels and their MIDI and audio clips in beats. What cannot be carried over is
    reported as findings; audio clips wait for their files (see applySonarAudio). Pure. */
SonarConversion convertSonar (const SonarDocument& document);

namespace sonar
{
/** The version number the conversion checks: the leading number of the version text. */
bool versionChecked (std::uint32_t versionNumber);
} // namespace sonar
} // namespace tonvik
