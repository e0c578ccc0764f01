/*
 * Maps each format to its display name and its file extension, dot included. DAWproject leaves the
 * switch and is returned below it, which also covers a value outside the enum; without a default
 * label, compilers can warn when a new format lacks a case.
 */
#include "Export/Run/ExportRunResult.h"

namespace tonvikExportRun
{
juce::String formatDisplayName (Format format)
{
    switch (format)
    {
        case Format::abletonLiveSet: return "Ableton Live Set";
        case Format::reaper: return "REAPER project";
        case Format::logicPro: return "Logic Pro project";
        case Format::flStudio: return "FL Studio project";
        case Format::dawProject: break;
    }
    return "DAWproject";
}

juce::String formatExtension (Format format)
{
    switch (format)
    {
        case Format::abletonLiveSet: return ".als";
        case Format::reaper: return ".rpp";
        case Format::logicPro: return ".logicx";
        case Format::flStudio: return ".flp";
        case Format::dawProject: break;
    }
    return ".dawproject";
}
} // namespace tonvikExportRun
