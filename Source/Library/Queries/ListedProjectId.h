#pragma once

#include <juce_core/juce_core.h>

class TonvikDatabase;

namespace TonvikQueries
{
/** The row id the project of the uid has now, for work that outlasts a scan: a scan that reads
    a project again gives it a new row. A removed project counts as gone: "Project no longer in
    library: " and the uid; otherwise the statement's error. */
juce::String findListedProjectId (TonvikDatabase& database, const juce::String& uid, long long& projectId);
} // namespace TonvikQueries
