#pragma once

#include <vector>

/** The SQL of the library's schema climb and the lists every connection checks.

    Step N takes a file from version N to N + 1 with the text of version(N + 1)Sql; the step
    to version 5 also runs labelsSql and expressionsSql. A new file runs every step from 0,
    so together the steps build exactly the tables of the current version.
*/
namespace TonvikSchema
{
const char* version1Sql();
const char* version2Sql();
const char* version3Sql();
const char* version4Sql();
const char* version5Sql();
const char* labelsSql();
const char* expressionsSql();
const char* version6Sql();
const char* version7Sql();
const char* version8Sql();
const char* version9Sql();
const char* version10Sql();
const char* version11Sql();
const char* version12Sql();
const char* version13Sql();
const char* version14Sql();
const char* version15Sql();
const char* version16Sql();
const char* version17Sql();
const char* version18Sql();
const char* version19Sql();
const char* version20Sql();
const char* version21Sql();
const char* version22Sql();
const char* version23Sql();
const char* version24Sql();
const char* version25Sql();

/** The SQL texts of one step in the order they run; empty for a step that does not exist.
    Steps with a condition or a carry-over of their own (4 and 20 to 23) are completed by
    TonvikDatabase::stepUp. */
std::vector<const char*> stepSql (int step);

/** What every step from 0 leaves behind, as one text that makes it in a new, empty file:
    the same objects with the same texts in the same order. SQLite reads the whole schema
    again after each ALTER TABLE, so the steps cost a new file far more than this. */
const char* currentSql();

/** The tables the first step makes, which a library of every version holds: a file at any
    version without them was not made by this program. */
const std::vector<const char*>& firstStepTables();

const std::vector<const char*>& expectedTables();
const std::vector<const char*>& expectedIndexes();
const std::vector<const char*>& expectedTriggers();

struct AddedColumn
{
    const char* table;
    const char* column;
};

/** Columns that later steps add to older tables, in the order of the steps. */
const std::vector<AddedColumn>& expectedAddedColumns();

/** A computed column and the named calculation that fills it. */
struct CalcColumn
{
    const char* table;
    const char* column;
    const char* calculation;
    /** "computed" (from notes or audio), "filename" or "file". */
    const char* origin;
};

const std::vector<CalcColumn>& calcColumns();
} // namespace TonvikSchema
