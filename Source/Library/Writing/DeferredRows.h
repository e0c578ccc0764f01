#pragma once

#include "Library/Database/RowBuffer.h"
#include "Library/Writing/CalculationOrder.h"
#include "Library/Writing/TreeRows.h"

#include <cstdint>
#include <vector>

/** The rows of project writes that nothing reads back before their transaction ends, kept to
    go into the library together: every table's rows, of one project or of a whole group of
    projects, in one statement per table, the search documents last.

    Each table keeps its rows in the order they were filled, so the rows and their row ids come
    out as if each had been written at its step. The tables whose row ids later rows take
    (projects, tracks, scenes, clips, contents, samples, missing samples) are kept in `tree`,
    which goes in first. Lives on the writer thread for one transaction. */
struct DeferredRows
{
    TreeRows tree;

    RowBuffer channels, clipPoints, clipCurves, contentWarps, clipAnalysis, clipSimilarity, instrumentSamples, devices,
        markers, tempoChanges, notCaptured, sampleRefs, missingSampleUses, sampleAnalysis, projectAnalysis, clipLabels,
        sampleLabels, calculations, importLog, searchDocuments;

    /** The order of the projects' calculations, kept from one project to the next. */
    CalculationOrder calculationOrder;

    /** Writes everything kept, the search documents last, and forgets it; an error text,
        empty on success. Must run in the transaction of the writes that filled it. */
    juce::String writeAndClear (TonvikDatabase& database);

    /** Forgets everything kept without writing it, as a new object would be, for another
        transaction; the buffers keep their room. */
    void clear() noexcept;

    /** The bytes the row buffers hold, kept or room. */
    std::size_t heldBytes() const noexcept;

private:
    /** Calls `each` with every buffer but the tree's. */
    template <typename Self, typename Each>
    static void forEachBuffer (Self& self, Each&& each);
};
