/*
 * Draws the About card by hand and places its links and buttons over it, all measured from
 * cardArea(). The update state drives the changing part: showUpdate() stores it, restyles the
 * button and lays the card out again, while paint() reads the same state for the text. A click on
 * the button either starts the download or runs a check whose result comes back through
 * showUpdate() on the message thread. Every way of closing goes through close(). The vertical
 * offsets in paint(), resized() and updateRow() describe one layout and have to be changed
 * together.
 */
#include "UI/Widgets/Overlays/AboutOverlay.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/TonvikWordmark.h"
#include "UI/Widgets/WebAddress.h"
#include "UI/Widgets/Overlays/WindowOverlay.h"

namespace
{
constexpr int cardHeight = 440, minimumCardWidth = 440, inner = 24;

void styleLink (juce::HyperlinkButton& link, float fontSize)
{
    link.setFont (TonvikLookAndFeel::font (fontSize, false), false, juce::Justification::centredLeft);
    link.setColour (juce::HyperlinkButton::textColourId, Palette::accent);
}

// A link draws its text one pixel in from each side.
int linkWidth (juce::HyperlinkButton& link)
{
    return TextMeasure::width (link.getButtonText(), TonvikLookAndFeel::font (12.0f, false)) + 2;
}
} // namespace

AboutOverlay::AboutOverlay (Options o)
    : options (std::move (o)),
      ok (TRANS ("OK"), TonvikButton::Tier::Primary),
      updateAction (TRANS ("Check for updates"), TonvikButton::Tier::Secondary)
{
    webLink.setButtonText (TRANS (WebAddress::withoutScheme (options.webPageAddress)));
    // The address and the opener are captured by value, so this handler does not depend on the
    // overlay, unlike the two below, which read options through this.
    webLink.onClick = [address = options.webPageAddress, openWebPage = options.openWebPage]
    {
        if (openWebPage)
            openWebPage (address);
        else
            WebAddress::open (address);
    };
    manual.setButtonText (TRANS ("Manual (PDF)"));
    manual.onClick = [this] { if (options.openManual) options.openManual(); };
    changelog.setButtonText (TRANS ("Changelog"));
    changelog.onClick = [this] { if (options.openChangelog) options.openChangelog(); };
    styleLink (webLink, 13.0f);
    styleLink (manual, 12.0f);
    styleLink (changelog, 12.0f);
    for (auto* link : { &webLink, &manual, &changelog })
        addAndMakeVisible (*link);

    ok.onClick = [this] { close(); };
    updateAction.onClick = [this] { updateClicked(); };
    addAndMakeVisible (ok);
    // Added hidden, because showUpdate() decides whether the button is shown.
    addChildComponent (updateAction);

    setWantsKeyboardFocus (true);
    // Comes last because it lays out the links and buttons, which need their captions and fonts by
    // then.
    showUpdate (options.updateState);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::show (juce::Component* anyComponent, Options options)
{
    // Without a window no overlay is created and the options are simply dropped.
    if (auto* window = WindowOverlay::windowOf (anyComponent))
        WindowOverlay::showModal (*window, new AboutOverlay (std::move (options)));
}

juce::String AboutOverlay::builtWithText()
{
    // The libraries this build really links, for their credits.
    return TRANS ("Built with JUCE. Uses SQLite, pugixml, zlib, libopenmpt, Rubber Band, FluidSynth and the VST3 SDK.");
}

juce::String AboutOverlay::updateText() const
{
    using Kind = UpdateState::Kind;
    switch (update.kind)
    {
        case Kind::Checking: return TRANS ("Checking for updates...");
        case Kind::UpToDate: return TRANS ("Tonvik is up to date.");
        // VERSION is replaced after translation, so each translation has to keep that word
        // unchanged.
        case Kind::Available: return TRANS ("Version VERSION is available.").replace ("VERSION", update.version);
        case Kind::Failed: return TRANS ("Could not reach the update server.");
        case Kind::NotSetUp: return TRANS ("The update check is not set up: no update server is configured.");
        case Kind::None: break;
    }
    return {};
}

int AboutOverlay::updateTextWidth() const
{
    return TextMeasure::width (updateText(), TonvikLookAndFeel::font (12.0f, false));
}

juce::Rectangle<int> AboutOverlay::cardArea() const
{
    // The widest of three needs wins: the minimum, the credits line with its margins, and the
    // update line with its button. The 60 in the last is the two margins of 24 plus the gap of 12
    // that resized() leaves between text and button. A 200 wide text with a 130 wide button needs
    // 390, so the minimum of 440 holds.
    const int width = juce::jmax (minimumCardWidth,
                                  TextMeasure::width (builtWithText(), TonvikLookAndFeel::font (11.0f, false)) + 2 * inner,
                                  updateTextWidth() + updateAction.preferredWidth() + 60);
    // Only the width gives way to a small overlay. The height stays 440, so in a lower overlay the
    // card's top lies above 0.
    const int w = juce::jmin (width, getWidth());
    return { (getWidth() - w) / 2, (getHeight() - cardHeight) / 2, w, cardHeight };
}

juce::Rectangle<int> AboutOverlay::updateRow() const
{
    const auto card = cardArea();
    return { card.getX() + inner, card.getY() + 297, juce::jmax (0, card.getWidth() - 2 * inner), 32 };
}

//==============================================================================
void AboutOverlay::showUpdate (UpdateState state)
{
    using Kind = UpdateState::Kind;
    update = std::move (state);
    const bool available = update.kind == Kind::Available;
    // A known update keeps the button visible even when no check can be run, since the button then
    // downloads.
    updateAction.setVisible (options.checkForUpdates != nullptr || available);
    // Disabled during a check, so that a second click cannot start another one.
    updateAction.setEnabled (update.kind != Kind::Checking);
    updateAction.setTier (available ? TonvikButton::Tier::Primary : TonvikButton::Tier::Secondary);
    updateAction.setButtonText (available ? TRANS ("Download")
                                          : update.kind == Kind::Failed ? TRANS ("Try again") : TRANS ("Check for updates"));
    // Called directly because the overlay's own size has not changed, yet the new text and caption
    // move and resize the button.
    resized();
    repaint();
}

void AboutOverlay::updateClicked()
{
    // The same button serves both actions; with an update available it never starts a check.
    if (update.kind == UpdateState::Kind::Available)
    {
        if (options.download)
            options.download();
        return;
    }
    if (! options.checkForUpdates)
        return;

    // Must come before the call below: a check that answers at once would otherwise have its
    // result overwritten by Checking.
    showUpdate ({ UpdateState::Kind::Checking, {} });
    juce::WeakReference<AboutOverlay> weak (this);
    options.checkForUpdates ([weak] (UpdateState result)
    {
        // The check may answer from its own thread and after the card has gone.
        auto deliver = [weak, result]
        {
            // The weak reference is resolved only here, inside deliver, which runs on the message
            // thread where the overlay is also used and closed.
            if (auto* overlay = weak.get())
                overlay->showUpdate (result);
        };
        // An answer already on the message thread is shown immediately; one from another thread is
        // queued, with the result copied into the closure.
        if (juce::MessageManager::existsAndIsCurrentThread())
            deliver();
        else
            juce::MessageManager::callAsync (std::move (deliver));
    });
}

void AboutOverlay::close()
{
    // The check lets close() be called again, or on an overlay that was never made modal; then it
    // is merely hidden.
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
}

//==============================================================================
void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (Palette::scrim);

    const auto card = cardArea();
    const auto cardF = card.toFloat();
    g.setColour (Palette::raised);
    g.fillRoundedRectangle (cardF, 8.0f);
    g.setColour (Palette::outlineStrong);
    // Pulled in by half a pixel so that the one pixel outline falls inside the card's edge.
    g.drawRoundedRectangle (cardF.reduced (0.5f), 8.0f, 1.0f);

    const int x = card.getX() + inner, top = card.getY();
    const int width = juce::jmax (0, card.getWidth() - 2 * inner);
    // Takes y relative to the card's top and centres the text vertically within the given height.
    const auto row = [&] (const juce::String& text, int y, int height, float size, juce::Colour colour)
    {
        g.setFont (TonvikLookAndFeel::font (size, false));
        g.setColour (colour);
        g.drawText (text, x, top + y, width, height, juce::Justification::centredLeft, false);
    };

    TonvikWordmark::draw (g, x, top + 39, 24.0f);
    row (TRANS ("Library for your DAW projects"), 66, 23, 14.0f, Palette::textSecondary);
    row (options.versionText, 107, 22, 13.0f, Palette::text);
    row (options.buildText, 129, 20, 12.0f, Palette::textMuted);
    // The same 297 and 32 as in updateRow(), which keeps the text level with the button.
    row (updateText(), 297, 32, 12.0f,
         update.kind == UpdateState::Kind::Available ? Palette::accent : Palette::textSecondary);
    g.setColour (Palette::outline);
    g.fillRect (x, top + 339, width, 1);
    row (builtWithText(), 354, 20, 11.0f, Palette::textFaint);
}

void AboutOverlay::resized()
{
    const auto card = cardArea();
    const int x = card.getX() + inner, top = card.getY();

    webLink.setBounds (x, top + 190, 160, 22);
    manual.setBounds (x, top + 269, linkWidth (manual), 20);
    changelog.setBounds (manual.getRight() + 24, top + 269, linkWidth (changelog), 20);

    const auto row = updateRow();
    // With no update line the width is 0 and the button starts at the row's left edge. A 150 wide
    // line puts it 162 to the right.
    const int textWidthNow = updateTextWidth();
    const int buttonHeight = TonvikButton::height (false);
    updateAction.setBounds (row.getX() + (textWidthNow > 0 ? textWidthNow + 12 : 0),
                            row.getY() + (row.getHeight() - buttonHeight) / 2, updateAction.preferredWidth(), buttonHeight);

    const int okWidth = ok.preferredWidth();
    ok.setBounds (card.getRight() - inner - okWidth, card.getBottom() - inner - buttonHeight, okWidth, buttonHeight);
}

//==============================================================================
void AboutOverlay::mouseUp (const juce::MouseEvent& e)
{
    // The overlay covers the area around the card too, so clicks on the scrim arrive here and
    // close it.
    if (! cardArea().contains (e.getPosition()))
        close();
}

bool AboutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        close();
        return true;
    }
    return Component::keyPressed (key);
}

void AboutOverlay::inputAttemptWhenModal()
{
    // JUCE calls this when the user tries to use a component blocked by the modal state; it counts
    // as a click outside the card.
    close();
}
