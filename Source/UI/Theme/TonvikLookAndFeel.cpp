/*
 * Gives the framework's controls the palette and interface font, and supplies DAW badges and icon
 * paths to other views. The constructor registers colours and the default font family; afterwards
 * the framework calls the overrides while it draws. The badge methods all look keys up in one
 * constant table, and the icon methods build a new path on each call without touching the object.
 */
#include "UI/Theme/TonvikLookAndFeel.h"

#include "UI/Theme/FallbackTypeface.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"

#include <cmath>

namespace
{
// One row of the badge table; the colour is ARGB.
struct DawBadge
{
    const char* key;
    const char* code;
    juce::uint32 colour;
};

// Compared in this order; a key matches only as a whole, case-sensitive.
constexpr DawBadge dawBadges[] = {
    { "acid", "AC", 0xFFE0457B },       { "sonar", "SO", 0xFFD88B3E },
    { "mixcraft", "MX", 0xFF00C400 },   { "tracktion", "TW", 0xFF2FB8C6 },
    { "audition", "AU", 0xFF79B8FF },   { "renoise", "RN", 0xFFD44B5E },
    { "maschine", "MA", 0xFFC9A0FF },   { "ableton", "AL", 0xFFE8EAED },
    { "bitwig", "BW", 0xFFF26A1B },     { "cubase", "CB", 0xFF2AA6C8 },
    { "nuendo", "NU", 0xFF4F7A86 },     { "flstudio", "FL", 0xFFF2B633 },
    { "reaper", "RE", 0xFF6CC234 },     { "logic", "LO", 0xFF8E969F },
    { "garageband", "GB", 0xFFA8552A }, { "dawproject", "DP", 0xFF9AA3AD },
    { "protools", "PT", 0xFF9150EC },   { "studioone", "S1", 0xFF3D63D6 },
    { "reason", "RS", 0xFFFF5222 },     { "mpc", "MP", 0xFFD8262E },
    { "digitalperformer", "DG", 0xFFE29BBD }, { "morningdaw", "MD", 0xFFFF9A76 },
    { "kcs", "KC", 0xFFB5C23A },        { "tracker", "TK", 0xFF3FD0B0 },
    { "c64", "64", 0xFFB38B5C },        { "luna", "LU", 0xFF8FA8FF },
};

// Gives a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown or empty key.
const DawBadge* findBadge (const juce::String& key)
{
    for (const auto& badge : dawBadges)
        if (key == badge.key)
            return &badge;
    return nullptr;
}

// Badges whose colour is dark enough to need light text.
bool hasLightText (const juce::String& key)
{
    // A key not listed here gets dark text, so a new dark badge in the table needs its key here
    // too.
    return key == "garageband" || key == "studioone" || key == "protools" || key == "bitwig"
        || key == "nuendo" || key == "mpc";
}

// Moves a one-pixel outline onto pixel centres: a 20 x 20 area at 0 becomes 19 x 19 at 0.5, and
// the stroke then covers 0 to 20 sharply. The size stops at 0 for areas under one pixel.
juce::Rectangle<float> halfPixelInset (juce::Rectangle<float> r)
{
    return { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
             juce::jmax (0.0f, r.getHeight() - 1.0f) };
}

// Adds one closed star whose four points lie reach away from the centre, so several stars can
// share a path.
void addStar (juce::Path& path, float cx, float cy, float reach)
{
    // Quadratic edges whose control points all sit at the centre give the pinched points.
    path.startNewSubPath (cx, cy - reach);
    path.quadraticTo (cx, cy, cx + reach, cy);
    path.quadraticTo (cx, cy, cx, cy + reach);
    path.quadraticTo (cx, cy, cx - reach, cy);
    path.quadraticTo (cx, cy, cx, cy - reach);
    path.closeSubPath();
}
} // namespace

TonvikLookAndFeel::TonvikLookAndFeel()
{
    applyPalette();
    // Framework controls that build their own default fonts get the interface family too.
    setDefaultSansSerifTypefaceName (InterfaceFont::family());
}

// Reads the Palette constants, which are initialised dynamically, so the object must not be
// created by a static initialiser. Backgrounds and their text colours are chosen as pairs, such as
// accent with onAccent for a button that is on; change them together.
void TonvikLookAndFeel::applyPalette()
{
    using namespace Palette;
    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::DocumentWindow::textColourId, text);
    setColour (juce::Label::textColourId, text);
    setColour (juce::TextButton::buttonColourId, surface);
    setColour (juce::TextButton::buttonOnColourId, accent);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, onAccent);
    setColour (juce::TextEditor::backgroundColourId, inset);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::outlineColourId, outline);
    setColour (juce::TextEditor::focusedOutlineColourId, accent);
    setColour (juce::TextEditor::highlightColourId, accentDeep);
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (juce::ComboBox::backgroundColourId, inset);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::arrowColourId, textMuted);
    setColour (juce::PopupMenu::backgroundColourId, raised);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentTint);
    setColour (juce::PopupMenu::highlightedTextColourId, accentBright);
    setColour (juce::ScrollBar::thumbColourId, outlineStrong);
    setColour (juce::Slider::backgroundColourId, inset);
    setColour (juce::Slider::trackColourId, accent);
    setColour (juce::Slider::thumbColourId, accentBright);
    setColour (juce::Slider::textBoxTextColourId, text);
    setColour (juce::Slider::textBoxBackgroundColourId, inset);
    setColour (juce::Slider::textBoxOutlineColourId, outline);
    setColour (juce::Slider::textBoxHighlightColourId, accentTint);
    setColour (juce::TooltipWindow::backgroundColourId, raised);
    setColour (juce::TooltipWindow::textColourId, text);
    setColour (juce::TooltipWindow::outlineColourId, outline);
    setColour (juce::AlertWindow::backgroundColourId, raised);
    setColour (juce::AlertWindow::textColourId, text);
    setColour (juce::AlertWindow::outlineColourId, outline);
}

juce::Typeface::Ptr TonvikLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    auto typeface = juce::LookAndFeel_V4::getTypefaceForFont (font);
    const bool bold = InterfaceFont::isBold (font);
    // The framework found no face for the family (one kept in a collection file): read the one
    // fontconfig lists, or every character would be handed to the fallback.
    if (typeface != nullptr && typeface->getName().isEmpty() && font.getTypefaceName().isNotEmpty())
        if (auto loaded = LoadedFace::of (font.getTypefaceName(), bold))
            return FallbackTypeface::around (loaded->typeface(), font.getTypefaceName(), InterfaceFont::fallbackFamilies, bold);
    return FallbackTypeface::around (typeface, InterfaceFont::fallbackFamilies);
}

juce::Font TonvikLookAndFeel::font (float size, bool bold)
{
    return InterfaceFont::make (size, bold);
}

juce::Font TonvikLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Only this exact height counts; 27 or 29 gets the framework's size.
    if (buttonHeight == 28)
        return font (12.0f, false);
    return LookAndFeel_V4::getTextButtonFont (button, buttonHeight);
}

//==============================================================================
juce::String TonvikLookAndFeel::dawBadgeCode (const juce::String& dawKey)
{
    const auto* badge = findBadge (dawKey);
    return badge != nullptr ? juce::String (badge->code) : juce::String();
}

juce::Colour TonvikLookAndFeel::dawBadgeColour (const juce::String& dawKey)
{
    const auto* badge = findBadge (dawKey);
    return badge != nullptr ? juce::Colour (badge->colour) : juce::Colour();
}

void TonvikLookAndFeel::drawDawBadge (juce::Graphics& g, juce::Rectangle<float> area,
                                      const juce::String& dawKey, float fontSize)
{
    const auto code = dawBadgeCode (dawKey);
    // An empty code is how an unknown key shows itself, since each row of the table has a code.
    if (code.isEmpty())
        return;

    // The corners follow the height: 4 px for a badge 20 px high.
    const float radius = 0.2f * area.getHeight();
    juce::Colour codeColour;
    if (dawKey == "dawproject")
    {
        // An open format, not a product: drawn as an outline only.
        g.setColour (juce::Colour (0xFF9AA3AD));
        g.drawRoundedRectangle (halfPixelInset (area), radius, 1.0f);
        codeColour = Palette::textSecondary;
    }
    else
    {
        g.setColour (dawBadgeColour (dawKey));
        g.fillRoundedRectangle (area, radius);
        codeColour = hasLightText (dawKey) ? juce::Colour (0xFFF4ECE6) : juce::Colour (0xFF15171A);
    }

    g.setColour (codeColour);
    g.setFont (font (fontSize, true));
    // The text box is rounded to whole pixels while the shape keeps its exact area; a code too
    // wide for it is shortened with an ellipsis.
    g.drawText (code, area.toNearestInt(), juce::Justification::centred, true);
}

//==============================================================================
juce::Path TonvikLookAndFeel::filterIcon()
{
    // A single closed outline: the funnel narrows from 12 wide at y 2 to a stem 2.6 wide at y 7.6,
    // and the stem's foot is slanted.
    juce::Path p;
    p.startNewSubPath (1.0f, 2.0f);
    p.lineTo (13.0f, 2.0f);
    p.lineTo (8.3f, 7.6f);
    p.lineTo (8.3f, 12.4f);
    p.lineTo (5.7f, 11.0f);
    p.lineTo (5.7f, 7.6f);
    p.closeSubPath();
    return p;
}

// Draws two sine strands half a turn apart, with one full turn over 48 steps from y 1 to y 13. At
// step 12 the strands stand at their widest, x 11.5 and 2.5, at y 4.
juce::Path TonvikLookAndFeel::dnaIcon()
{
    juce::Path p;
    constexpr int steps = 48;
    const float pi = juce::MathConstants<float>::pi;
    for (const float phase : { 0.0f, pi })
    {
        bool startNew = true;
        for (int i = 0; i <= steps; ++i)
        {
            const float t = 2.0f * pi * (float) i / (float) steps;
            // Where this strand runs behind the other near a crossing it is broken.
            if (std::cos (t + phase) < 0.0f && 4.5f * std::abs (std::sin (t)) < 1.45f)
            {
                // The next point drawn must begin a new sub-path, or a line would bridge the gap.
                startNew = true;
                continue;
            }
            const float x = 7.0f + 4.5f * std::sin (t + phase);
            const float y = 1.0f + 12.0f * (float) i / (float) steps;
            if (startNew)
                p.startNewSubPath (x, y);
            else
                p.lineTo (x, y);
            startNew = false;
        }
    }
    // The rungs end on the strands: y 3 is step 8, a sixth of a turn, where 7 plus or minus 4.5 *
    // 0.866 gives 10.9 and 3.1. The other three heights give the same pair; y 7 is left out
    // because the strands cross there.
    for (const float y : { 3.0f, 5.0f, 9.0f, 11.0f })
    {
        p.startNewSubPath (3.1f, y);
        p.lineTo (10.9f, y);
    }
    return p;
}

namespace
{
// Adds a tray open at the top as a sub-path of its own, so it does not connect to the arrow drawn
// before it.
void addTray (juce::Path& p)
{
    p.startNewSubPath (1.5f, 9.5f);
    p.lineTo (1.5f, 12.5f);
    p.lineTo (12.5f, 12.5f);
    p.lineTo (12.5f, 9.5f);
}
} // namespace

// An arrow pointing down into the tray. All parts are open lines, so the icon is meant for
// stroking; the tip at y 9 stays above the tray's floor at 12.5.
juce::Path TonvikLookAndFeel::exportIcon()
{
    juce::Path p;
    p.startNewSubPath (7.0f, 1.0f);
    p.lineTo (7.0f, 9.0f);
    p.startNewSubPath (3.5f, 5.5f);
    p.lineTo (7.0f, 9.0f);
    p.lineTo (10.5f, 5.5f);
    addTray (p);
    return p;
}

// The same shaft as exportIcon with the head at its upper end: the tip is at y 1 and the barbs
// reach down to 4.5. The tray is shared, so both icons stay aligned.
juce::Path TonvikLookAndFeel::exportUpIcon()
{
    juce::Path p;
    p.startNewSubPath (7.0f, 9.0f);
    p.lineTo (7.0f, 1.0f);
    p.startNewSubPath (3.5f, 4.5f);
    p.lineTo (7.0f, 1.0f);
    p.lineTo (10.5f, 4.5f);
    addTray (p);
    return p;
}

juce::Path TonvikLookAndFeel::sparkleIcon()
{
    juce::Path p;
    // The large star spans x 0 to 10 and y -3.5 to 6.5, the small one x 7.5 to 12.5 and y -6.5 to
    // -1.5. Part of the icon therefore lies above the origin, and callers have to move it down to
    // show it whole.
    addStar (p, 5.0f, 1.5f, 5.0f);
    addStar (p, 10.0f, -4.0f, 2.5f);
    return p;
}
