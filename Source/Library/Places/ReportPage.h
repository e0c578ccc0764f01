#pragma once

#include <juce_core/juce_core.h>

/** The frame, style sheet and escaping that every HTML report of the program shares: the
    export report pages, the plugin lists and whatever report comes next. Pages are
    self-contained: no file, font or script is loaded from elsewhere. Stateless; any thread,
    except that the translated texts a caller passes in come from the message thread. */
namespace exportReportHtmlInternal
{
/** "&" first, so that no entity is escaped twice, then "<", ">", the double quote and "'".
    Safe inside element text and inside quoted attribute values. */
juce::String escapeHtml (const juce::String& text);

/** The shared style element, from "<style>" to "</style>": the palette as custom properties,
    with light and print variants, and the rules of tiles, sections, tables, details, chips,
    pills, notices and the key-value box. */
juce::String pageStyle();

/** The document up to and including the opening of the page block: doctype, html with the
    language code given (the active language when empty), the utf-8 and viewport meta elements, the title (escaped here), the shared
    style, then `ownStyle` as it stands (a whole style element or empty), and
    `<main class="page">`. */
juce::String pageStart (const juce::String& title, const juce::String& ownStyle = {}, const juce::String& language = {});

/** Closes the page block, then `script` as it stands (a whole script element or empty), then
    the body and the document. */
juce::String pageEnd (const juce::String& script = {});
} // namespace exportReportHtmlInternal
