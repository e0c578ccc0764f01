#pragma once

#include "Export/Report/ReportLanguage.h"
#include "Library/Places/ReportPage.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

/** The web pages of the export reports, rebuilt from the report texts alone: the report of
    one DAW export, the bulk export report and the batch report of several projects with a page
    per project. The lines are matched by the texts of the language the report was written in,
    which its title names, so a report reads back whichever language is chosen when it is
    opened; the page's own words are in that language. Pure but for the translation lookup
    and, for a batch, reading the project reports and writing their pages: message thread. */
namespace exportReportHtmlInternal
{
/** One count line of the reports: its English pattern with the word COUNT, and whether the
    page shows it as a tile. */
struct CountLine
{
    const char* pattern;
    bool tile;
};

/** The 17 count patterns; the first that matches a line wins. Built once. */
const std::vector<CountLine>& countLines();

/** The digits that stand for COUNT in `line` under the pattern in the report's language; empty
    when the line does not have that form or the number is not a count as that language writes
    it. The digits come back plain, without the language's group marks. */
juce::String numberInLine (const juce::String& line, const CountLine& countLine, const tonvik::ReportLanguage& language = {});

/** A pattern translated once and split at its COUNT, for matching many lines. */
struct TranslatedCount
{
    juce::String prefix, suffix;
    /** The translation holds COUNT. */
    bool valid = false;
};

TranslatedCount translatedCount (const CountLine& countLine, const tonvik::ReportLanguage& language = {});

/** numberInLine with the pattern already translated. */
juce::String numberIn (const juce::String& line, const TranslatedCount& pattern, const tonvik::ReportLanguage& language = {});

/** The translated pattern without COUNT and colons, trimmed: "Written items". */
juce::String countLabel (const CountLine& countLine, const tonvik::ReportLanguage& language = {});

/** How many items one left-out line stands for: the number of beats after its place's last
    ", beats " in the report's language, or 1. */
int omittedMultiplicity (const juce::String& place, const tonvik::ReportLanguage& language = {});

/** One left-out line of a report under its reason. */
struct OmittedEntry
{
    juce::String item, place;
    int multiplicity = 1;
};

/** One row of a not-exported group. */
struct OmittedRow
{
    juce::String item, reason;
};

/** One project of the bulk report's "Not exported" list. */
struct ProjectGroup
{
    juce::String name, uid, path;
    std::vector<OmittedRow> rows;
};

/** The framework's case-sensitive comparison by character codes: upper-case initials first. */
struct StringLess
{
    bool operator() (const juce::String& a, const juce::String& b) const { return a.compare (b) < 0; }
};

/** Entries of equal item and place folded into one, first-seen order, multiplicities added. */
std::vector<OmittedEntry> groupRows (const std::vector<OmittedEntry>& entries);

/** What the batch page shows of one project's report. */
struct OmittedSummary
{
    bool found = false;
    /** The "Items omitted" number as the report wrote it. */
    juce::String total;
    /** Reasons with their counts, largest first, first-seen order among equals. */
    std::vector<std::pair<juce::String, std::int64_t>> reasons;
};

OmittedSummary omittedSummary (const juce::String& text);
} // namespace exportReportHtmlInternal

namespace tonvik
{
/** What the batch page reads from a batch report. */
struct BatchData
{
    struct Row
    {
        juce::String status, name, path, reason;
        /** The project's report as the batch report names it, relative to the batch folder. */
        juce::String report;
    };

    juce::String format, date, version, system, targetFolder;
    /** The translated stop line, or empty. */
    juce::String stopNotice;
    std::int32_t complete = 0, withGaps = 0, failed = 0, notReached = 0;
    std::vector<Row> rows;
};

/** At least two lines, the first exactly "Tonvik export report, several projects" and the
    second starting with "Format: ". */
bool isBatchReport (const juce::String& text);

/** Sets `count` when `token` is `label`, ": " and plain digits; else leaves it. */
void parseCount (const juce::String& token, const juce::String& label, std::int32_t& count);

BatchData readBatchReport (const juce::String& text);

/** The page of a single or bulk report; a batch report is handed to exportReportHtmlBatch
    without a folder. `meta` is shown under the title when the report has no header. */
juce::String exportReportHtml (const juce::String& text, const juce::String& meta);

/** The page of a batch report. Each project's page is written beside its report in `folder`
    and linked; a report named outside `folder` (absolute, "..", or through a link) is neither
    read nor linked. */
juce::String exportReportHtmlBatch (const juce::String& text, const juce::String& meta, const juce::File& folder);

/** The project report a batch row names, when it is a relative path inside `folder`; an empty
    file otherwise. */
juce::File batchRowReport (const juce::File& folder, const juce::String& report);

/** Builds the page of a report file and writes it beside the file (extension "html"),
    replacing an earlier page; an unreadable report gives the page frame alone. The written
    page, or an empty file when it could not be written. */
juce::File writeReportWebPage (const juce::File& reportFile);
} // namespace tonvik
