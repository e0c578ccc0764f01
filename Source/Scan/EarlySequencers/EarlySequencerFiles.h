#pragma once

#include "Scan/Road/ProjectFile.h"

/*  The song files of early MIDI sequencers. They hold MIDI only, so no audio is searched and
    no devices, samples or headers are added: header check (where there is one), load,
    checksum, read, convert, check, model, findings. The converted tree reaches `convertedTree`
    when it is not null, as in readAnyProjectFile. */
namespace ProjectScan
{
/** ".all" songs that are not KCS and ".arr" arrangements of the Atari Cubase. The sample
    arguments are taken like those of the readers that search audio, and not used. */
FileResult readCubaseSongFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                               const std::string& projectScope, tonvik::XmlNode* convertedTree = nullptr);

/** Cakewalk ".wrk" files; the head is checked before the file is loaded. */
FileResult readCakewalkWrkFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);

/** Pro-24 ".sng" songs; the head size worked out from the first 8 bytes and the file size is
    checked before the file is loaded. */
FileResult readPro24File (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);

/** Notator and Creator songs (".son") and pattern files (".pat"). */
FileResult readNotatorFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);

/** KCS files (".all" that pass the layout test) and Tiger Cub files (".cub"). */
FileResult readKcsFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);

/** The KCS layout test on the file's first 1544 bytes, its length and its last 8 bytes,
    without loading it; Tiger Cub's container head for the extension "cub". False for a file
    that cannot be opened. */
bool looksLikeKcsFile (const juce::File& file);
} // namespace ProjectScan
