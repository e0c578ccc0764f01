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

const char* nameSearchSql()
{
    return R"sql(SELECT d.id, d.kind, d.ref_id, d.name, d.project_id, bm25(search_fts) AS r
FROM search_fts
JOIN search_documents d ON d.id = search_fts.rowid
JOIN projects p ON p.id = d.project_id
LEFT JOIN user_project_data u ON u.project_uid = p.uid
WHERE search_fts MATCH ?1
  AND (?2 = '' OR d.kind = ?2)
  AND u.removed_at IS NULL
  AND (?3 = 1 OR bm25(search_fts) > ?4 OR (bm25(search_fts) = ?4 AND d.id > ?5))
ORDER BY r, d.id LIMIT ?6)sql";
}

juce::String searchByName (TonvikDatabase& database, const NameSearch& search, std::vector<SearchHit>& hits)
{
    hits.clear();
    const auto match = matchExpression (search.text);
    if (match.isEmpty())
        return {};

    TonvikDatabase::Statement statement (database, nameSearchSql());
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    StatementBind::text (stmt, 1, match);
    StatementBind::text (stmt, 2, search.kind);
    sqlite3_bind_int64 (stmt, 3, search.firstPage ? 1 : 0);
    sqlite3_bind_double (stmt, 4, search.afterScore);
    sqlite3_bind_int64 (stmt, 5, search.afterId);
    sqlite3_bind_int64 (stmt, 6, nameSearchPageSize);

    return QueryHelpers::eachRow (stmt, [&]
    {
        SearchHit hit;
        hit.id = sqlite3_column_int64 (stmt, 0);
        hit.kind = TonvikRead::string (stmt, 1);
        hit.refId = sqlite3_column_int64 (stmt, 2);
        hit.name = TonvikRead::string (stmt, 3);
        hit.projectId = sqlite3_column_int64 (stmt, 4);
        hit.score = sqlite3_column_double (stmt, 5);
        hits.push_back (std::move (hit));
    });
}
} // namespace TonvikQueries
