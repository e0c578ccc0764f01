/*
 * Builds the report page as one string and puts it on disk under a name not yet in use. `write`
 * renders first, then reserves the final name with an empty file, fills a hidden temporary file
 * beside it and renames that over the reservation. `html` goes through the cards twice, once for
 * the grid under the section headings and once for the detail boxes. Texts from the view data pass
 * through `escapeHtml`, while the charts arrive from DnaReportChart as finished markup and are
 * inserted as they are.
 */
#include "MusicDna/DnaReport.h"

#include "Library/Places/FirstFreeFile.h"
#include "Library/Places/ReportPage.h"

#include <unistd.h>

using exportReportHtmlInternal::escapeHtml;

namespace
{
// DnaReportChart.cpp repeats the dim, soft and change colours as literals ("#8b9099", "#b4b9c0",
// "#ff8c00"), so a change here has to be made there too.
const juce::Colour pageBackground (0xFF17191C), bodyText (0xFFE6E8EA), dimText (0xFF8B9099), softText (0xFFB4B9C0),
    cardBackground (0xFF212429), cardBorder (0xFF333840), changeColour (0xFFFF8C00), unclearColour (0xFFECD23C),
    stableColour (0xFFB4B9C0);

using DnaReport::css;

// An empty text gives no element at all, so callers pass optional notes without testing them.
// `cssClass` must not be null, since its first character is read; an empty one gives a bare
// paragraph.
juce::String para (const juce::String& text, const char* cssClass)
{
    if (text.isEmpty())
        return {};
    if (*cssClass == 0)
        return "<p>" + escapeHtml (text) + "</p>";
    return "<p class=\"" + juce::String (cssClass) + "\">" + escapeHtml (text) + "</p>";
}

const char* toneClass (MusicDnaCard::Tone tone)
{
    switch (tone)
    {
        case MusicDnaCard::Tone::stable: return "stable";
        case MusicDnaCard::Tone::changed: return "change";
        case MusicDnaCard::Tone::unclear: return "unclear";
        case MusicDnaCard::Tone::none: break;
    }
    return "";
}

template <typename List>
bool inside (const List& list, std::int32_t index)
{
    // A negative or too large index means that the card has no such chart. The sign is tested
    // first, so the cast only sees values it keeps unchanged.
    return index >= 0 && (std::size_t) index < list.size();
}

void appendSummary (juce::String& page, const MusicDnaSummaryText& summary)
{
    // The headline decides for the whole block: without it the paragraphs, reasons and byline are
    // left out as well.
    if (summary.headline.isEmpty())
        return;
    page << "<div class=\"detail\"><h2>" << escapeHtml (summary.headline) << "</h2>";
    for (const auto& paragraph : summary.paragraphs)
        page << para (paragraph, "soft");
    page << "<h3>" << escapeHtml (TRANS ("Why?")) << "</h3><ul>";
    for (const auto& line : summary.why)
        page << "<li class=\"soft\">" << escapeHtml (line) << "</li>";
    page << "</ul>" << para (summary.byline, "dim") << "</div>";
}

void appendHistory (juce::String& page, const MusicDnaHistory& history)
{
    // The heading stays open until the state is written, so that the coloured state stands on the
    // title's line.
    page << "<h3>" << escapeHtml (history.title);
    if (history.state.isNotEmpty())
        page << " <span class=\"" << toneClass (history.tone) << "\">" << escapeHtml (history.state) << "</span>";
    page << "</h3>" << para (history.sentence, "soft") << para (history.spreadText, "soft")
         << DnaReportChart::history (history) << "<table>";
    for (const auto& row : history.rows)
        page << "<tr><td>" << escapeHtml (row.period) << "</td><td class=\"dim\">" << escapeHtml (row.songs)
             << "</td><td>" << escapeHtml (row.value) << "</td></tr>";
    page << "</table>";
    for (const auto& line : history.comparisons)
        page << para (line, "soft");
    page << para (history.note, "dim") << para (history.undatedNote, "dim");
}

/** Removes the file when it is still there; failures past this point change nothing more. */
void removeQuietly (const juce::File& file)
{
    ::unlink (file.getFullPathName().toRawUTF8());
}

/** Reserves the first free name of the day's series by creating it exclusively, so that two
    exports at once can never take the same name. */
juce::File reserveName (const juce::File& folder, const juce::String& stem, juce::String& error)
{
    // The first name carries no number and the second ends in "_2", so a day's series reads
    // "stem.html", "stem_2.html", "stem_3.html".
    const auto made = createFirstFreeFile (
        folder, [&] (int n) { return n == 1 ? stem + ".html" : stem + "_" + juce::String (n) + ".html"; }, DnaReport::maxNameTries, 0644);
    if (made.descriptor < 0)
    {
        error = "could not write " + made.file.getFullPathName();
        return {};
    }
    ::close (made.descriptor);
    // The file stays behind empty and holds the name until `write` renames the page over it.
    return made.file;
}
} // namespace

namespace DnaReport
{
juce::String css (juce::Colour colour)
{
    // JUCE gives upper-case digits without alpha, so 0xFF8B9099 becomes "8B9099" and then
    // "#8b9099".
    return "#" + colour.toDisplayString (false).toLowerCase();
}

juce::String styleSheet()
{
    // The class names are shared with other code: "stable", "change" and "unclear" come from
    // `toneClass`, and "row", "l" and "b" are used by `DnaReportChart::bars`. Renaming one here
    // alone leaves those elements without their style.
    juce::String s;
    s << "body{background:" << css (pageBackground) << ";color:" << css (bodyText)
      << ";font:14px/1.45 -apple-system,'Segoe UI',Helvetica,Arial,sans-serif;max-width:1000px;margin:24px auto;"
         "padding:0 20px}h1{font-size:24px;margin:0}h2{font-size:12px;letter-spacing:.06em;text-transform:uppercase;"
         "color:"
      << css (dimText) << ";margin:22px 0 8px}h3{font-size:16px;margin:0 0 6px}.dim{color:" << css (dimText)
      << "}.soft{color:" << css (softText)
      << "}.cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(180px,1fr));gap:10px}.card,.detail{"
         "background:"
      << css (cardBackground) << ";border:1px solid " << css (cardBorder)
      << ";border-radius:6px;padding:10px 12px}.detail{margin-top:12px}.value{font-size:18px;font-weight:600;"
         "margin:2px 0}.state{float:right;font-weight:600}.change{color:"
      << css (changeColour) << "}.unclear{color:" << css (unclearColour) << "}.stable{color:" << css (stableColour)
      << "}table{border-collapse:collapse;margin-top:8px}td{padding:2px 14px 2px 0}.row{display:flex;"
         "align-items:center;gap:8px;margin:3px 0}.row .l{width:220px}.row .b{height:10px;border-radius:2px}";
    return s;
}

juce::String html (const MusicDnaViewData& data, const juce::String& dateText, const MusicDnaSummaryText& summary,
                   const DnaBadgeColour& badgeColour)
{
    juce::String page;
    // Only a starting size that spares repeated growth while the page is appended to; a longer
    // page still fits.
    page.preallocateBytes (64 * 1024);
    page << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" << escapeHtml (data.title) << " "
         << escapeHtml (dateText) << "</title><style>" << styleSheet() << "</style></head><body>";
    page << "<h1>" << escapeHtml (data.title) << "</h1>";
    page << para (dateText, "dim") << para (data.intro, "soft") << para (data.scope, "") << para (data.yearFilterNote, "dim")
         << para (data.foreignNote, "dim");

    appendSummary (page, summary);

    // Each section picks its own cards from the full list, so the cards need not be sorted by
    // section. A card whose section is not a valid index is absent from this grid but still
    // reaches the detail loop below.
    for (int g = 0; g < data.sections.size(); ++g)
    {
        page << "<h2>" << escapeHtml (data.sections[g]) << "</h2><div class=\"cards\">";
        for (const auto& card : data.cards)
        {
            if (card.section != g)
                continue;
            page << "<div class=\"card\"><div class=\"dim\">" << escapeHtml (card.title);
            if (card.state.isNotEmpty())
                page << "<span class=\"state " << toneClass (card.tone) << "\">" << escapeHtml (card.state) << "</span>";
            page << "</div><div class=\"value\">" << escapeHtml (card.value) << "</div><div class=\"soft\">"
                 << escapeHtml (card.detail) << "</div></div>";
        }
        page << "</div>";
    }

    for (const auto& card : data.cards)
    {
        page << "<div class=\"detail\">";
        // The history wins when both indices are valid, so a card shows one chart at most.
        if (inside (data.histories, card.historyIndex))
            appendHistory (page, data.histories[(std::size_t) card.historyIndex]);
        else if (inside (data.bars, card.barsIndex))
            page << DnaReportChart::bars (data.bars[(std::size_t) card.barsIndex], badgeColour);
        page << "</div>";
    }

    page << para (data.footnote, "dim") << "</body></html>";
    return page;
}

juce::File write (const juce::File& folder, const MusicDnaViewData& data, juce::Time time, juce::String& error,
                  const MusicDnaSummaryText& summary, const DnaBadgeColour& badgeColour)
{
    // The local date serves both the page and the file name; year first makes the files sort by
    // day.
    const auto dateText = time.formatted ("%Y-%m-%d");
    if (! folder.isDirectory())
    {
        error = "no folder " + folder.getFullPathName();
        return {};
    }

    // Rendering comes before the reservation, so the empty file holds its name only for the short
    // time of writing. Carriage returns from the data's texts are dropped, which leaves one kind
    // of line break.
    const auto page = html (data, dateText, summary, badgeColour).removeCharacters ("\r");
    // In the target's own folder, because a rename replaces a file in one step only within one
    // file system. The random part keeps simultaneous exports off each other's temporary file.
    const auto temporary = folder.getChildFile (".tonvik-dna-report-" + juce::String::toHexString (juce::Random().nextInt64()) + ".tmp");
    const auto target = reserveName (folder, "Tonvik Music DNA " + dateText, error);
    // `reserveName` has already set `error`, and the temporary file does not exist yet, so there
    // is nothing to remove.
    if (target == juce::File())
        return {};

    // The rename runs only after a complete write. Whoever opens the target sees either the empty
    // reservation or the whole page, never a part of it.
    const bool written = temporary.replaceWithText (page, false, false, nullptr)
                         && ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    if (! written)
    {
        // Both go: the temporary file may be incomplete, and the reservation would stay as an
        // empty report that blocks its name.
        removeQuietly (temporary);
        removeQuietly (target);
        error = "could not write " + target.getFullPathName();
        return {};
    }
    return target;
}
} // namespace DnaReport
