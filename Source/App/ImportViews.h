#pragma once

#include "Scan/ImportProgress.h"
#include "Scan/ScanProgress.h"

#include <optional>
#include <vector>

/** What the import dialog is shown of a scan: its snapshot turned into the live status, the
    rows of its files and the counts of its finished run. Pure; any thread. */
namespace ImportViews
{
/** Files handled so far: read, unchanged, skipped as removed and failed. */
int handled (const ScanProgress&);

/** The rows of the snapshot's entries in entry order. With `runFolder` (a finished run: its
    folder, empty for a list of files) each row names the file to reveal; without, `file`
    stays empty. */
std::vector<ImportFileView> fileRows (const ScanProgress&, const std::optional<juce::File>& runFolder);

/** The live status of a scan. */
ImportStatusView status (const ScanProgress&);

/** Copies the counts and sums of a finished scan into its run. */
void copyCounts (const ScanProgress&, ImportRunView&);
} // namespace ImportViews
