/*
 * Shows the outcome of an export: a headline and, below it, either the report text or four count
 * tiles with a project list. `setData` is where new results come in; it derives the title, the
 * subtitle, and which parts are visible or enabled, then lays out and repaints. `paint` reads the
 * same `data` again, so the label or view shown and the painted text depend on the same fields.
 * The buttons pass their work to callbacks, except for copying and a fallback that opens the text
 * file.
 */
#include "UI/Export/ExportReportView.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

namespace
{
const juce::Colour green (0xff4caf50);

int buttonWidth (const juce::String& text, int low, int high)
{
    // Caption width at 12 px plus 28 for padding, held within the limits: a 60 px caption with
    // limits 76 and 110 gives 88.
    const auto w = juce::roundToInt (juce::Font (12.0f).getStringWidthFloat (text)) + 28;
    return juce::jlimit (low, high, w);
}

bool isFile (const juce::String& path)
{
    // Empty and relative paths are turned down before a `juce::File` is made, since JUCE expects
    // an absolute path there.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

bool isFolder (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
}

void drawCheck (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, float width)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    p.lineTo (c);
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

ExportReportView::ExportReportView()
    : copy (juce::translate ("Copy")), openText (juce::translate ("Open as text file")),
      openWeb (juce::translate ("Open as web page")), showFolder (juce::translate ("Show in folder")),
      another (juce::translate ("Another export")), done (juce::translate ("Done"))
{
    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setScrollbarsShown (true);
    text.setWantsKeyboardFocus (false);
    text.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.5f, juce::Font::plain));
    text.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff121417));
    text.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff333840));
    text.setColour (juce::TextEditor::textColourId, juce::Colour (0xffb4b9c0));
    addAndMakeVisible (text);
    // Starts hidden; `setData` shows it once there are rows.
    addChildComponent (list);

    done.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff8c00));
    done.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff1c1206));
    for (auto* b : { &copy, &openText, &openWeb, &showFolder, &another, &done })
        addAndMakeVisible (*b);
    folderText.setColour (juce::Label::textColourId, juce::Colour (0xff6a7078));
    subtitleLabel.setColour (juce::Label::textColourId, juce::Colour (0xff8b9099));
    subtitleLabel.setFont (TonvikLookAndFeel::font (11.0f, false));
    addAndMakeVisible (folderText);
    addAndMakeVisible (subtitleLabel);
    title = juce::translate ("Export finished");
    titleLabel.setText (title, juce::dontSendNotification);

    // The handlers read `data` and the callbacks at the moment of the click, so both may be set
    // after construction.
    copy.onClick = [this] { copyReport(); };
    openText.onClick = [this] {
        const juce::File file (data.reportFile);
        if (onOpenTextFile)
            onOpenTextFile (file);
        else if (file.existsAsFile())
        {
            // Started directly, never through a shell, so no path can become a command.
            juce::ChildProcess opener;
            // The 0 asks for no output to be captured. The started program lives on when `opener`
            // goes out of scope, because destroying a `juce::ChildProcess` does not end it.
            opener.start (juce::StringArray { "xdg-open", file.getFullPathName() }, 0);
        }
    };
    openWeb.onClick = [this] {
        if (onOpenWebPage)
            onOpenWebPage (juce::File (data.reportFile));
    };
    showFolder.onClick = [this] {
        // The folder is checked again here because it may have gone since `setData` enabled the
        // button.
        if (onShowFolder && isFolder (data.folder))
            onShowFolder (juce::File (data.folder));
    };
    another.onClick = [this] {
        if (onAnotherExport)
            onAnotherExport();
    };
    done.onClick = [this] {
        if (onDone)
            onDone();
    };
}

ExportReportView::~ExportReportView()
{
    stopTimer();
}

void ExportReportView::setData (Data next)
{
    data = std::move (next);
    const auto hasFile = isFile (data.reportFile);
    // Text handed in by the caller wins; the file is read only when there is none.
    if (data.reportText.isEmpty() && hasFile)
        data.reportText = juce::File (data.reportFile).loadFileAsString();
    // The report counts as shown only while its file exists. A stopped export without rows hides
    // the text and the copy button even then, though the two open buttons stay enabled.
    shown = hasFile && (! data.rows.empty() || ! data.stopped);

    // Failure takes precedence when both flags are set.
    title = juce::translate (data.failed ? "Export failed" : (data.stopped ? "Export stopped" : "Export finished"));
    titleLabel.setText (title, juce::dontSendNotification);
    text.setText (shown ? data.reportText : juce::String(), false);

    juce::String sub;
    if (! data.failed)
    {
        // With one project, or a subtitle that already begins with the count, the subtitle stands
        // as it is. Otherwise the subtitle serves as the format name: 3 projects and "X" become "3
        // projects as X" in the untranslated wording. After a failure the label stays empty.
        if (data.projects < 2 || data.subtitle.startsWith (ShownNumber::count (data.projects)))
            sub = data.subtitle;
        else
            sub = withPlaceholders (juce::translate ("COUNT projects as FORMAT"),
                                    { { "COUNT", ShownNumber::count (data.projects) }, { "FORMAT", data.subtitle } });
    }
    subtitleLabel.setText (sub, juce::dontSendNotification);

    // With a lead, `paint` draws the subtitle itself in two weights; a visible label would put the
    // same text on top.
    subtitleLabel.setVisible (data.subtitleLead.isEmpty());
    // The text needs empty rows and the list needs some, so the two never share the area.
    text.setVisible (data.rows.empty() && shown);
    copy.setVisible (shown);
    openText.setVisible (true);
    list.setVisible (! data.rows.empty());
    if (! data.rows.empty())
        list.setRows (data.rows);

    openText.setEnabled (hasFile);
    openWeb.setEnabled (hasFile);
    showFolder.setEnabled (isFolder (data.folder));
    folderText.setText (data.folder, juce::dontSendNotification);
    resized();
    repaint();
}

void ExportReportView::copyReport()
{
    // Reads the file afresh, so the clipboard gets its present contents; the text held in `data`
    // steps in when the file is gone.
    copiedText = isFile (data.reportFile) ? juce::File (data.reportFile).loadFileAsString() : data.reportText;
    juce::SystemClipboard::copyTextToClipboard (copiedText);
    copied = true;
    copy.setButtonText (juce::translate ("Copied"));
    copy.setColour (juce::TextButton::textColourOffId, green);
    // Another click within the two seconds starts the wait again.
    startTimer (2000);
    repaint();
}

void ExportReportView::timerCallback()
{
    // A JUCE timer repeats until stopped, and the caption needs to be put back just once.
    stopTimer();
    copied = false;
    copy.setButtonText (juce::translate ("Copy"));
    copy.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffe6e8ea));
    repaint();
}

void ExportReportView::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Wide enough for both captions, with 22 px more for the tick beside "Copied", so the button
    // and its neighbours do not move when the caption changes. If both captions come out at 76,
    // the width is 98.
    const auto copyWidth = juce::jmax (buttonWidth (juce::translate ("Copy"), 76, 110),
                                       buttonWidth (juce::translate ("Copied"), 76, 110) + 22);
    const auto textWidth = buttonWidth (openText.getButtonText(), 150, 220);
    const auto webWidth = buttonWidth (openWeb.getButtonText(), 150, 240);
    copy.setBounds (w - copyWidth, 54, copyWidth, 28);
    // The row is built from right to left, each button placed from the one before it, so the order
    // of these calls matters. The caption gets what is left.
    openText.setBounds (copy.getX() - 8 - textWidth, 54, textWidth, 28);
    openWeb.setBounds (openText.getX() - 8 - webWidth, 54, webWidth, 28);
    titleLabel.setBounds (0, 0, w - 100, 28);
    subtitleLabel.setBounds (44, 29, w - 60, 22);
    caption = { 0, 58, juce::jmax (0, openWeb.getX() - 12), 18 };
    // Text and list both end at h - 66, above the rule at h - 50. The list starts 58 px lower to
    // make room for the 50 px tiles and an 8 px gap.
    text.setBounds (0, 88, w, h - 154);
    list.setBounds (0, 146, w, h - 212);
    showFolder.setBounds (0, h - 40, 145, 30);
    done.setBounds (w - 112, h - 40, 112, 30);
    another.setBounds (done.getX() - 138, h - 40, 130, 30);
    // Takes the space left of `another`, which must have its bounds by now.
    folderText.setBounds (150, h - 40, juce::jmax (0, another.getX() - 160), 30);
}

void ExportReportView::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff333840));
    g.fillRect (0, 51, w, 1);
    g.fillRect (0, h - 50, w, 1);

    // The tick appears only when the export neither failed nor stopped; the title keeps its place
    // at 44 either way.
    if (! data.failed && ! data.stopped)
    {
        g.setColour (green.darker (0.7f));
        g.fillEllipse (0.0f, 0.0f, 34.0f, 34.0f);
        g.setColour (green);
        drawCheck (g, { 8.0f, 17.0f }, { 14.0f, 23.0f }, { 26.0f, 10.0f }, 2.4f);
    }
    g.setFont (juce::Font (19.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffe6e8ea));
    g.drawText (title, 44, 0, w - 160, 28, juce::Justification::centredLeft, true);

    if (data.error.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xffe04040));
        g.drawFittedText (data.error, 44, 30, w - 60, 26, juce::Justification::centredLeft, 1, 1.0f);
    }
    if (data.subtitleLead.isNotEmpty())
    {
        const auto bold = TonvikLookAndFeel::font (11.0f, true);
        const auto leadWidth = juce::roundToInt (bold.getStringWidthFloat (data.subtitleLead));
        g.setFont (bold);
        g.setColour (juce::Colour (0xffb4b9c0));
        g.drawText (data.subtitleLead, 44, 29, leadWidth + 3, 22, juce::Justification::centredLeft, true);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xff8b9099));
        // The lead is cut off by its length without a comparison, so `subtitle` has to begin with
        // `subtitleLead`. The rest starts where the lead's box ends: a lead 60 px wide fills 44 to
        // 107, and the rest follows from 107.
        g.drawText (data.subtitle.substring (data.subtitleLead.length()), 47 + leadWidth, 29, w - 60 - leadWidth, 22,
                    juce::Justification::centredLeft, true);
    }
    if (list.isVisible())
    {
        // Four tiles with three gaps of 8: a width of 824 gives tiles of 200 at 0, 208, 416 and
        // 624.
        const auto tile = (w - 24) / 4;
        // Counts and words are paired by position, and the colours below rely on 1 being the gaps
        // and 2 the failures; a new order has to change all three.
        const int counts[4] = { data.completeCount, data.withGapsCount, data.failedCount, data.notReachedCount };
        const char* words[4] = { "complete", "with gaps", "failed", "not reached" };
        for (int i = 0; i < 4; ++i)
        {
            const auto x = i * (tile + 8);
            g.setColour (juce::Colour (0xff121417));
            g.fillRoundedRectangle ((float) x, 88.0f, (float) tile, 50.0f, 6.0f);
            auto colour = juce::Colour (0xffe6e8ea);
            // A count of zero keeps the neutral colour, so yellow and red appear only when there
            // is something to notice.
            if (i == 1 && counts[i] > 0)
                colour = juce::Colour (0xffecd23c);
            if (i == 2 && counts[i] > 0)
                colour = juce::Colour (0xffe04040);
            g.setColour (colour);
            g.setFont (juce::Font (20.0f, juce::Font::bold));
            g.drawText (ShownNumber::count (counts[i]), x + 12, 88, juce::jmax (0, tile - 12), 28, juce::Justification::bottomLeft,
                        true);
            g.setFont (TonvikLookAndFeel::font (11.0f, false));
            g.setColour (juce::Colour (0xff8b9099));
            g.drawText (juce::translate (words[i]), x + 12, 116, juce::jmax (0, tile - 12), 22,
                        juce::Justification::centredLeft, true);
        }
        if (data.warning.isNotEmpty())
        {
            g.setColour (juce::Colour (0xffecd23c));
            g.drawText (data.warning, 0, 58, w - 276, 24, juce::Justification::centredLeft, true);
        }
    }
    // This caption and the warning above use the same line, but text and list are never visible
    // together.
    if (text.isVisible())
    {
        g.setFont (TonvikLookAndFeel::font (10.0f, true));
        g.setColour (juce::Colour (0xff8b9099));
        // A key of its own: "Export report" is also the verb of Music DNA's button.
        g.drawText (TRANS ("EXPORT REPORT"), caption, juce::Justification::centredLeft, true);
    }
}

void ExportReportView::paintOverChildren (juce::Graphics& g)
{
    if (! copied)
        return;
    // The tick is placed relative to the copy button and drawn after the children, as the button
    // would cover anything from `paint`. It goes when the timer clears `copied`.
    const auto p = copy.getPosition().toFloat();
    g.setColour (green);
    drawCheck (g, p + juce::Point<float> (8.0f, 14.0f), p + juce::Point<float> (12.0f, 18.0f),
               p + juce::Point<float> (19.0f, 9.0f), 1.7f);
}
