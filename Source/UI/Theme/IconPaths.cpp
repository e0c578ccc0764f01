/*
 * Builds small icons as vector paths in fixed grid coordinates, with y growing downwards; each
 * call returns a new path, and size, colour and stroke are left to the caller.
 */
#include "UI/Theme/IconPaths.h"

juce::Path folderIconPath (bool open)
{
    juce::Path p;
    if (! open)
    {
        p.startNewSubPath (1.5f, 4.5f);
        p.lineTo (5.8f, 4.5f);
        p.lineTo (7.3f, 3.0f);
        p.lineTo (14.5f, 3.0f);
        p.lineTo (14.5f, 13.0f);
        p.lineTo (1.5f, 13.0f);
        p.closeSubPath();
        return p;
    }

    // The back of the open folder is not closed: it ends at (13, 6.5), on the top edge of the
    // flap, so a stroke adds no line across the front.
    p.startNewSubPath (1.5f, 13.0f);
    p.lineTo (1.5f, 3.0f);
    p.lineTo (5.8f, 3.0f);
    p.lineTo (7.3f, 4.5f);
    p.lineTo (13.0f, 4.5f);
    p.lineTo (13.0f, 6.5f);

    p.startNewSubPath (1.5f, 13.0f);
    p.lineTo (3.8f, 6.5f);
    p.lineTo (15.0f, 6.5f);
    p.lineTo (12.7f, 13.0f);
    p.closeSubPath();
    return p;
}

juce::Path pluginGlyph()
{
    juce::Path p;
    p.startNewSubPath (5.5f, 2.0f);
    p.lineTo (5.5f, 5.5f);
    p.startNewSubPath (10.5f, 2.0f);
    p.lineTo (10.5f, 5.5f);
    // The body starts at y 5.5, where the prongs end, and is 4 high, so the cable begins at 9.5.
    p.addRoundedRectangle (3.5f, 5.5f, 9.0f, 4.0f, 1.2f);
    p.startNewSubPath (8.0f, 9.5f);
    p.lineTo (8.0f, 11.7f);
    p.quadraticTo (8.0f, 14.0f, 5.7f, 14.0f);
    p.lineTo (4.0f, 14.0f);
    return p;
}

juce::Path listIconPath()
{
    juce::Path p;
    // Bars 2 high, 4 apart, leave gaps of 2.
    for (const float y : { 2.0f, 6.0f, 10.0f })
        p.addRectangle (1.0f, y, 12.0f, 2.0f);
    return p;
}
