/*
 * Holds one constant table with the texts, badge and options of each export format and answers
 * lookups from it. The entries are never copied or freed: callers get references and pointers into
 * the table, which stay valid for the whole run.
 */
#include "UI/Export/ExportFormatCatalog.h"

namespace
{
constexpr const char* copyNext = "Copy next to the project";
constexpr const char* copyNextDetail = "Folder can be moved and shared. Needs disk space.";
constexpr const char* refer = "Refer to the originals";

// get uses the numeric value of the format as the index, so the rows must stand in the order of
// the ExportFormat values.
constexpr ExportFormatInfo entries[ExportFormatCatalog::count] = {
    { ExportFormat::midiAndAudio, "MID", "", "MIDI and audio", ".mid and .wav", true, copyNext, copyNextDetail, refer,
      "Fast. Breaks if files or project are moved.", "", -1 },
    { ExportFormat::abletonLive, "AL", "dawAbleton", "Ableton Live", ".als, Live 10 and newer", true, copyNext,
      copyNextDetail, refer, "Fast. Breaks if files or project are moved.", "", 0 },
    { ExportFormat::reaper, "RP", "dawReaper", "REAPER", ".rpp", true, copyNext, copyNextDetail, refer,
      "Fast. Breaks if files are moved.", "", 1 },
    { ExportFormat::logicPro, "LO", "dawLogic", "Logic Pro", ".logicx, Logic Pro 11", true, copyNext, copyNextDetail,
      refer, "Samples are left out of Logic exports.", "", 3 },
    { ExportFormat::flStudio, "FL", "dawFlStudio", "FL Studio", ".flp, FL Studio 2025 and newer", true, copyNext,
      copyNextDetail, refer, "",
      "Tracks arrive with their drum samples where Tonvik knows them, otherwise with 3x Osc. Audio clips keep their files.",
      4 },
    { ExportFormat::dawProject, "DP", "dawDawproject", "DAWproject", "Bitwig, Studio One, Cubase", true,
      "Inside the file", "One file that holds everything. Can get large.", refer,
      "Small file. Breaks if samples are moved.", "", 2 },
};
} // namespace

const ExportFormatInfo& ExportFormatCatalog::get (ExportFormat format)
{
    // A value outside the table falls back to the first row, MIDI and audio, so the reference is
    // valid for any input.
    const auto index = (int) format;
    return entries[index >= 0 && index < count ? index : 0];
}

const ExportFormatInfo* ExportFormatCatalog::all (int& n)
{
    n = count;
    return entries;
}

// Matches the colour key by name; a key that none of the cases knows gets the neutral grey at the
// end.
juce::Colour ExportFormatCatalog::badgeColour (const ExportFormatInfo& info)
{
    const juce::String key (info.colourKey);
    if (key == "dawAbleton")
        return juce::Colour (0xffe8eaed);
    if (key == "dawReaper")
        return juce::Colour (0xff6cc234);
    if (key == "dawLogic")
        return juce::Colour (0xff8e969f);
    if (key == "dawFlStudio")
        return juce::Colour (0xfff2b633);
    if (key == "dawDawproject")
        return juce::Colour (0xff9aa3ad);
    return juce::Colour (0xff8b9099);
}

bool ExportFormatCatalog::isDaw (ExportFormat format)
{
    // Tests the numeric value, so a format added after 5 counts as a DAW only once this range is
    // widened.
    return (int) format >= 1 && (int) format <= 5;
}
