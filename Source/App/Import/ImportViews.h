#pragma once

#include "Scan/Walk/ImportProgress.h"
#include "Scan/Walk/ScanProgress.h"
#include "ViewModel/TextBytes.h"

#include <optional>
#include <unordered_map>
#include <vector>

/** What the import dialog is shown of a scan: its snapshot turned into the live status, the
    rows of its files and the counts of its finished run. Any thread; a ReasonTexts only on
    one at a time. */
namespace ImportViews
{
/** The user's wording of the stored reasons seen so far. Every poll words the failures of the
    whole list again, so each reason is worded once and then looked up. */
class ReasonTexts
{
public:
    const juce::String& of (const juce::String& reason);
    void clear() { texts.clear(); }

private:
    std::unordered_map<juce::String, juce::String, TextBytesHash, SameTextBytes> texts;
};

/** Files handled so far: read, unchanged, skipped as removed and failed. */
int handled (const ScanProgress&);

/** The rows of the snapshot's entries in entry order. With `runFolder` (a finished run: its
    folder, empty for a list of files) each failed row names the file to reveal; other rows,
    and every row without a folder, leave `file` empty. */
std::vector<ImportFileView> fileRows (const ScanProgress&, const std::optional<juce::File>& runFolder, ReasonTexts&);

/** The live status of a scan. */
ImportStatusView status (const ScanProgress&, ReasonTexts&);

/** Copies the counts and sums of a finished scan into its run. */
void copyCounts (const ScanProgress&, ImportRunView&);
} // namespace ImportViews
