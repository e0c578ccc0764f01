/*
 * Builds a mailto link that reports failed imports. build adds up the runs' counts, collects a
 * line for each failed folder and failed file in run order, and appends lines while the escaped
 * link stays within maxLinkLength; a closing line gives the number left out. Failure lines pass
 * through withoutControls and then withoutHome, which shortens the home folder to "~".
 */
#include "UI/Import/ImportMail.h"

#include "Library/Web/TonvikWeb.h"

#include <optional>
#include <string>
#include <utility>

namespace
{
const char* const lineBreak = "\r\n";

// The length a text takes once juce::URL has escaped it as a parameter value: every byte
// but ASCII letters, digits and "_-.~()" becomes three characters. Measuring this way spares
// encoding the growing body again for every line that is tried.
int encodedLength (const juce::String& text)
{
    int length = 0;
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '_' || c == '-' || c == '.' || c == '~' || c == '(' || c == ')';
        // A blank counts 3, a letter of two UTF-8 bytes such as é counts 6, and so does the CRLF
        // line break.
        length += plain ? 1 : 3;
    }
    return length;
}

bool isControl (juce::juce_wchar c)
{
    // U+2028 and U+2029 are the line and paragraph separators, which lie outside the control
    // ranges but can break a line too.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// Names and reasons come from disk: a line break in a file name would forge lines of the
// report, so every control character becomes a blank.
juce::String withoutControls (const juce::String& text)
{
    bool any = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        any = any || isControl (*p);
    if (! any)
        return text;

    juce::String clean;
    clean.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        clean += isControl (*p) ? juce::juce_wchar (' ') : *p;
    return clean;
}

std::u32string comparable (const juce::String& text)
{
    // One element per character, so an index found here also counts characters in the original
    // text; withoutHome relies on that. Lower case and "/" for "\" let differently written paths
    // match.
    std::u32string out;
    out.reserve ((size_t) text.length());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = juce::CharacterFunctions::toLowerCase (*p);
        out.push_back (c == '\\' ? U'/' : (char32_t) c);
    }
    return out;
}

struct FailureLine
{
    size_t run = 0;
    /** The failed file of the run, or none for the run's own "Folder failed" line. */
    std::optional<size_t> file;
};
} // namespace

namespace ImportMail
{
juce::String withoutHome (const juce::String& text, const juce::String& home)
{
    const auto wanted = comparable (home);
    // An empty home would match everywhere and a bare "/" at each separator.
    if (wanted.size() <= 1)
        return text;

    const auto compared = comparable (text);
    std::u32string shown;
    shown.reserve (compared.size());
    auto original = text.getCharPointer();
    size_t copied = 0;
    const auto copyUpTo = [&] (size_t end)
    {
        for (; copied < end; ++copied)
            shown.push_back ((char32_t) original.getAndAdvance());
    };

    // A replaced place is one "~" that no later match can include, so the search simply goes
    // on behind it.
    bool changed = false;
    for (size_t from = compared.find (wanted); from != std::u32string::npos; )
    {
        const auto end = from + wanted.size();
        // The match must end at a separator or at the text's end: with home "/home/me",
        // "/home/me/a" becomes "~/a", but "/home/merle" stays as it is.
        if (end != compared.size() && compared[end] != U'/')
        {
            from = compared.find (wanted, from + 1);
            continue;
        }
        copyUpTo (from);
        shown.push_back (U'~');
        // Skips the home folder in the original, so that `original` again stands at character
        // `copied`.
        for (; copied < end; ++copied)
            original.getAndAdvance();
        changed = true;
        from = compared.find (wanted, end);
    }
    if (! changed)
        return text;
    copyUpTo (compared.size());

    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (shown.c_str())));
}

juce::URL build (const std::vector<ImportRunView>& runs, const juce::String& version,
                 const juce::String& system, const juce::String& language, const juce::String& home)
{
    int failedFiles = 0, newCount = 0, changedCount = 0, unchangedCount = 0;
    std::vector<FailureLine> failures;
    for (size_t r = 0; r < runs.size(); ++r)
    {
        const auto& run = runs[r];
        newCount += run.newProjects;
        changedCount += run.changed;
        unchangedCount += run.unchanged;
        // A failed folder gets its line ahead of its files but is not counted in failedFiles, so a
        // report of failed folders alone takes the subject without a number.
        if (run.state == ImportRunState::failed)
            failures.push_back ({ r, std::nullopt });
        for (size_t f = 0; f < run.files.size(); ++f)
        {
            if (run.files[f].state != ImportFileState::failed)
                continue;
            ++failedFiles;
            failures.push_back ({ r, f });
        }
    }

    const juce::String subject = failedFiles == 0 ? juce::String ("Tonvik import: a folder could not be read")
                                                  : "Tonvik import: " + juce::String (failedFiles) + " could not be read";

    juce::StringArray lines;
    lines.add ("Tonvik import report");
    lines.add ("Version: " + version);
    lines.add ("System: " + system);
    lines.add ("Language: " + language);
    lines.add ("Projects: " + juce::String (newCount) + " new, " + juce::String (changedCount) + " changed, "
               + juce::String (unchangedCount) + " unchanged, failed: " + juce::String (failedFiles));
    lines.add ({});

    const auto failureText = [&] (const FailureLine& line)
    {
        const auto& run = runs[line.run];
        const auto text = line.file ? run.files[*line.file].name + ": " + run.files[*line.file].rawText
                                    : "Folder failed: " + run.title;
        return withoutHome (withoutControls (text), home);
    };
    const auto restLine = [] (size_t rest)
    {
        return "... and " + juce::String ((juce::int64) rest) + " more. Use \"Copy\" in the import window and paste the list.";
    };

    const juce::URL address (juce::String ("mailto:") + TonvikWeb::feedbackAddress());
    const int separator = encodedLength (lineBreak);
    // Mirrors the link returned at the end, parameter names included; a change to one needs the
    // same change to the other.
    const int base = address.toString (false).length() + (int) juce::String ("?subject=").length() + encodedLength (subject)
                     + (int) juce::String ("&body=").length() + encodedLength (lines.joinIntoString (lineBreak));

    int withLines = base;
    size_t shown = 0;
    while (shown < failures.size())
    {
        auto next = failureText (failures[shown]);
        const int longer = withLines + separator + encodedLength (next);
        const auto rest = failures.size() - (shown + 1);
        // Room for the closing line is checked along with each line, so once a line is accepted,
        // the closing line for the failures then left is known to fit. With 3 failures, accepting
        // the first also reserves the line for 2 more; the last one needs none. The first line
        // that is too long ends the loop, even if a shorter one follows.
        const int closing = rest > 0 ? separator + encodedLength (restLine (rest)) : 0;
        if (longer + closing > maxLinkLength)
            break;
        lines.add (std::move (next));
        withLines = longer;
        ++shown;
    }
    if (shown < failures.size())
        lines.add (restLine (failures.size() - shown));

    return address.withParameter ("subject", subject).withParameter ("body", lines.joinIntoString (lineBreak));
}
} // namespace ImportMail
