#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

struct sqlite3_stmt;

/** Column readers for a stepped statement; columns count from 0. */
namespace TonvikRead
{
bool isNull (sqlite3_stmt* stmt, int column);

/** The column as UTF-8 text; empty for NULL. */
juce::String string (sqlite3_stmt* stmt, int column);

/** The column's bytes exactly as stored, zero bytes included; none for NULL. */
std::optional<std::string> text (sqlite3_stmt* stmt, int column);

/** Why a step failed: SQLite's message, or "Abfrage abgebrochen" when it gives none. */
juce::String stepError (sqlite3_stmt* stmt);
} // namespace TonvikRead
