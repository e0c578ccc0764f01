#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBlockIndex.h"
#include "Core/Formats/Logic/LogicDocument.h"

/*  The steps of reading a parsed project data file into a Document, each filling its share. */
namespace tonvik::logic
{
/** The track list: rows in file order, the output row left out, each with its environment
    object, channel strip levels and the plug-in slots behind the strip. */
void readTracks (const LogicFile& file, const BlockIndex& index, Document& document);

/** The MIDI and audio regions of the arrangement sequence with their notes and files. */
void readRegions (const LogicFile& file, const BlockIndex& index, Document& document);

/** Tempo points, time signatures and named markers. */
void readTimeline (const LogicFile& file, const BlockIndex& index, Document& document);
} // namespace tonvik::logic
