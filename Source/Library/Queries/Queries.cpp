#include "Library/Queries/Queries.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"

#include <locale>

namespace TonvikQueries
{
namespace
{
    /** The framework's own test asks the C library, which in the C locale the program runs
        in knows no letter beyond ASCII, so a search for a word in Japanese or a German "ss"
        would find nothing. Code points beyond ASCII are classified by the UTF-8 locale
        instead, whatever the process locale is, and count as letters where that locale is
        not installed. */
    bool isLetterOrDigit (juce::juce_wchar c)
    {
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit (c);

        static const std::ctype<wchar_t>* const unicode = [] () -> const std::ctype<wchar_t>*
        {
            try
            {
                static const std::locale locale ("C.UTF-8");
                return &std::use_facet<std::ctype<wchar_t>> (locale);
            }
            catch (const std::exception&)
            {
                return nullptr;
            }
        }();
        return unicode == nullptr || unicode->is (std::ctype_base::alnum, (wchar_t) c);
    }
} // namespace

juce::String matchExpression (const juce::String& text)
{
    bool anyLetterOrDigit = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (isLetterOrDigit (p.getAndAdvance()))
        {
            anyLetterOrDigit = true;
            break;
        }

    if (! anyLetterOrDigit)
        return {};
    return "\"" + text.replace ("\"", "\"\"") + "\"*";
}

namespace
{
    /** The index's hits from the best down, after the page's last (score, id) pair unless
        ?2 is 1. Ranking needs the whole index's hits, but the documents, their projects and
        the removal marks are read only for as many as the page takes. */
    const char* rankedHitsSql()
    {
        return R"sql(SELECT rowid, bm25(search_fts) AS r
FROM search_fts
WHERE search_fts MATCH ?1
  AND (?2 = 1 OR bm25(search_fts) > ?3 OR (bm25(search_fts) = ?3 AND rowid > ?4))
ORDER BY r, rowid)sql";
    }

    /** The hit's document when it is of kind ?2 (any for '') and its project is listed. */
    const char* listedDocumentSql()
    {
        return R"sql(SELECT d.kind, d.ref_id, d.name, d.project_id
FROM search_documents d
JOIN projects p ON p.id = d.project_id
LEFT JOIN user_project_data u ON u.project_uid = p.uid
WHERE d.id = ?1
  AND (?2 = '' OR d.kind = ?2)
  AND u.removed_at IS NULL)sql";
    }
} // namespace

juce::String searchByName (TonvikDatabase& database, const NameSearch& search, std::vector<SearchHit>& hits)
{
    hits.clear();
    const auto match = matchExpression (search.text);
    if (match.isEmpty())
        return {};

    TonvikDatabase::Statement ranked (database, rankedHitsSql());
    if (ranked.stmt == nullptr)
        return database.lastError;
    TonvikDatabase::Statement document (database, listedDocumentSql());
    if (document.stmt == nullptr)
        return database.lastError;

    StatementBind::text (ranked.stmt, 1, match);
    sqlite3_bind_int64 (ranked.stmt, 2, search.firstPage ? 1 : 0);
    sqlite3_bind_double (ranked.stmt, 3, search.afterScore);
    sqlite3_bind_int64 (ranked.stmt, 4, search.afterId);
    StatementBind::text (document.stmt, 2, search.kind);

    // The document reads share the snapshot that the ranking's unfinished statement holds.
    while ((int) hits.size() < nameSearchPageSize)
    {
        if (const int rc = sqlite3_step (ranked.stmt); rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? juce::String() : TonvikRead::stepError (ranked.stmt);

        const auto id = sqlite3_column_int64 (ranked.stmt, 0);
        sqlite3_reset (document.stmt);
        sqlite3_bind_int64 (document.stmt, 1, id);
        if (const int rc = sqlite3_step (document.stmt); rc != SQLITE_ROW)
        {
            if (rc == SQLITE_DONE)
                continue;
            return TonvikRead::stepError (document.stmt);
        }

        SearchHit hit;
        hit.id = id;
        hit.kind = TonvikRead::string (document.stmt, 0);
        hit.refId = sqlite3_column_int64 (document.stmt, 1);
        hit.name = TonvikRead::string (document.stmt, 2);
        hit.projectId = sqlite3_column_int64 (document.stmt, 3);
        hit.score = sqlite3_column_double (ranked.stmt, 1);
        hits.push_back (std::move (hit));
    }
    return {};
}
} // namespace TonvikQueries
