/*
 * Turns the packet columns of an already stepped SQLite row into values that are either known or
 * carry a reason. The sounding notes are read first, because the expressions packet is decoded
 * against their number and then completed from them. Neither function steps or resets the
 * statement.
 */
#include "Library/Queries/Arrangement/UsedExpressionsRead.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Writing/UsedNotePackets.h"

namespace TonvikQueries
{
tonvik::Value<std::vector<tonvik::UsedNote>> readUsedNotes (sqlite3_stmt* statement, int column, int reasonColumn)
{
    using Result = tonvik::Value<std::vector<tonvik::UsedNote>>;
    if (TonvikRead::isNull (statement, column))
        return Result::none (QueryHelpers::reasonOr (statement, reasonColumn, ""));

    std::size_t size = 0;
    const auto* packet = QueryHelpers::blob (statement, column, size);
    std::vector<tonvik::UsedNote> notes;
    // A broken packet becomes an unknown value rather than an error return, so one unreadable row
    // need not end the caller's query.
    if (auto error = tonvik::unpackUsedNotes (packet, size, notes); ! error.empty())
        return Result::none ("klingende Noten nicht lesbar: " + error);
    return QueryHelpers::computed (std::move (notes));
}

tonvik::Value<tonvik::UsedExpressions> readUsedExpressions (sqlite3_stmt* statement, int expressionsColumn,
                                                            int reasonColumn,
                                                            const tonvik::Value<std::vector<tonvik::UsedNote>>& usedNotes)
{
    using Result = tonvik::Value<tonvik::UsedExpressions>;

    if (TonvikRead::isNull (statement, expressionsColumn))
    {
        const auto reason = QueryHelpers::reasonOr (statement, reasonColumn, QueryHelpers::noAnalysisRow);
        // Only this exact word counts as a finding. With any other reason the value stays unknown,
        // even if the notes are known.
        if (usedNotes.known && reason == "keine")
        {
            tonvik::UsedExpressions none;
            none.notes = usedNotes.value;
            return QueryHelpers::computed (std::move (none));
        }
        return Result::none (reason);
    }

    if (! usedNotes.known)
        return Result::none ("klingende Noten nicht lesbar");

    std::size_t size = 0;
    const auto* packet = QueryHelpers::blob (statement, expressionsColumn, size);
    tonvik::UsedExpressions expressions;
    // The note count goes into the decoder, so these must be the notes of the same row.
    if (auto error = tonvik::unpackUsedExpressions (packet, size, usedNotes.value.size(), expressions); ! error.empty())
        return Result::none (std::move (error));

    // Has to follow the decoding, which fills the object that is completed here.
    tonvik::completeUsedExpressionNotes (expressions, usedNotes.value);
    return QueryHelpers::computed (std::move (expressions));
}
} // namespace TonvikQueries
