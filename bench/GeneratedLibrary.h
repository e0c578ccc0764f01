#pragma once

#include "Core/Model/Project.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <stdexcept>

namespace tonvik::bench
{
/** A library of generated projects in a fresh temporary folder, for the query benchmarks.
    write() fills it in one transaction and opens `reader`, as the message thread reads;
    the folder goes with the object. */
struct GeneratedLibrary
{
    explicit GeneratedLibrary (const char* folderName)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (folderName, "")),
          file (folder.getChildFile ("tonvik.db"))
    {
    }

    ~GeneratedLibrary()
    {
        reader.close();
        folder.deleteRecursively();
    }

    /** Runs fill (writer) inside the transaction; it throws to stop the run. */
    template <typename Fill>
    void write (Fill&& fill)
    {
        TonvikDatabase writer;
        if (! writer.open (file, TonvikDatabase::Role::Writer))
            throw std::runtime_error (writer.lastError.toStdString());

        writer.execute ("BEGIN IMMEDIATE");
        fill (writer);
        writer.execute ("COMMIT");
        writer.updateStatistics();
        writer.close();

        if (! reader.open (file, TonvikDatabase::Role::Reader))
            throw std::runtime_error (reader.lastError.toStdString());
    }

    juce::File folder, file;
    TonvikDatabase reader;
};

/** Stores one project and gives its id; a failed write stops the run. */
inline std::int64_t writeProject (TonvikDatabase& writer, const tonvik::Project& project)
{
    ProjectWriter::Result result;
    if (auto error = ProjectWriter::write (writer, project, result); error.isNotEmpty())
        throw std::runtime_error (error.toStdString());
    return result.projectId;
}
} // namespace tonvik::bench
