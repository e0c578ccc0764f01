#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** The targets of an export; the value is also the row of the catalogue. */
enum class ExportFormat : std::int32_t
{
    midiAndAudio = 0,
    abletonLive = 1,
    reaper = 2,
    logicPro = 3,
    flStudio = 4,
    dawProject = 5
};

/** One target as the export window shows it and the export run it maps to. Texts are English
    and pass through the translation lookup when shown; the badge code does not. */
struct ExportFormatInfo
{
    ExportFormat format;
    const char* badge;
    /** Chooses the badge colour; empty for single files. */
    const char* colourKey;
    /** Also what the owner remembers as the user's last format. */
    const char* name;
    const char* detail;
    bool allowsSeveralProjects;
    const char* copyTitle;
    const char* copyDetail;
    const char* referTitle;
    const char* referDetail;
    /** When not empty, shown in place of `referDetail`. */
    const char* note;
    /** The export run's writer, or -1 for single files. */
    std::int32_t runFormat;
};

namespace ExportFormatCatalog
{
constexpr int count = 6;

/** The row of a format; a value outside the table gives the single-files row. */
const ExportFormatInfo& get (ExportFormat);
/** The first row; `count` becomes the number of rows. */
const ExportFormatInfo* all (int& count);
juce::Colour badgeColour (const ExportFormatInfo&);
/** True for the five DAW project targets. */
bool isDaw (ExportFormat);
} // namespace ExportFormatCatalog
