#pragma once

#include "ViewModel/ProjectRowView.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** How the project table paints its rows and cells. The row background is shared by the
    program's other tables. Stateless; message thread, inside a paint. */
namespace ProjectRowPainter
{
/** The selection tint or the table background, with a 1-px separator along the bottom. */
void paintBackground (juce::Graphics&, juce::Rectangle<int> area, bool selected);

/** The text a plain cell shows first (the missing samples line in Content when there are
    some; Plugins without its missing suffix); empty for Master, Name and unknown ids. */
juce::String cellText (int columnId, const ProjectRowView& row);

/** The Name cell's text: the name, then two blanks and the folder hint when there is one. */
juce::String nameCellText (const ProjectRowView& row);

/** A plain cell (Key to MIDI); nothing for Master, Name and unknown column ids. */
void paintCell (juce::Graphics&, int columnId, juce::Rectangle<int> area, const ProjectRowView& row);

/** The Name cell: the name with its folder hint, indented for older versions, with the
    "+ N versions" pill on a group's lead row. */
void paintName (juce::Graphics&, juce::Rectangle<int> bounds, const ProjectRowView& row);

/** Where a lead row's version arrow sits in its Name cell. */
juce::Rectangle<int> versionArrow (juce::Rectangle<int> cell);

/** A chevron pointing down when open, right when closed. */
void paintVersionArrow (juce::Graphics&, juce::Rectangle<int> bounds, bool open, bool highlighted);

/** The Master cell's play button: its left 30 px at most. */
juce::Rectangle<int> masterButton (juce::Rectangle<int> cell);

/** The Master cell's waveform or preview area right of the button; zero width when the cell
    is too narrow. */
juce::Rectangle<int> masterWaveArea (juce::Rectangle<int> cell);

/** The Master cell: "(no master)", the arrangement preview, or the master's waveform, each
    with its play button; `fraction` draws the playhead. */
void paintMaster (juce::Graphics&, juce::Rectangle<int> bounds, const ProjectRowView& row, bool playing,
                  std::optional<double> fraction);

/** A round 17-px play button centred in the area: outlined with a triangle, or filled with a
    stop sign while playing. */
void paintPlayButton (juce::Graphics&, juce::Rectangle<int> area, juce::Colour colour, bool playing);

/** The version pill's text: "+ 1 version" or "+ COUNT versions". */
juce::String versionsBadgeText (int olderVersions);
} // namespace ProjectRowPainter
