#pragma once

#include <juce_graphics/juce_graphics.h>

/** Word wrap for Japanese and Chinese. The framework wraps only at blanks, and a Japanese
    sentence has none, so it ran past its box or was clipped there; these texts may also break
    between their characters (not before a closing mark such as "、" or "）", nor after an
    opening one). Texts without such characters are laid out exactly as the framework does. */
namespace TextWrap
{
/** The text with a line feed wherever a line of `wrapWidth` is full and the framework would
    not break; unchanged when it wraps by nothing or holds no Japanese or Chinese character. */
juce::AttributedString withLineBreaks (const juce::AttributedString& text, float wrapWidth);

/** withLineBreaks at the narrowest width down to half of `wrapWidth` that needs no more lines
    than `wrapWidth` does, so the lines come out about as long as each other, as the
    framework's balanced layouts make them at blanks. */
juce::AttributedString withBalancedLineBreaks (const juce::AttributedString& text, float wrapWidth);

/** `layout.createLayout (text, wrapWidth)` on the text with those line breaks. */
void layOut (juce::TextLayout& layout, const juce::AttributedString& text, float wrapWidth);
} // namespace TextWrap
