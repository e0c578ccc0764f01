#pragma once

#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <vector>

struct sqlite3_stmt;

namespace TonvikQueries
{
/** The stored sounding notes of the current row of a stepped statement: the notes packet in
    `column`, its reason in `reasonColumn` (empty for NULL); a packet that does not decode
    gives "klingende Noten nicht lesbar: " and the packet reader's error. */
tonvik::Value<std::vector<tonvik::UsedNote>> readUsedNotes (sqlite3_stmt* statement, int column, int reasonColumn);

/** The sounding expressions of the current row of a stepped statement: the used-expressions
    packet in `expressionsColumn`, its reason in `reasonColumn`, read against the row's
    sounding notes `usedNotes`.

    A NULL packet with the reason "keine" and known sounding notes means the analysis found
    no expressions: a value whose notes are the sounding notes and which has no curves. Any
    other NULL packet gives its reason ("keine Analysezeile" for NULL). A packet without known
    sounding notes cannot be matched to them: "klingende Noten nicht lesbar". A packet that
    does not decode against the sounding notes gives the packet reader's error as reason. */
tonvik::Value<tonvik::UsedExpressions> readUsedExpressions (sqlite3_stmt* statement, int expressionsColumn,
                                                            int reasonColumn,
                                                            const tonvik::Value<std::vector<tonvik::UsedNote>>& usedNotes);
} // namespace TonvikQueries
