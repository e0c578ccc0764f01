#pragma once

#include "Core/Model/Project.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct PackedProject;

/** Small projects made by hand for the writer's tests, and a library to write them into. */
namespace tonvik::test
{
Note note (std::string time, std::string duration, std::string key);

Track track (std::string dawId, std::optional<std::string> name = std::nullopt);

/** A tempo jump to 120 at `time`, as a DAWproject file states it. */
TempoChange tempoChange (std::string time);

/** An arrangement clip on `trackDawId` with one notes content. */
Clip notesClip (std::string trackDawId, std::optional<std::string> contentId, std::vector<Note> notes,
                std::string time = "0");

/** An arrangement clip on `trackDawId` with one audio content. */
Clip audioClip (std::string trackDawId, std::optional<std::string> contentId, std::string audioPath);

/** A scene clip in `sceneDawId`, slot `slotDawId`, with one notes content. */
Clip sceneClip (std::string trackDawId, std::string sceneDawId, std::optional<std::string> slotDawId,
                std::vector<Note> notes);

/** Hangs a chain of inner clips below `clip` one level deeper than a write takes. */
void nestTooDeep (Clip& clip);

/** An analysis row with every value known and every list empty. */
ClipAnalysis knownAnalysis();

/** A project of the given path and checksum with one track "t1" and no clips. */
Project project (std::string path = "/music/song.dawproject",
                 std::string checksum = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

/** One row of a query, NULL as none. */
using Row = std::vector<std::optional<std::string>>;

/** A writer connection on a fresh library, writing as the write queue does: each write in its
    own immediate transaction, committed on success and rolled back otherwise. */
class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    /** ProjectWriter::write inside a transaction of its own. */
    juce::String write (const Project& project, const PackedProject* packed = nullptr);

    /** Any statements, in a transaction of their own. */
    void exec (const std::string& sql);

    /** Every row of a query on the writer connection. */
    std::vector<Row> rows (const std::string& sql);

    /** The first column of the first row; none for NULL or no row. */
    std::optional<std::string> text (const std::string& sql);

    /** The first column of the first row as a number; -1 when there is none. */
    long long number (const std::string& sql);

    juce::File file;
    TonvikDatabase db;
    ProjectWriter::Result result;
};
} // namespace tonvik::test
