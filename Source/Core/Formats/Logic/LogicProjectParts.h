#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBlockIndex.h"
#include "Core/Formats/Logic/LogicDocument.h"

/*  The steps of reading a parsed project data file into a Document, each filling its share. */
namespace tonvik::logic
{
/** The track list: rows in file order, each with its environment object, channel strip levels
    and the plug-in slots behind the strip. The output, the master, auxes outside stacks and the
    lanes of open take folders are no tracks. */
void readTracks (const LogicFile& file, const BlockIndex& index, Document& document);

/** The MIDI and audio regions of the arrangement sequence with their notes and files; of a take
    folder the takes that play, or a comp's sections, on the folder's track; of an alias the
    notes of its original. */
void readRegions (const LogicFile& file, const BlockIndex& index, Document& document);

/** What the regions tell of their tracks, once both are read: a track whose strip leaves its
    kind open plays notes when it holds MIDI regions and audio when it holds audio regions only;
    a track that Logic names by its context ("@ (=Context Name)") takes the name of its first
    MIDI region. */
void settleTracks (Document& document);

/** Tempo points, time signatures and named markers. */
void readTimeline (const LogicFile& file, const BlockIndex& index, Document& document);
} // namespace tonvik::logic
