#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Sound/SoundFeatures.h"
#include "Core/Music/Value.h"
#include "Library/Database/RowBuffer.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

/** Per-file caches of what the scan computed from a sample's sound: its sound features
    (table sample_sound_features) and the keys it fits (table sample_key_fits). Both are
    keyed by the sample key alone and hold for one calculation version and one file stamp
    (size and modification time); a changed file is computed again and replaces its row.

    isCurrent and read run on the caller's connection and thread; write and deleteOrphaned
    are the body of a write job (queue thread, writer connection, the job's transaction),
    which rolls back the rows a failing write has already stored. Error texts are SQLite's
    or the connection's own. */
/** Records the calculation for the project unless it is recorded already (a scan running
    beside this one may have recorded it since the job was made), in which case the row that
    is there stays as it is. The body of a write job; an error text, empty on success. */
juce::String recordCalculationOnce (TonvikDatabase& database, std::int64_t projectId, const char* calcName,
                                    std::int32_t calcVersion, std::int64_t computedAt);

/** The calculations of many feature writes of one transaction, recorded as recordCalculationOnce
    does each, in the order added, by a few statements at the transaction's end: a statement
    per row cost several times the row itself. */
class CalculationRows
{
public:
    void add (std::int64_t projectId, const char* calcName, std::int32_t calcVersion, std::int64_t computedAt);

    /** Records every row added and forgets them; an error text, empty on success. */
    juce::String writeAndClear (TonvikDatabase& database);

private:
    RowBuffer rows;
};

namespace SoundFeatureIndex
{
inline constexpr const char* calcName = "klang-merkmale";
inline constexpr std::int32_t calcVersion = 1;

struct Row
{
    /** "ext:", "emb:" or "arc:" form. */
    std::string sampleKey;
    /** The file stamp the result holds for. */
    std::int64_t sourceSize = 0;
    std::int64_t sourceModified = 0;
    /** The features, or the reason why there are none. */
    tonvik::Value<tonvik::SoundFeatures> features;
};

/** True when the stored row of the key is of the current version and the same stamp;
    false also when the row cannot be read, so the caller computes anew. */
bool isCurrent (TonvikDatabase& database, const std::string& sampleKey, std::int64_t size, std::int64_t modified);

/** Stores (replacing) every row in order, stopping at the first failure; with
    recordCalculation also records the calculation for the project, which fails when the
    project has recorded it already. */
juce::String write (TonvikDatabase& database, std::int64_t projectId, const std::vector<Row>& rows,
                    std::int64_t computedAt, bool recordCalculation);

/** Deletes the rows of keys no stored sample uses any more. */
juce::String deleteOrphaned (TonvikDatabase& database);
} // namespace SoundFeatureIndex

namespace KeyFitsIndex
{
inline constexpr const char* calcName = "tonart-klang-passt";
inline constexpr std::int32_t calcVersion = 1;

struct Row
{
    std::string sampleKey;
    std::int64_t sourceSize = 0;
    std::int64_t sourceModified = 0;
    /** The keys the sound fits, best first, or the reason why there are none. */
    tonvik::Value<std::vector<tonvik::KeyName>> keyFits;
};

/** As SoundFeatureIndex::isCurrent. */
bool isCurrent (TonvikDatabase& database, const std::string& sampleKey, std::int64_t size, std::int64_t modified);

/** As SoundFeatureIndex::write. */
juce::String write (TonvikDatabase& database, std::int64_t projectId, const std::vector<Row>& rows,
                    std::int64_t computedAt, bool recordCalculation);

/** The stored key fits of the current result row: the key_fits text in `column` and its
    reason in `column` + 1. Both NULL read as "nicht gerechnet"; a text that is no key list
    reads as "fehler"; known key lists are of computed origin. */
tonvik::Value<std::vector<tonvik::KeyName>> read (sqlite3_stmt* stmt, int column);

/** As SoundFeatureIndex::deleteOrphaned. */
juce::String deleteOrphaned (TonvikDatabase& database);
} // namespace KeyFitsIndex
