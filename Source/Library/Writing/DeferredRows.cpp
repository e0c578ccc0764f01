/*
 * Pairs each row buffer with one fixed insert and writes them all in a set order. Rows gather in
 * the buffers; writeAndClear sends the tree first, because later rows carry its row ids, then the
 * other tables, and an error stops the writing but not the clearing. clear and heldBytes reach the
 * same buffers through forEachBuffer. A new table therefore needs four matching entries: the
 * buffer, its RowsInsert, its place in forEachBuffer and its pair in writeAndClear. None of these
 * methods touches calculationOrder.
 */
#include "Library/Writing/DeferredRows.h"

#include "Library/Database/RowBinding.h"

using RowBinding::RowsInsert;

namespace
{
/** Every kept table's insert, in its binding order. */
struct DeferredInserts
{
    // Values are matched to columns by position, so the code that fills a buffer must add them in
    // the order given here; swapping two names here without swapping them there would put values
    // in the wrong columns.
    RowsInsert channels { "channels", { "project_id", "daw_id", "position", "name", "role", "color", "muted", "volume", "pan",
                                        "destination" } };
    RowsInsert clipPoints { "clip_points", { "clip_id", "position", "time", "value", "interpolation", "unit" } };
    RowsInsert clipCurves { "clip_curves", { "clip_id", "position", "expression", "channel", "controller", "key", "unit",
                                             "points_pack" } };
    RowsInsert contentWarps { "content_warps", { "content_id", "position", "time", "content_time" } };
    // A reason column can cover several values before it: pitch_low and pitch_high share
    // pitch_reason, while note_count has its own.
    RowsInsert clipAnalysis { "clip_analysis", { "clip_id", "note_count", "note_count_reason", "pitch_low", "pitch_high",
                                                 "pitch_reason", "key", "key_reason", "fingerprint", "fingerprint_reason",
                                                 "used_ticks", "used_reason", "used_notes", "used_notes_reason",
                                                 "used_expressions", "used_expressions_reason", "key_fits",
                                                 "key_fits_reason" } };
    // One similarity_reason covers melody, rhythm and chord together. The table's name is not
    // simply the member's, and the same goes for devices, tempoChanges and calculations.
    RowsInsert clipSimilarity { "clip_similarity_features", { "clip_id", "melody", "rhythm", "chord", "similarity_reason" } };
    RowsInsert instrumentSamples { "instrument_samples", { "project_id", "sample_id", "track_id", "position", "device", "part",
                                                           "key_low", "key_high" } };
    RowsInsert devices { "project_devices", { "project_id", "track_id", "channel", "position", "slot", "format", "role",
                                              "enabled", "name", "plugin_id", "name_key", "vendor", "file_name",
                                              "container" } };
    RowsInsert markers { "markers", { "project_id", "position", "time", "name", "color", "comment" } };
    RowsInsert tempoChanges { "project_tempo_changes", { "project_id", "position", "time", "kind", "tempo", "form",
                                                         "numerator", "denominator", "origin" } };
    RowsInsert notCaptured { "not_captured", { "project_id", "element", "daw_id", "scene_daw_id", "track_daw_id", "hint" } };
    RowsInsert sampleRefs { "sample_refs", { "project_id", "sample_id", "state", "original_path", "resolved_path", "evidence",
                                             "original_size", "search_size", "original_crc", "search_crc", "last_modified",
                                             "project_root" } };
    RowsInsert missingSampleUses { "missing_sample_uses", { "missing_id", "project_id", "clip_id" } };
    RowsInsert sampleAnalysis { "sample_analysis", { "sample_id", "tempo_from_name", "tempo_from_name_reason", "key_from_name",
                                                     "key_from_name_reason", "header_duration_seconds", "header_channels",
                                                     "header_sample_rate", "header_reason" } };
    RowsInsert projectAnalysis { "project_analysis", { "project_id", "song_key", "song_key_reason", "declared_key",
                                                       "declared_key_reason", "date_in_file", "date_in_file_kind",
                                                       "date_in_file_reason", "bar_offset", "bar_offset_reason" } };
    RowsInsert clipLabels { "clip_labels", { "clip_id", "label", "source" } };
    RowsInsert sampleLabels { "sample_labels", { "sample_id", "label", "source" } };
    RowsInsert calculations { "project_calcs", { "project_id", "calc_name", "calc_version", "computed_at" } };
    // Rows here name a project by path, not by project_id, so an attempt can be logged without a
    // project's row id.
    RowsInsert importLog { "import_log", { "project_path", "attempted_at", "outcome", "message" } };
    RowsInsert searchDocuments { "search_documents", { "project_id", "kind", "ref_id", "name" } };
};

const DeferredInserts& inserts()
{
    // Built on the first call and shared from then on, so the column lists are not set up again
    // for each transaction. The language lets only one thread construct it.
    static const DeferredInserts made;
    return made;
}
} // namespace

// Self is deduced as const or non-const, so one list serves both clear and heldBytes. A buffer
// left out here would keep its rows through clear and go uncounted in heldBytes.
template <typename Self, typename Each>
void DeferredRows::forEachBuffer (Self& self, Each&& each)
{
    for (auto* rows : { &self.channels, &self.clipPoints, &self.clipCurves, &self.contentWarps, &self.clipAnalysis,
                        &self.clipSimilarity, &self.instrumentSamples, &self.devices, &self.markers, &self.tempoChanges,
                        &self.notCaptured, &self.sampleRefs, &self.missingSampleUses, &self.sampleAnalysis,
                        &self.projectAnalysis, &self.clipLabels, &self.sampleLabels, &self.calculations, &self.importLog,
                        &self.searchDocuments })
        each (*rows);
}

void DeferredRows::clear() noexcept
{
    tree.clear();
    forEachBuffer (*this, [] (RowBuffer& rows) { rows.clear(); });
}

std::size_t DeferredRows::heldBytes() const noexcept
{
    std::size_t held = tree.heldBytes();
    forEachBuffer (*this, [&held] (const RowBuffer& rows) { held += rows.heldBytes(); });
    return held;
}

juce::String DeferredRows::writeAndClear (TonvikDatabase& database)
{
    const auto& sql = inserts();
    // Array order is write order. A buffer without a pair here would be neither written nor
    // emptied by this method.
    const std::pair<RowBuffer*, const RowsInsert*> tables[] = {
        { &channels, &sql.channels },
        { &clipPoints, &sql.clipPoints },
        { &clipCurves, &sql.clipCurves },
        { &contentWarps, &sql.contentWarps },
        { &clipAnalysis, &sql.clipAnalysis },
        { &clipSimilarity, &sql.clipSimilarity },
        { &instrumentSamples, &sql.instrumentSamples },
        { &devices, &sql.devices },
        { &markers, &sql.markers },
        { &tempoChanges, &sql.tempoChanges },
        { &notCaptured, &sql.notCaptured },
        { &sampleRefs, &sql.sampleRefs },
        { &missingSampleUses, &sql.missingSampleUses },
        { &sampleAnalysis, &sql.sampleAnalysis },
        { &projectAnalysis, &sql.projectAnalysis },
        { &clipLabels, &sql.clipLabels },
        { &sampleLabels, &sql.sampleLabels },
        { &calculations, &sql.calculations },
        { &importLog, &sql.importLog },
        // FTS5 writes out the terms it gathered at the end of every statement, a new part of its
        // index each time that it must merge again later: the documents of a whole group go in
        // one statement, after their other rows.
        { &searchDocuments, &sql.searchDocuments },
    };

    auto error = tree.writeAndClear (database);
    for (const auto& [rows, insert] : tables)
    {
        // After the first error the remaining tables are skipped, and an empty buffer is never
        // sent. If markers fails, say, the channels rows have already been written in the
        // transaction, while tempoChanges and the tables after it are dropped unwritten, so the
        // error concerns the transaction as a whole.
        if (error.isEmpty() && ! rows->empty())
            error = rows->writeAndClear (database, *insert);
        // Runs after an error too, so that no row of this transaction is left to be written in the
        // next one.
        rows->clear();
    }
    return error;
}
