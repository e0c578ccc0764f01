#pragma once

#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The steps convertCubase is made of, shared between its source files.
namespace tonvik::cubase
{
/** What one conversion left out, for its findings. */
struct ConversionCounts
{
    std::int64_t partsWithoutNotes = 0;
    std::int64_t incompleteParts = 0;
    std::int64_t invalidNotes = 0;
    std::int64_t invalidLengths = 0;
    std::int64_t unwritableParts = 0;
    std::int64_t notCarriedOver = 0;
    std::int64_t linearParts = 0;
    std::int64_t invalidAudioHeads = 0;
    std::int64_t audioWithoutFileName = 0;
    std::int64_t audioWithoutStart = 0;
};

/** Appends the "Clip" of one MIDI part to `clips`, or counts why it did not; a part that made
    no clip may still set `keep` to have its track written. False, with `error` set, when a note
    cannot be written: that ends the conversion. */
bool convertMidiPart (const CubaseDocument& document, const CubaseTrack& track, const CubasePart& part,
                      ConversionCounts& counts, bool& keep, std::vector<XmlNode>& clips, std::string& error);

/** The "Structure" half of the conversion: tracks placed in their folder tracks, then the
    mixer channels. */
class Structure
{
public:
    explicit Structure (const CubaseDocument& document);

    /** The "Track" of the track at `index` of the document, placed in its folder. */
    void addTrack (std::size_t index, const CubaseTrack& track);

    /** The children of "Structure": top-level tracks, the used top-level folders from the last
        to the first, then the mixer channels. */
    std::vector<XmlNode> finish();

private:
    const CubaseDocument& document;
    std::unordered_map<std::uint64_t, std::string> channelIds;
    std::vector<XmlNode> folders;
    std::vector<bool> used;
    std::vector<XmlNode> topLevel;
};
} // namespace tonvik::cubase
