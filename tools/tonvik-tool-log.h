#pragma once

#include "Library/Places/TonvikLog.h"
#include "Library/Places/TonvikPaths.h"

#include <juce_core/juce_core.h>

/** A data folder's log as the framework's logger while a tool runs: what the readers and the
    library log goes there, never among what the tool prints. */
class ToolLog
{
public:
    explicit ToolLog (const TonvikPaths& paths) : log (paths) { juce::Logger::setCurrentLogger (&log); }
    ~ToolLog() { juce::Logger::setCurrentLogger (nullptr); }
    ToolLog (const ToolLog&) = delete;
    ToolLog& operator= (const ToolLog&) = delete;

private:
    TonvikLog log;
};
