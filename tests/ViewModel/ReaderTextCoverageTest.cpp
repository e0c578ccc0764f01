#include "Scan/Road/FormatTable.h"
#include "ViewModel/FindingDetailText.h"
#include "ViewModel/FindingTexts.h"
#include "ViewModel/ImportErrorText.h"
#include "ViewModel/ReasonTexts.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

// The readers write findings and failure reasons as internal texts; the user reads them only
// through the finding table and the reason translation. These tests read the readers' sources,
// so a code or a reason added without its text fails here instead of reaching the user raw.
namespace
{
namespace fs = std::filesystem;

struct Source
{
    std::string file;
    std::string text;
};

std::vector<Source> sourcesBelow (const fs::path& folder, bool recurse)
{
    std::vector<Source> sources;
    const auto add = [&] (const fs::directory_entry& entry)
    {
        if (! entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            return;
        std::ifstream in (entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back ({ fs::relative (entry.path(), TONVIK_SOURCE_ROOT).string(), text.str() });
    };
    if (recurse)
        for (const auto& entry : fs::recursive_directory_iterator (folder))
            add (entry);
    else
        for (const auto& entry : fs::directory_iterator (folder))
            add (entry);
    return sources;
}

std::vector<Source> readerSources()
{
    const fs::path root (TONVIK_SOURCE_ROOT);
    // Core's shared model and tree folders, every format and the file sides; not the analyses,
    // the export side or the state formats, whose code-shaped words are not findings.
    static const std::set<std::string> elsewhere = { "Analysis", "Export", "PluginStates", "Text", "Formats" };
    std::vector<Source> sources;
    const auto append = [&] (std::vector<Source> more) { sources.insert (sources.end(), more.begin(), more.end()); };
    for (const auto& entry : fs::directory_iterator (root / "Core"))
        if (entry.is_directory() && ! elsewhere.contains (entry.path().filename().string()))
            append (sourcesBelow (entry.path(), false));
    append (sourcesBelow (root / "Core" / "Formats", true));
    append (sourcesBelow (root / "Scan", true));
    return sources;
}

// Code-shaped words of the readers that name something else: states of a sample row or of a
// resolution, counters inside a reader, device and element names, reasons of a value.
const std::set<std::string> notFindingCodes = {
    "ableton_drum_rack", "ableton_sampler", "ableton_simpler", "active_song", "als_main_track", "application_version_name",
    "arr_clips", "audio_assets", "audio_clips", "audio_out_track", "bad_header", "base64_layout", "binaer_nicht_als_pfad_gedeutet",
    "bitwig_drum_machine", "bitwig_sampler", "bytes_per_sample", "chunk_data", "clap_id", "clap_state", "dauer_nicht_schreibbar",
    "doc_version", "ebenen_inaktiv", "file_read", "fl_sampler", "gefunden_bestaetigt", "gefunden_weicht_ab", "kein_tempo",
    "keine_laenge", "keine_taktart", "kopf_nicht_lesbar", "kurven_nicht_uebernommen", "luna_sampler", "maschine_sampler",
    "master_dsp", "mehrere_werte", "mpc_keygroup", "mpc_pad", "mpc_submix_1", "name_groesse", "nicht_ganzzahlig", "nicht_gefunden",
    "nicht_im_namen", "nicht_zugaenglich", "no_data", "node_modules", "ordner_verweis_fehlt", "pattern_id", "pattern_offset",
    "plugin_name", "plugin_vendor", "rdf_li", "renoise_sampler", "sample_rate", "song_file", "stereo_right_file", "studio_patterns", "tb_reelbus", "tempo_map",
    "time_signatures", "track_dsp", "track_ids", "track_inst", "track_instrument_dev", "track_mix", "tracker_sampler",
    "tracktion_master", "uaudio_neve_console", "ungueltige_audioereignisse", "ungueltige_noten", "warp_scale", "warp_source",
    "zu_pruefen", "zu_viele_sekunden", "zu_viele_taktanfaenge",
};

juce::StringArray englishKeys()
{
    const auto file = juce::File (TONVIK_LOCALIZATION_DIR).getChildFile ("en.txt");
    return juce::LocalisedStrings (file.loadFileAsString(), false).getMappings().getAllKeys();
}
// The table itself is the one place where codes stand as plain literals.
bool writesLiteralCodes (const std::string& file)
{
    return file == "Core/Findings/FindingCodes.h";
}

bool inComment (const std::string& text, std::size_t position)
{
    const auto newline = text.rfind ('\n', position);
    const auto lineStart = newline == std::string::npos ? 0 : newline + 1;
    const auto line = text.substr (lineStart, position - lineStart);
    const auto first = line.find_first_not_of (" \t");
    return line.find ("//") != std::string::npos || (first != std::string::npos && (line[first] == '*' || line.compare (first, 2, "/*") == 0));
}
} // namespace

// A code named through tonvik::finding that has no row does not build; what the build cannot
// see is a code written as a bare literal, with or without its row.
TEST (ReaderTextCoverage, EveryFindingCodeTheReadersWriteIsNamedThroughTheTable)
{
    static const std::regex codeShaped (R"re((finding \()?"([a-z][a-z0-9]*(?:_[a-z0-9]+)+)")re");
    std::set<std::string> seen, lacking, bare;
    for (const auto& source : readerSources())
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), codeShaped); it != std::sregex_iterator(); ++it)
        {
            const auto code = (*it)[2].str();
            seen.insert (code);
            if (notFindingCodes.contains (code))
                continue;
            if (findingText (code) == nullptr)
                lacking.insert (source.file + ": " + code);
            else if (! (*it)[1].matched && ! writesLiteralCodes (source.file) && ! inComment (source.text, (std::size_t) it->position()))
                bare.insert (source.file + ": " + code);
        }

    const auto listed = [] (const std::set<std::string>& entries)
    {
        std::string list;
        for (const auto& entry : entries)
            list += "\n  " + entry;
        return list;
    };
    EXPECT_TRUE (lacking.empty()) << "finding codes without a row in the finding table:" << listed (lacking);
    EXPECT_TRUE (bare.empty()) << "finding codes not named through tonvik::finding:" << listed (bare);

    for (const auto& word : notFindingCodes)
        EXPECT_TRUE (seen.contains (word)) << word << " is no longer written by a reader; drop it from the list";
}

TEST (ReaderTextCoverage, EveryFindingTextHasItsTranslationKey)
{
    const auto keys = englishKeys();
    ASSERT_FALSE (keys.isEmpty());
    std::set<std::string> codes;
    for (const auto& row : tonvik::findingCodes())
    {
        EXPECT_TRUE (codes.insert (row.code).second) << row.code << " has two rows";
        EXPECT_TRUE (keys.contains (juce::String::fromUTF8 (row.text))) << row.code << ": \"" << row.text << "\" is missing from en.txt";
    }
}

// A reason is a stored prefix with the reader's detail after it; the detail may be anything,
// so the prefix must be known on its own.
TEST (ReaderTextCoverage, EveryFailureReasonTheReadersWriteIsWorded)
{
    // The literals a failure or an error text of the scan begins with, and whether more follows.
    static const std::regex statement (R"re((?:\bfailure\s*\(|[.\s]error\s*=(?!=)|\bnotReadable\s*=)([^;]*);)re");
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    std::set<std::string> unworded;
    int reasons = 0;
    for (const auto& source : sourcesBelow (fs::path (TONVIK_SOURCE_ROOT) / "Scan", true))
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), statement); it != std::sregex_iterator(); ++it)
        {
            const auto expression = (*it)[1].str();
            for (auto part = std::sregex_iterator (expression.begin(), expression.end(), literal); part != std::sregex_iterator(); ++part)
            {
                const auto before = expression.substr (0, (size_t) part->position());
                const auto after = expression.substr ((size_t) (part->position() + part->length()));
                // Only a literal that opens the text (or one side of a choice); what is joined to it is
                // the reader's detail.
                if (before.find ('+') != std::string::npos)
                    continue;
                auto reason = (*part)[1].str();
                if (reason.empty() || (! std::isupper ((unsigned char) reason[0]) && ! reason.starts_with ("the ")))
                    continue;
                const auto next = after.find_first_not_of (" \t\n");
                if (next != std::string::npos && after[next] == '+')
                    reason += "detail";
                ++reasons;
                if (! knownImportErrorText (juce::String::fromUTF8 (reason.c_str())).has_value())
                    unworded.insert (source.file + ": " + reason);
            }
        }

    EXPECT_GT (reasons, 0) << "no reason found; has the way the scan writes them changed?";
    std::string list;
    for (const auto& entry : unworded)
        list += "\n  " + entry;
    EXPECT_TRUE (unworded.empty()) << "reasons the user would read as stored:" << list;
}

// The readers on the shared road state their texts in their format entries, where the source
// search above does not look: each text, in the forms a failure can take, must be worded.
TEST (ReaderTextCoverage, EveryFailureTextOfTheFormatTableIsWorded)
{
    const auto worded = [] (const std::string& text) { return knownImportErrorText (juce::String::fromUTF8 (text.c_str())).has_value(); };
    std::set<std::string> unworded;
    for (const auto* family : ProjectScan::FormatTable::program().entries())
        for (const auto& read : family->reads)
        {
            const auto& t = read.texts;
            const auto check = [&] (std::string_view prefix, bool reasonFollows, bool reasonMayLack)
            {
                if (prefix.empty())
                    return;
                const std::string text (prefix);
                if ((reasonFollows && ! worded (text + "detail") && ! (reasonMayLack && worded (text))) || (! reasonFollows && ! worded (text)))
                    unworded.insert (std::string (family->key) + " ." + std::string (read.extensions) + ": " + text);
            };
            check (t.notLoaded, t.loadNamesPath, false);
            check (t.notRead, true, false);
            // A converter that gives no reason leaves the family's text alone.
            check (t.notConverted, true, true);
            check (t.audioFailed, true, false);
            check (t.notChecked, t.checkNamesProblem, false);
        }
    std::string list;
    for (const auto& entry : unworded)
        list += "\n  " + entry;
    EXPECT_TRUE (unworded.empty()) << "failure texts the user would read as stored:" << list;
}

namespace
{
// An expression split at its top-level commas or plus signs, literals kept whole.
std::vector<std::string> topLevelParts (const std::string& expression, char separator)
{
    std::vector<std::string> parts (1);
    int depth = 0;
    for (std::size_t i = 0; i < expression.size(); ++i)
    {
        const char c = expression[i];
        if (c == '"')
        {
            const auto start = i;
            for (++i; i < expression.size() && expression[i] != '"'; ++i)
                if (expression[i] == '\\')
                    ++i;
            parts.back() += expression.substr (start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        if (depth == 0 && c == separator)
            parts.emplace_back();
        else if (depth >= 0)
            parts.back() += c;
    }
    return parts;
}

std::string unescaped (const std::string& literal)
{
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i)
    {
        if (literal[i] != '\\' || i + 1 == literal.size())
        {
            text += literal[i];
            continue;
        }
        const char next = literal[++i];
        if (next == 'x')
        {
            text += (char) std::stoi (literal.substr (i + 1, 2), nullptr, 16);
            i += 2;
        }
        else
            text += next;
    }
    return text;
}

// What one piece of a joined error text reads as when the reader runs: its literal, or a
// sample of what the code puts there. A piece that carries an earlier error carries a detail
// the table knows, so the test sees whether the outer text words what it wraps.
std::string sampleOf (const std::string& piece)
{
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    std::string text;
    bool any = false;
    for (auto it = std::sregex_iterator (piece.begin(), piece.end(), literal); it != std::sregex_iterator(); ++it)
    {
        text += unescaped ((*it)[1].str());
        any = true;
    }
    if (any && piece.find ('?') == std::string::npos)
        return text;
    if (piece.find ("to_string") != std::string::npos || piece.find ("sixDecimals") != std::string::npos)
        return "1";
    if (piece.find ("hexPosition") != std::string::npos)
        return "0x1f";
    if (piece.find ("lineText") != std::string::npos)
        return "Zeile 1: ";
    static const std::regex carried (R"re(\b(error|errors|message|reason|text|description)\b)re");
    if (std::regex_search (piece, carried))
        return "file is cut off";
    return "x";
}

// The error texts one statement can produce: one per side of a choice, else the joined pieces.
std::vector<std::string> errorTextsOf (const std::string& expression)
{
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    std::string argument;
    for (const auto& part : topLevelParts (expression, ','))
        if (part.find ('"') != std::string::npos)
            argument = part;
    if (argument.empty())
        return {};
    const auto pieces = topLevelParts (argument, '+');
    // An error passed on with a place after it was worded where it was made.
    if (pieces.size() > 1 && pieces.front().find ('"') == std::string::npos && sampleOf (pieces.front()) == "file is cut off")
        return {};
    if (pieces.size() == 1 && argument.find ('?') != std::string::npos)
    {
        std::vector<std::string> sides;
        for (auto it = std::sregex_iterator (argument.begin(), argument.end(), literal); it != std::sregex_iterator(); ++it)
            if (! (*it)[1].str().empty())
                sides.push_back (unescaped ((*it)[1].str()));
        return sides;
    }
    std::string text;
    for (const auto& piece : pieces)
        text += sampleOf (piece);
    return { text };
}
} // namespace

// The Core readers' own texts reach the user after a DAW's prefix ("Bitwig file not readable:
// ..."); each must be worded, or the German interface shows English details and the English
// one German.
TEST (ReaderTextCoverage, EveryErrorTextOfTheCoreReadersIsWorded)
{
    static const std::regex statement (
        R"re((?:\b(?:fail|failed|failure|failureAt|failedBlocks|skipZeroEnded)\s*\(|[.\s>]error\s*=(?!=)|\bthrow\s+\w+\s*\{|\b(return\s+|(?:const|constexpr)\s[\w:\s*]*\b\w+\s*=\s*)(?=(?:std::string\s*\(\s*|\{[^;"]*)?"))((?:"(?:[^"\\]|\\.)*"|[^;"])*);)re");
    // The check of a DAWproject file reports to its own list, not as a reason a file failed.
    static const std::set<std::string> elsewhere = { "Core/DawTree/DawProjectCheck.cpp", "Core/DawTree/DawCheckPoints.cpp" };
    // The shared byte and data readers return their errors or keep them in constants; elsewhere
    // such a text is as often a name or a kind.
    const auto returnsErrors = [] (const std::string& file)
    {
        return (file.starts_with ("Core/Bytes/") || file.starts_with ("Core/Data/")) && file != "Core/Bytes/NumberText.cpp"
               && file != "Core/Data/NoteRecords.cpp";
    };
    const fs::path core = fs::path (TONVIK_SOURCE_ROOT) / "Core";
    std::vector<Source> sources;
    for (const auto* folder : { "Formats", "Data", "Bytes", "DawTree", "PluginStates" })
    {
        auto more = sourcesBelow (core / folder, true);
        sources.insert (sources.end(), more.begin(), more.end());
    }

    std::set<std::string> unworded;
    int texts = 0;
    for (const auto& source : sources)
    {
        if (elsewhere.contains (source.file))
            continue;
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), statement); it != std::sregex_iterator(); ++it)
        {
            if ((*it)[1].matched && ! returnsErrors (source.file))
                continue;
            const auto expression = (*it)[2].str();
            // A helper's own definition builds the text from its parameters.
            if (expression.find ('{') != std::string::npos || inComment (source.text, (std::size_t) it->position()))
                continue;
            for (const auto& text : errorTextsOf (expression))
            {
                ++texts;
                const auto shown = juce::String::fromUTF8 (text.c_str());
                if (! knownReaderDetailText (shown).has_value() && ! knownImportErrorText (shown).has_value())
                    unworded.insert (source.file + ": " + text);
            }
        }
    }

    // A reader that names its texts once hands the name to its failure helper; the text is
    // that of the folder's constant of that name.
    static const std::regex constant (R"re((?:const|constexpr)[^;=\n]*\b(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
    static const std::regex namedFailure (R"re(\b(?:fail|failed|failure|refused)\s*\(\s*([A-Za-z_]\w*)\s*\))re");
    std::map<std::string, std::map<std::string, std::string>> constantsOfFolder;
    for (const auto& source : sources)
    {
        auto& constants = constantsOfFolder[fs::path (source.file).parent_path().string()];
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), constant); it != std::sregex_iterator(); ++it)
            constants.emplace ((*it)[1].str(), unescaped ((*it)[2].str()));
    }
    int named = 0;
    for (const auto& source : sources)
    {
        const auto& constants = constantsOfFolder[fs::path (source.file).parent_path().string()];
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), namedFailure); it != std::sregex_iterator(); ++it)
        {
            const auto found = constants.find ((*it)[1].str());
            if (found == constants.end() || inComment (source.text, (std::size_t) it->position()))
                continue;
            ++named;
            const auto shown = juce::String::fromUTF8 (found->second.c_str());
            if (! knownReaderDetailText (shown).has_value() && ! knownImportErrorText (shown).has_value())
                unworded.insert (source.file + ": " + found->second);
        }
    }

    EXPECT_GT (texts, 0) << "no error text found; has the way the readers write them changed?";
    EXPECT_GT (named, 0) << "no failure named by a constant found; has the way the readers name them changed?";
    std::string list;
    for (const auto& entry : unworded)
        list += "\n  " + entry;
    EXPECT_TRUE (unworded.empty()) << "error texts the user would read as the reader wrote them:" << list;
}

// The notes list shows a finding's count where it has one and its detail where it has none, so
// every detail written without a count must be worded. A piece the code fills in is tried as a
// number and as a name; a detail made of such pieces alone is the file's own text.
TEST (ReaderTextCoverage, EveryFindingDetailShownWithoutACountIsWorded)
{
    static const std::regex statement (
        R"re((?:\{|\badd\s*\()\s*tonvik::finding\s*\(\s*"[a-z0-9_]+"\s*\)\s*,((?:"(?:[^"\\]|\\.)*"|[^;"{}])*?),\s*std::nullopt\s*[})])re");
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    const fs::path root (TONVIK_SOURCE_ROOT);
    std::vector<Source> sources = sourcesBelow (root / "Core", true);
    auto scan = sourcesBelow (root / "Scan", true);
    sources.insert (sources.end(), scan.begin(), scan.end());

    const auto worded = [] (const std::string& text) { return knownFindingDetailText (text).has_value(); };
    std::set<std::string> unworded;
    int details = 0;
    for (const auto& source : sources)
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), statement); it != std::sregex_iterator(); ++it)
        {
            // A code named in the detail is no text of it.
            static const std::regex code (R"re(tonvik::finding\s*\(\s*"[a-z0-9_]+"\s*\))re");
            const auto detail = std::regex_replace ((*it)[1].str(), code, "code");
            std::vector<std::string> texts;
            const auto pieces = topLevelParts (detail, '+');
            if (pieces.size() == 1 && detail.find ('?') != std::string::npos)
            {
                for (auto side = std::sregex_iterator (detail.begin(), detail.end(), literal); side != std::sregex_iterator(); ++side)
                    texts.push_back (unescaped ((*side)[1].str()));
            }
            else
            {
                std::string asNumbers, asNames;
                bool fixed = false;
                for (const auto& piece : pieces)
                {
                    const auto sample = sampleOf (piece);
                    fixed = fixed || sample != "x";
                    asNumbers += sample == "x" ? "1" : sample;
                    asNames += sample;
                }
                if (fixed)
                    texts.push_back (worded (asNumbers) ? asNumbers : asNames);
            }
            for (const auto& text : texts)
            {
                ++details;
                if (! worded (text))
                    unworded.insert (source.file + ": " + text);
            }
        }

    EXPECT_GT (details, 0) << "no detail found; has the way the readers write findings changed?";
    std::string list;
    for (const auto& entry : unworded)
        list += "\n  " + entry;
    EXPECT_TRUE (unworded.empty()) << "finding details the user would read as the reader wrote them:" << list;
}

// The clip analyses stop with a fixed reason where a clip's form is not supported; the MIDI tab
// and the arrangement show it after "unknown", so each fixed one must be worded.
TEST (ReaderTextCoverage, EveryFixedReasonAnAnalysisStopsWithIsWorded)
{
    static const std::regex stop (R"re(\b(?:Stop|raise|none)\s*\(\s*"(nicht_unterstuetzt: (?:[^"\\]|\\.)*)"\s*\))re");
    std::set<std::string> unworded;
    int reasons = 0;
    for (const auto& source : sourcesBelow (fs::path (TONVIK_SOURCE_ROOT) / "Core", true))
        for (auto it = std::sregex_iterator (source.text.begin(), source.text.end(), stop); it != std::sregex_iterator(); ++it)
        {
            ++reasons;
            const auto reason = unescaped ((*it)[1].str());
            if (! knownReasonText (reason).has_value())
                unworded.insert (source.file + ": " + reason);
        }
    EXPECT_GT (reasons, 0) << "no reason found; has the way the analyses stop changed?";
    std::string list;
    for (const auto& entry : unworded)
        list += "\n  " + entry;
    EXPECT_TRUE (unworded.empty()) << "reasons the user would read as the analysis wrote them:" << list;
}
