/*
 * Maps a type label to a fragment of SVG markup held in a constant table and hands that fragment
 * to drawLineIcon with the caller's area and colour. Adding an icon means adding one table row,
 * since the lookup has no other list to update. The chips pass a label here only when it is not
 * empty, and they set the icon's room aside before knowing whether a row exists, so a label
 * missing from the table leaves a blank space there.
 */
#include "UI/FilterStudio/StudioTypeIcons.h"

#include "UI/Theme/LineIcon.h"

namespace
{
// One row of the table. Both members point at string literals, which live as long as the program,
// so rows need no ownership or clean-up.
struct TypeIcon
{
    // Compared exactly, case included: "drums" finds its row, "Drums" does not. It is a lookup key
    // and must not be translated.
    const char* label;
    // Elements without an svg root. Long markup is split over adjacent literals that the compiler
    // joins with nothing in between, so a break inside path data must keep its separator. In
    // "guitar" the second literal starts with a space: without it "-1.3" and "4.4" would join to
    // "-1.34.4" and change the curve. A break before a command letter, as in "fx", needs none.
    const char* fragment;
};

// SVG fragments in the 24 x 24 space of drawLineIcon; "#ffffff" fills take the icon colour.
constexpr TypeIcon typeIcons[] = {
    { "drums", "<ellipse cx=\"12\" cy=\"7\" rx=\"8\" ry=\"3\"/>"
               "<path d=\"M4 7v9.5c0 1.7 3.6 3 8 3s8-1.3 8-3V7\"/>"
               "<path d=\"M9 10.2v8.6M15 10.2v8.6\" stroke-width=\"1.2\"/>" },
    { "percussion", "<circle cx=\"12\" cy=\"12\" r=\"7.5\"/>"
                    "<circle cx=\"12\" cy=\"4.5\" r=\"1.7\" fill=\"#ffffff\"/>"
                    "<circle cx=\"19.5\" cy=\"12\" r=\"1.7\" fill=\"#ffffff\"/>"
                    "<circle cx=\"12\" cy=\"19.5\" r=\"1.7\" fill=\"#ffffff\"/>"
                    "<circle cx=\"4.5\" cy=\"12\" r=\"1.7\" fill=\"#ffffff\"/>" },
    { "bass", "<path d=\"M5.5 9.5C5.5 6.5 8 4.5 11 4.5c3.3 0 5.5 2.3 5.5 5.5 0 5-4.5 8.5-11 10.5\"/>"
              "<circle cx=\"6.5\" cy=\"9.5\" r=\"1.9\" fill=\"#ffffff\"/>"
              "<circle cx=\"20\" cy=\"8\" r=\"1.1\" fill=\"#ffffff\"/>"
              "<circle cx=\"20\" cy=\"12.5\" r=\"1.1\" fill=\"#ffffff\"/>" },
    { "keys", "<rect x=\"3\" y=\"5\" width=\"18\" height=\"6\" rx=\"1\" fill=\"#ffffff\"/>"
              "<path d=\"M3 14h18M6 14v6M18 14v6\"/>" },
    { "guitar", "<g transform=\"rotate(40 12 12)\">"
                "<path d=\"M12 11.5c-2.4 0-3.6 1.4-3.6 3 0 1 .6 1.6.6 2.3 0 .8-1.4 1.5-1.4 3 0 1.9 2 3.2 4.4 3.2s4.4-1.3"
                " 4.4-3.2c0-1.5-1.4-2.2-1.4-3 0-.7.6-1.3.6-2.3 0-1.6-1.2-3-3.6-3z\"/>"
                "<path d=\"M12 11.5V1.5\"/><path d=\"M10.4 3.5h3.2M10.4 19h3.2\" stroke-width=\"1.3\"/></g>" },
    { "strings", "<path d=\"M15.5 4.5c-2.6 0-3.8 1.7-3 3.7.8 2 2.4 3.8 1 6.6-1.1 2.4-2.6 4.7-5 4.7\"/>"
                 "<circle cx=\"15.8\" cy=\"4.5\" r=\"1.7\" fill=\"#ffffff\"/>"
                 "<circle cx=\"8.2\" cy=\"19.5\" r=\"1.7\" fill=\"#ffffff\"/>"
                 "<path d=\"M10 12h5.5\"/>" },
    { "brass", "<path d=\"M2 10h13\"/><path d=\"M6 10v4.5a2 2 0 0 0 2 2h7\"/>"
               "<path d=\"M15 10c2.5 0 4.5-2 6.5-4v14.5c-2-2-4-4-6.5-4z\"/>"
               "<path d=\"M8 6.5V10M10.5 6.5V10M13 6.5V10\"/>" },
    { "vocal", "<rect x=\"9\" y=\"2.5\" width=\"6\" height=\"11\" rx=\"3\"/>"
               "<path d=\"M6 10.5a6 6 0 0 0 12 0\"/><path d=\"M12 16.5v4.5M9 21h6\"/>" },
    { "synth", "<path d=\"M2 16V8h5v8h5V8h5v8h5\"/>" },
    { "fx", "<circle cx=\"12\" cy=\"12\" r=\"2.2\" fill=\"#ffffff\"/>"
            "<path d=\"M12 2.5v4M12 17.5v4M2.5 12h4M17.5 12h4M5.3 5.3l2.8 2.8M15.9 15.9l2.8 2.8"
            "M5.3 18.7l2.8-2.8M15.9 8.1l2.8-2.8\"/>" },
    { "chords", "<g fill=\"#ffffff\" stroke-width=\"1\">"
                "<rect x=\"3.5\" y=\"4\" width=\"7.5\" height=\"3\" rx=\"1\"/>"
                "<rect x=\"3.5\" y=\"10\" width=\"7.5\" height=\"3\" rx=\"1\"/>"
                "<rect x=\"3.5\" y=\"16\" width=\"7.5\" height=\"3\" rx=\"1\"/>"
                "<rect x=\"13\" y=\"7\" width=\"7.5\" height=\"3\" rx=\"1\"/>"
                "<rect x=\"13\" y=\"13\" width=\"7.5\" height=\"3\" rx=\"1\"/>"
                "<rect x=\"13\" y=\"19\" width=\"7.5\" height=\"3\" rx=\"1\"/></g>" },
    { "pad", "<path d=\"M2 19C6.5 19 6 7 10 7h4c4 0 3.5 12 8 12\"/>" },
    { "melody", "<ellipse cx=\"8.5\" cy=\"17.5\" rx=\"3.5\" ry=\"2.7\" fill=\"#ffffff\"/>"
                "<path d=\"M12 17.2V3.5\"/><path d=\"M12 3.5c1 3 6 4.2 6 8.5\"/>" },
    { "pluck", "<path d=\"M2 20L5 3.5c2 8.5 6.5 14.5 17 16.5\"/>" },
    { "arp", "<g fill=\"#ffffff\" stroke-width=\"1\">"
             "<rect x=\"2\" y=\"16\" width=\"3.5\" height=\"3.5\" rx=\".6\"/>"
             "<rect x=\"6.3\" y=\"12\" width=\"3.5\" height=\"3.5\" rx=\".6\"/>"
             "<rect x=\"10.6\" y=\"8\" width=\"3.5\" height=\"3.5\" rx=\".6\"/>"
             "<rect x=\"14.9\" y=\"12\" width=\"3.5\" height=\"3.5\" rx=\".6\"/>"
             "<rect x=\"19.2\" y=\"16\" width=\"3.5\" height=\"3.5\" rx=\".6\"/></g>" },
};
} // namespace

// Gives the caller no sign whether an icon was found, so a row that should close up for unknown
// labels has to decide that beforehand.
void drawStudioTypeIcon (juce::Graphics& g, const juce::String& label, juce::Rectangle<float> area, juce::Colour colour)
{
    // A plain scan in table order; the first match ends it, so a second row with the same label
    // would never be drawn.
    for (const auto& icon : typeIcons)
        if (label == icon.label)
        {
            drawLineIcon (g, icon.fragment, area, colour);
            return;
        }
}
