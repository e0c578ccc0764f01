/*
 * Answers questions about import finding codes from the shared finding code table: one lookup by
 * code and two walks over its rows.
 */
#include "ViewModel/FindingTexts.h"

const FindingText* findingText (std::string_view code)
{
    return tonvik::findingCode (code);
}

std::vector<std::string> findingTableCodes()
{
    std::vector<std::string> codes;
    for (const auto& row : tonvik::findingCodes())
        codes.emplace_back (row.code);
    return codes;
}

std::vector<std::pair<std::string, std::string>> findingTableFamilyTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& row : tonvik::findingCodes())
    {
        const std::string_view code = row.code;
        // The three prefixes match any later code of theirs too, while the DAWproject code must
        // match whole.
        if (code == "dawproject_teil_ausgelassen" || code.starts_with ("sonar_") || code.starts_with ("mixcraft_")
            || code.starts_with ("maschine_"))
            texts.emplace_back (row.code, row.text);
    }
    return texts;
}
