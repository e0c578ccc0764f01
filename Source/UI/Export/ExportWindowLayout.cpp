/*
 * Works out the geometry of the export card: its wanted height, the scale that fits the window
 * into an area, and the bounds and visibility of its controls. fitInto sets scale and bounds;
 * resized then places the card and stacks one block per entry of steps() downwards, while the
 * storage row hangs from the card's bottom edge. The heights in contentHeight and the offsets in
 * resized describe the same blocks and must change together. Painting reads the rectangles, row
 * tops and visibility left behind here, so it depends on a layout having run.
 */
#include "UI/Export/ExportWindow.h"

#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
// Uses the same 11.0f plain font in which paintChoice draws these labels; a different font in
// either place would make the wrapping disagree with the painted text.
int labelWidth (const juce::String& text)
{
    return juce::roundToInt (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat (text));
}
} // namespace

// modeSwitches pairs these labels with toggles by index, so order and count must match it in both
// modes.
std::vector<juce::String> ExportWindow::modeLabels() const
{
    if (tracksMode())
        return { juce::translate ("MIDI tracks"), juce::translate ("All MIDI tracks in one file too"),
                 juce::translate ("Audio tracks"), juce::translate ("Master files") };
    return { juce::translate ("MIDI clips"), juce::translate ("Samples"), juce::translate ("Master files") };
}

std::vector<std::pair<TonvikToggle*, juce::String>> ExportWindow::modeSwitches()
{
    const auto labels = modeLabels();
    if (tracksMode())
        return { { &midi, labels[0] }, { &midiInOneFile, labels[1] }, { &audioTracks, labels[2] }, { &masters, labels[3] } };
    return { { &midi, labels[0] }, { &samples, labels[1] }, { &masters, labels[2] } };
}

int ExportWindow::contentHeight (Step step, int w) const
{
    switch (step)
    {
        // Each height gains 20 px in wantedCardHeight and resized, which makes room for the
        // offsets used there. For samples, 92 + 20 = 112, while the cards end at 40 + 62 = 102,
        // leaving 10 px above the next divider.
        case Step::whatToExport: return 90;
        case Step::instrument: return 84;
        case Step::tempo: return 70;
        case Step::samples: return 92;
        case Step::storageLocation: return 0;
        case Step::whereTo: return band.requiredHeight (w) + 113;
        case Step::whatGoesIn:
        {
            int rows = 1, x = 0;
            for (const auto& label : modeLabels())
            {
                const auto width = labelWidth (label) + 66;
                // Wraps 24 px earlier than resized, which tests the label plus 42 instead of plus
                // 66, so the reserved rows can exceed the used ones but not fall short. With w =
                // 400 and labels of 100 and 180 px, 166 + 246 = 412 counts two rows here, while
                // 166 + 180 + 42 = 388 fits one there.
                if (x > 0 && x + width > w)
                {
                    ++rows;
                    x = 0;
                }
                x += width;
            }
            return rows * 26 + 104;
        }
    }
    return 0;
}

int ExportWindow::wantedCardHeight (int width) const
{
    if (finished)
        return 520;
    // The 52 px above the first step plus the bottom part that resized subtracts for storageY: 52
    // + 140 or 52 + 112. At the full wanted height the last step therefore ends exactly at the
    // storage row, which is why that step is skipped below.
    auto h = format == ExportFormat::midiAndAudio ? 192 : 164;
    const auto contentWidth = juce::jmin (width, 1024) - 72;
    for (auto step : steps())
        if (step != Step::storageLocation)
            h += contentHeight (step, contentWidth) + 20;
    return h;
}

void ExportWindow::fitInto (juce::Rectangle<int> area)
{
    fitArea = area;
    cardTop = -1;
    // The added 20 px are the margin resized keeps around the card. An area of 1000 x 720 with a
    // wanted height of 880 gives 720 / 900 = 0.8, so the window is laid out at 1250 x 900 and
    // drawn smaller. The lower limit of 0.6 also keeps the divisions below away from zero for an
    // empty area.
    const auto factor = juce::jlimit (0.6, 1.0,
                                      juce::jmin ((double) area.getWidth() / 900.0,
                                                  (double) area.getHeight() / (double) (wantedCardHeight (area.getWidth()) + 20)));
    if (factor >= 1.0)
    {
        setTransform ({});
        setBounds (area);
        return;
    }
    setTransform (juce::AffineTransform::scale ((float) factor));
    setBounds (area.getX(), area.getY(), juce::roundToInt (area.getWidth() / factor),
               juce::roundToInt (area.getHeight() / factor));
}

void ExportWindow::resized()
{
    ++layouts;
    const auto W = getWidth(), H = getHeight();
    const auto b = juce::jmin (W, 1024);
    const auto cardHeight = juce::jmin (wantedCardHeight (W), H - 20, 900);
    // Keeps the top edge where it was when the card changes height, and centres again only after
    // fitInto or when the bottom margin would be lost. With H = 900 and a top of 150, a 700 px
    // card stays put, but a 760 px one would end at 910, past 890, and moves to 70.
    if (cardTop < 0 || cardTop + cardHeight > H - 10)
        cardTop = (H - cardHeight) / 2;
    card = { (W - (b - 24)) / 2, cardTop, b - 24, cardHeight };
    const auto x0 = card.getX() + 24;
    const auto contentWidth = b - 72;
    const auto controls = ! running && ! finished;
    const auto files = format == ExportFormat::midiAndAudio;

    storageY = card.getBottom() - (files ? 140 : 112);
    report.setBounds (x0, card.getY() + 58, b - 72, card.getHeight() - 80);
    report.setVisible (finished);
    beta.setBounds (card.getX() + 34 + juce::roundToInt (TonvikLookAndFeel::font (19.0f, true).getStringWidthFloat (titleText())),
                    card.getY() + 17, 44, 20);
    beta.setVisible (true);

    currentSteps = steps();
    rowTops = { card.getY() + 52 };
    // Everything step-dependent is hidden first, so a control whose step has dropped out of the
    // list does not linger from the previous layout.
    for (auto* c : std::initializer_list<juce::Component*> { &tiles, &band, &instrument, &startTempo, &midi, &midiInOneFile,
                                                             &audioTracks, &samples, &masters })
        c->setVisible (false);
    for (auto& c : scopeCards)
        c->setVisible (false);

    auto top = card.getY() + 52;
    for (size_t i = 0; i < currentSteps.size() && i < numbers.size(); ++i)
    {
        const auto step = currentSteps[i];
        auto& number = *numbers[i];
        number.setNumber ((int) i + 1);
        number.setHighlighted (step == Step::tempo);
        number.setVisible (controls);
        if (step == Step::storageLocation)
        {
            number.setBounds (x0, storageY + 12, 24, 24);
            continue;
        }
        number.setBounds (x0, top + 10, 24, 24);
        switch (step)
        {
            case Step::whatToExport:
            {
                const auto n = juce::jmin (scopeNames.size(), 4);
                if (n >= 1)
                    for (int k = 0; k < n; ++k)
                    {
                        // Makes n cards and their 8 px gaps fill contentWidth: for b = 1024 and n
                        // = 4, w is 232, and 4 * 232 + 3 * 8 = 952. Without scope names n is 0 and
                        // the cards stay hidden.
                        const auto w = (b - 64 - 8 * n) / n;
                        scopeCards[(size_t) k]->setBounds (x0 + k * (w + 8), top + 40, w, 58);
                        scopeCards[(size_t) k]->setVisible (controls);
                    }
                break;
            }
            case Step::whereTo:
                tiles.setBounds (x0, top + 36, contentWidth, 81);
                band.setBounds (x0, top + 123, contentWidth, band.requiredHeight (contentWidth));
                tiles.setVisible (controls);
                band.setVisible (controls);
                break;
            case Step::instrument:
                instrument.setBounds (x0, top + 38, contentWidth, 56);
                instrument.setVisible (controls);
                break;
            case Step::tempo:
                startTempo.setBounds (x0, top + 38, 34, 20);
                startTempo.setVisible (controls);
                tempoLabel = { startTempo.getRight() + 10, startTempo.getY() - 1,
                               x0 + contentWidth - (startTempo.getRight() + 10), 22 };
                tempoNote = tempoLabel.withY (startTempo.getY() + 22).withHeight (18);
                break;
            case Step::samples:
                copyCard.setBounds (x0, top + 40, (b - 80) / 2, 62);
                referCard.setBounds (x0 + (b - 80) / 2 + 8, top + 40, (b - 80) / 2, 62);
                break;
            case Step::whatGoesIn:
            {
                clips.setBounds (x0, top + 40, (b - 80) / 2, 64);
                tracks.setBounds (x0 + (b - 80) / 2 + 8, top + 40, (b - 80) / 2, 64);
                auto x = x0, y = top + 114;
                int previousLabel = -1;
                for (auto& [toggle, label] : modeSwitches())
                {
                    const auto w = labelWidth (label);
                    if (previousLabel >= 0)
                    {
                        x += previousLabel + 66;
                        if (x + w + 42 > card.getRight() - 24)
                        {
                            x = x0;
                            y += 26;
                        }
                    }
                    toggle->setBounds (x, y, 34, 20);
                    previousLabel = w;
                }
                midi.setVisible (controls);
                masters.setVisible (controls);
                samples.setVisible (controls && ! tracksMode());
                midiInOneFile.setVisible (controls && tracksMode());
                audioTracks.setVisible (controls && tracksMode());
                break;
            }
            case Step::storageLocation: break;
        }
        top += contentHeight (step, contentWidth) + 20;
        rowTops.push_back (top);
    }
    for (auto i = currentSteps.size(); i < numbers.size(); ++i)
        numbers[i]->setVisible (false);
    // The last entry is the end of the final stacked step; it is moved to the storage row, which
    // follows the card's bottom even when the card height was capped.
    rowTops.back() = storageY;

    for (auto* c : { &clips, &tracks, &perProject, &oneFolder })
        c->setVisible (controls && files);
    copyCard.setVisible (controls && ! files);
    referCard.setVisible (controls && ! files);
    // Stays hidden, yet its selected index still decides tracksMode.
    exportAs.setVisible (false);

    const auto storageLabel = juce::roundToInt (TonvikLookAndFeel::font (13.0f, false)
                                                    .getStringWidthFloat (stepTitle (Step::storageLocation)));
    // The label width cancels out on the right: the box ends 66 - 210 = -144 px from the card's
    // right edge, 8 px before the choose button, however long the translated title is.
    targetBox = { card.getX() + storageLabel + 66, storageY + 8, card.getWidth() - storageLabel - 210, 32 };
    choose.setBounds (card.getRight() - 136, storageY + 8, 112, 32);
    const auto folderFont = TonvikLookAndFeel::font (13.0f, false);
    perProject.setBounds (targetBox.getX(), storageY + 48,
                          juce::roundToInt (folderFont.getStringWidthFloat (perProject.getTitle())) + 44, 24);
    oneFolder.setBounds (perProject.getRight() + 6, storageY + 48,
                         juce::roundToInt (folderFont.getStringWidthFloat (oneFolder.getTitle())) + 44, 24);

    const auto buttonY = card.getBottom() - 38;
    exportNow.setBounds (card.getRight() - 24 - 112, buttonY, 112, 30);
    const auto cancelWidth = juce::jmax (cancel.preferredWidth(), 86);
    cancel.setBounds (exportNow.getX() - 8 - cancelWidth, buttonY, cancelWidth, 30);
    stop.setBounds (card.getRight() - 120, buttonY, 96, 30);
    cancel.setVisible (controls);
    choose.setVisible (controls);
    exportNow.setVisible (controls);
    stop.setVisible (running);
    exportNow.setEnabled (! exportHeldByTempo());

    if (controls)
        progressBox = { x0, card.getY() + 120, card.getWidth() - 48, 48 };
    else
        progressBox = { x0, card.getY() + (conversionLine.isNotEmpty() ? 88 : 72), card.getWidth() - 48, 100 };
    const auto rowCount = (int) projects.getRows().size();
    // At most one of the two is visible, and paintRunning picks its progress bar by that; a single
    // project in a format that is no DAW shows neither.
    projects.setVisible (running && rowCount > 1);
    stations.setVisible (running && ExportFormatCatalog::isDaw (format) && rowCount < 2);
    stations.setBounds (progressBox.getX(), progressBox.getBottom() + 4, progressBox.getWidth(), 175);
    projects.setBounds (progressBox.getX(), progressBox.getBottom() + 4, progressBox.getWidth(),
                        juce::jmax (0, card.getBottom() - progressBox.getBottom() - 58));
    stations.updateTimer();
}
