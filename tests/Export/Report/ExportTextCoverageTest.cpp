#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

// The export plan and the writers word what they leave out and what they notice in English, and
// the reports look those texts up in the user's language. These cases read the sources of the
// export side, so a reason or notice added without its key fails here instead of reaching a
// German or Japanese report in English.
namespace
{
namespace fs = std::filesystem;

/** One string literal of the code, adjacent literals joined, with where it stands. */
struct Literal
{
    std::string text;
    std::string file;
    bool translatedThere = false;
};

/** The literals of one source file outside comments and log lines. */
std::vector<Literal> literalsOf (const fs::path& path)
{
    std::ifstream in (path);
    std::stringstream read;
    read << in.rdbuf();
    auto code = read.str();

    // Comments become blanks, so that what precedes a literal can be looked at as code.
    std::vector<std::pair<std::size_t, std::size_t>> spans; // the quoted parts, without their quotes
    for (std::size_t i = 0; i < code.size(); ++i)
    {
        if (code.compare (i, 2, "//") == 0)
            for (; i < code.size() && code[i] != '\n'; ++i)
                code[i] = ' ';
        else if (code.compare (i, 2, "/*") == 0)
        {
            const auto end = code.find ("*/", i + 2);
            for (const auto stop = end == std::string::npos ? code.size() : end + 2; i < stop; ++i)
                if (code[i] != '\n')
                    code[i] = ' ';
            --i;
        }
        else if (code[i] == '\'')
            for (++i; i < code.size() && code[i] != '\''; ++i)
                i += code[i] == '\\' ? 1 : 0;
        else if (code[i] == '"' && (i == 0 || code[i - 1] != 'R'))
        {
            const auto start = i + 1;
            for (++i; i < code.size() && code[i] != '"'; ++i)
                i += code[i] == '\\' ? 1 : 0;
            spans.emplace_back (start, i);
        }
    }

    static const std::regex translatedBefore (R"re((\bTRANS|\btranslate)\s*\(\s*$)re");
    std::vector<Literal> literals;
    std::size_t previousEnd = std::string::npos;
    for (const auto& [start, end] : spans)
    {
        std::string text;
        for (std::size_t i = start; i < end; ++i)
        {
            if (code[i] == '\\' && i + 1 < end)
                ++i;
            text += code[i];
        }
        const bool adjacent = previousEnd != std::string::npos
                              && code.find_first_not_of (" \t\r\n", previousEnd + 1) == start - 1 && ! literals.empty();
        previousEnd = end;
        if (adjacent)
        {
            literals.back().text += text;
            continue;
        }
        const auto lineStart = code.rfind ('\n', start) + 1;
        const auto line = code.substr (lineStart, code.find ('\n', start) - lineStart);
        if (line.find ("writeToLog") != std::string::npos || line.find ("Logger") != std::string::npos)
        {
            previousEnd = std::string::npos;
            continue;
        }
        const auto before = code.substr (start > 41 ? start - 41 : 0, start > 41 ? 40 : start - 1);
        literals.push_back ({ text, fs::relative (path, TONVIK_SOURCE_ROOT).string(), std::regex_search (before, translatedBefore) });
    }
    return literals;
}

std::vector<Literal> exportSideLiterals()
{
    const fs::path root (TONVIK_SOURCE_ROOT);
    std::vector<Literal> all;
    const auto add = [&] (const fs::path& path)
    {
        if (path.extension() != ".cpp" && path.extension() != ".h")
            return;
        const auto more = literalsOf (path);
        all.insert (all.end(), more.begin(), more.end());
    };
    for (const auto* folder : { "Core/Encoders", "Core/PluginStates", "Export", "Plugins/ExportSounds" })
        for (const auto& entry : fs::recursive_directory_iterator (root / folder))
            if (entry.is_regular_file())
                add (entry.path());
    add (root / "Core/DawTree/DawProjectPluginStates.cpp");
    return all;
}

/** A sentence of the user's: an upper-case start and three words or more, no query. */
bool isSentence (const std::string& text)
{
    static const std::regex sentence (R"re(^[A-Z][A-Za-z'-]*( \S+){2,})re");
    return std::regex_search (text, sentence) && text.find ("SELECT ") == std::string::npos;
}

// Sentence-shaped literals of the export side that no report shows: files and threads, the
// batch report's fixed lines, an item's start, and the failures of the encoders' own templates
// and blocks, which the writers log and replace by a reason of their own.
const std::set<std::string> notShownTexts = {
    "All MIDI tracks",
    "Audio track render",
    "DAW batch export",
    "Status | Project | Original path | Reason | Project report",
    "Tonvik export report, several projects",
    "Tonvik export report.txt",
    "Time signature change ",
    "Audio Module Class",
    "Invalid FL event length",
    "Invalid FL header",
    "FLdt length does not match file size",
    "FL event exceeds FLdt",
    "Template channel boundaries are not readable",
    "Template has no readable PPQ",
    "Template has no writable creation date event",
    "Template must be an empty FL Studio 20.8 project",
    "Plan has no valid base tempo or time signature",
    "Audio Unit plist is missing plugin codes",
    "Audio Unit plist is too long",
    "Donor payload is too short",
    "Plugin name is empty",
    "MneG insertion point is missing",
    "MIDI region prototype is incomplete",
    "MIDI region instrument ordinal is out of range",
    "MIDI region position is out of range",
};
} // namespace

TEST (ExportTextCoverage, EveryReasonAndNoticeOfTheExportSideHasItsTranslationKey)
{
    const auto english = juce::LocalisedStrings (juce::File (TONVIK_LOCALIZATION_DIR).getChildFile ("en.txt").loadFileAsString(), false)
                             .getMappings();
    ASSERT_GT (english.size(), 0);

    std::set<std::string> seen, lacking;
    for (const auto& literal : exportSideLiterals())
    {
        if (literal.translatedThere || ! isSentence (literal.text))
            continue;
        seen.insert (literal.text);
        if (notShownTexts.contains (literal.text))
            continue;
        // A reason followed by what it concerns is looked up without it.
        auto key = literal.text;
        if (key.size() > 2 && key.compare (key.size() - 2, 2, ": ") == 0)
            key.resize (key.size() - 2);
        if (! english.containsKey (juce::String::fromUTF8 (key.c_str())))
            lacking.insert (literal.file + ": \"" + literal.text + "\"");
    }

    std::string list;
    for (const auto& entry : lacking)
        list += "\n  " + entry;
    EXPECT_TRUE (lacking.empty()) << "texts of the export side without a key in Localization/en.txt:" << list;
    for (const auto& text : notShownTexts)
        EXPECT_TRUE (seen.contains (text)) << "\"" << text << "\" is no longer in the export side's code; drop it from the list";
}
