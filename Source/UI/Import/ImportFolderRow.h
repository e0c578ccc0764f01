#pragma once

#include <juce_graphics/juce_graphics.h>

/** The painting of one import folder in the add-projects dialog: the highlighted row of the
    folder being read (or of the single folder of a result) and the small folder icon of the
    other folder rows. Stateless; nothing is drawn outside the given rectangle. */
namespace ImportFolderRow
{
/** Accent bar, open folder icon, the name, "Projects: COUNT" when count is 1 or more and the
    status word in its colour. Rows 40 px or higher use the large sizes, lower ones the small. */
void paint (juce::Graphics&, juce::Rectangle<int> area, const juce::String& name, int count,
            const juce::String& status, juce::Colour statusColour);

/** The open folder icon at 14 px, centred in the area. */
void paintSmallIcon (juce::Graphics&, juce::Rectangle<int> area, juce::Colour);
} // namespace ImportFolderRow
