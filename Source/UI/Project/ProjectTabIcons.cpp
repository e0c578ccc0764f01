/*
 * Builds the icon path of a project tab; the shapes drawn here lie between 1.8 and 14.2 units both
 * ways, so one scale suits them all.
 */
#include "UI/Theme/IconPaths.h"
#include "UI/Project/ProjectDetailView.h"

// A kind that matches no case gives an empty path.
juce::Path projectTabIcon (ProjectTabKind kind)
{
    juce::Path p;
    switch (kind)
    {
        case ProjectTabKind::Arrangement:
            // Three bars of different length and start, in rows 4.1 units apart, like clips on
            // tracks.
            p.addRoundedRectangle (1.8f, 2.6f, 6.0f, 2.6f, 0.8f);
            p.addRoundedRectangle (5.8f, 6.7f, 8.4f, 2.6f, 0.8f);
            p.addRoundedRectangle (3.2f, 10.8f, 5.4f, 2.6f, 0.8f);
            break;
        case ProjectTabKind::Samples:
            // A wave around y = 8. The control points sit halfway between the ends in x and level
            // with them in y, so the pieces join smoothly at 4 and 12. The curve is open and needs
            // stroking to read as a line.
            p.startNewSubPath (2.0f, 8.0f);
            p.cubicTo (3.4f, 8.0f, 3.4f, 4.0f, 4.8f, 4.0f);
            p.cubicTo (6.2f, 4.0f, 6.2f, 12.0f, 7.6f, 12.0f);
            p.cubicTo (9.0f, 12.0f, 9.0f, 4.0f, 10.4f, 4.0f);
            p.cubicTo (11.8f, 4.0f, 11.8f, 8.0f, 13.2f, 8.0f);
            break;
        case ProjectTabKind::Midi:
            p.addRectangle (2.2f, 9.7f, 2.6f, 2.6f);
            p.addRectangle (6.7f, 5.7f, 2.6f, 2.6f);
            p.addRectangle (11.2f, 8.2f, 2.6f, 2.6f);
            break;
        case ProjectTabKind::Sessions:
            p.addRoundedRectangle (2.0f, 3.0f, 12.0f, 10.0f, 2.0f);
            p.addTriangle (6.6f, 5.6f, 10.6f, 8.0f, 6.6f, 10.4f);
            break;
        case ProjectTabKind::Plugins:
            p = pluginGlyph();
            break;
        case ProjectTabKind::ImportNotes:
            // A closed page outline, then open strokes for the folded corner and two lines of
            // text.
            p.startNewSubPath (4.5f, 2.0f);
            p.lineTo (10.0f, 2.0f);
            p.lineTo (12.5f, 4.5f);
            p.lineTo (12.5f, 14.0f);
            p.lineTo (4.5f, 14.0f);
            p.closeSubPath();
            p.startNewSubPath (10.0f, 2.0f);
            p.lineTo (10.0f, 4.5f);
            p.lineTo (12.5f, 4.5f);
            p.startNewSubPath (6.2f, 7.5f);
            p.lineTo (10.8f, 7.5f);
            p.startNewSubPath (6.2f, 10.0f);
            p.lineTo (10.8f, 10.0f);
            break;
        case ProjectTabKind::Instruments:
            // Nine pads of 3.2 units, 1 unit apart: the starts step by 4.2 and the last pad ends
            // at 13.8.
            for (const float y : { 2.2f, 6.4f, 10.6f })
                for (const float x : { 2.2f, 6.4f, 10.6f })
                    p.addRoundedRectangle (x, y, 3.2f, 3.2f, 0.8f);
            break;
    }
    return p;
}
