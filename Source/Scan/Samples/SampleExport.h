#pragma once

#include "Core/Music/Clip.h"
#include "Scan/Samples/WaveCache.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace tonvik
{
/** The file to use for a sample, or why there is none. */
struct ExportedSample
{
    /** Set exactly on success. */
    juce::File file;

    /** Empty on success. */
    std::string error;
};

/** Moves `from` onto `to` in one step, replacing a file that is there (a rename on one volume). */
bool replaceFileAtomically (const juce::File& from, const juce::File& to);

/** Gives the file another program can open in place of a sample: a sample inside a project
    file, or a WAV file in Ogg Vorbis, MS-ADPCM or mu-law coding, is written as a plain file to
    folder / (first 16 hex digits of the SHA-256 of `key`) / (its safe file name), beside a
    ".quelle" file holding the source's stamp ("<size> <modified ms>"); any other sample file
    on disk comes back as it is. `path` and `onDisk` mean what they mean for `sampleStream`;
    `key` only chooses the subfolder, so equal names from different sources do not collide.

    A target whose stamp matches its source is reused without reading anything. Files are
    written under a temporary name (".teil") and put in place with `moveInto`; the old stamp
    goes first and the new one comes last, so a stamp never vouches for a file it was not
    written for. Data written is bounded to 256,000,000 bytes. Errors: "the file could not be
    unpacked", "the file is too large for Tonvik to unpack", or the stream's error. No shared
    state; callable from any thread. */
ExportedSample exportSample (const juce::File& folder, const juce::File& project, const std::string& key,
                             const std::string& path, bool onDisk, const MoveInto& moveInto);

/** Points every embedded audio content of the clips (and their inner clips, depth first) at a
    file written by `exportSample` into `folder`, and marks it external. A content that cannot
    be written stays as it was. `cancelled` is asked before each content; yes ends the walk. */
void unpackEmbeddedArrangementSamples (std::vector<Clip>& clips, const juce::File& project, const juce::File& folder,
                                       const std::function<bool()>& cancelled);
} // namespace tonvik
