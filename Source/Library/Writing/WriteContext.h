#pragma once

#include "Library/Writing/ContentHash.h"
#include "Library/Writing/DeferredRows.h"
#include "Library/Writing/PackedProject.h"
#include "Library/Writing/ProjectWriter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

/** The state one project write shares between its steps (project row, tree rows, derived
    rows). Lives for one call of ProjectWriter::write; used only on the writer thread. Maps
    order their keys by bytes; an entry not there yet counts as 0. */
struct WriteContext
{
    WriteContext (TonvikDatabase& db, const tonvik::Project& p, ProjectWriter::Result& r, DeferredRows& d)
        : database (db), project (p), result (r), deferred (d)
    {
    }

    TonvikDatabase& database;
    const tonvik::Project& project;
    ProjectWriter::Result& result;

    /** Where the rows go that nothing of the write reads back; written at the end of the
        write, or of its group. */
    DeferredRows& deferred;

    /** Where the tree's own rows go when the write belongs to a group; nullptr: into the
        tables at once. */
    TreeRows* tree = nullptr;

    /** Milliseconds since 1970, read once: every time stamp of the write is this value. */
    std::int64_t now = 0;

    /** The new `projects` row; 0 until it is written. */
    std::int64_t projectId = 0;
    std::string uid;

    /** What was packed of the project before the write; nullptr when nothing was. */
    const PackedProject* packed = nullptr;

    /** The notes packets the current outer clip's content hash made, for its contents rows. */
    tonvik::NotesPacketsByContent notesPackets;

    /** Track DAW id, scene DAW id and sample path to their row ids. */
    std::map<std::string, std::int64_t> trackIds;
    std::map<std::string, std::int64_t> sceneIds;
    std::map<std::string, std::int64_t> sampleIds;

    /** Arrangement clips written so far per track DAW id. */
    std::map<std::string, std::int64_t> arrangementIndexes;

    /** Outer clips written so far per use key. */
    std::map<std::string, std::int64_t> useOrdinals;

    /** The content hash of the first outer clip written under each use key. */
    std::map<std::string, std::string> useKeyHashes;
    /** Use keys under which outer clips of more than one content were written. */
    std::set<std::string> ambiguousUseKeys;

    /** Paths of the samples written with an "emb:" key, in insertion order. */
    std::vector<std::string> embeddedSamplePaths;

    /** Outer clips that have taken their analysis row so far. */
    std::uint64_t analysisIndex = 0;

    /** Row id of every outer clip in writing order; analysis rows, labels and missing-sample
        uses name outer clips by their index here. */
    std::vector<std::int64_t> outerClipIds;
    /** The outer clips themselves, in the same order. */
    std::vector<const tonvik::Clip*> outerClips;
};
