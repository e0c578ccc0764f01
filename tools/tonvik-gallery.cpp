// Shows every shared control in each of its states in one window, for looking at the look
// and for the screenshot comparison of the UI tests. Not part of the product.
//   tonvik-gallery [--page tables | --page import --scene S] [--ready-file PATH] [--seconds N]
// writes PATH once the window has been painted and settled, and quits after N seconds.
// The "tables" page shows the table, settings and overlay widgets (tonvik-gallery-tables.h),
// the "import" page one scene of the add-projects dialog (tonvik-gallery-import.h).

#include "UI/Theme/EmbeddedImages.h"
#include "UI/Theme/IconPaths.h"
#include "UI/Theme/LineIcon.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/QuietXErrors.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/TonvikWordmark.h"
#include "UI/Theme/TopBarIcons.h"
#include "UI/Widgets/CloseButton.h"
#include "UI/Widgets/GearButton.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "UI/Widgets/ReadingProgressChip.h"
#include "UI/Widgets/RevealButton.h"
#include "UI/Widgets/SearchField.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikDialog.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "UI/Widgets/TonvikTextField.h"
#include "UI/Widgets/TonvikToggle.h"
#include "UI/Widgets/Overlays/TourOverlay.h"
#include "UI/Widgets/VerticalResizer.h"
#include "UI/X11AtomGuard.h"
#include "tonvik-gallery-import.h"
#include "tonvik-gallery-parts.h"
#include "tonvik-gallery-tables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
// Shows one page of sample controls in a desktop window, reports when it has settled and quits
// after a set time. main() checks the arguments, starts JUCE, installs the look-and-feel, picks
// the page and then runs the message loop itself in three timed stretches. Gallery, the default
// page, builds its children at fixed positions in its constructor, using Posed for hovered and
// pressed buttons, while IconStrip and BadgeStrip paint the pictures that are no controls. The
// look-and-feel must be installed before a page is built and must outlast it.
constexpr int galleryWidth = 1270, galleryHeight = 790;

// Paints a framework button as if the mouse were over it or pressing it.
template <typename ButtonType>
struct Posed : ButtonType
{
    // The two pose flags come first; everything after them goes unchanged to the button's own
    // constructor.
    template <typename... Args>
    explicit Posed (bool hover, bool down, Args&&... args) : ButtonType (std::forward<Args> (args)...), hovered (hover), pressed (down) {}
    // Drops the real hover and press flags and hands on the stored ones, so the pose holds
    // wherever the pointer is. Only what the button draws from these two arguments is posed; its
    // actual state as a button stays at rest.
    void paintButton (juce::Graphics& g, bool, bool) override { ButtonType::paintButton (g, hovered, pressed); }
    bool hovered, pressed;
};

// The static pictures: icon paths, line icons, the wordmark and the embedded images.
struct IconStrip : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        const juce::Path paths[] = { TonvikLookAndFeel::filterIcon(), TonvikLookAndFeel::dnaIcon(),
                                     TonvikLookAndFeel::exportIcon(), TonvikLookAndFeel::exportUpIcon(),
                                     folderIconPath (false), folderIconPath (true), pluginGlyph() };
        float x = 4.0f;
        // Taken by value because applyTransform changes the path and the array is const.
        for (auto path : paths)
        {
            // Scaling comes first and the move second, so x and 6 are in strip pixels and are not
            // multiplied by 1.5.
            path.applyTransform (juce::AffineTransform::scale (1.5f).translated (x, 6.0f));
            g.setColour (Palette::textSecondary);
            g.strokePath (path, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            x += 32.0f;
        }
        auto sparkle = TonvikLookAndFeel::sparkleIcon();
        sparkle.applyTransform (juce::AffineTransform::scale (1.5f).translated (x, 18.0f));
        g.setColour (Palette::accent);
        g.fillPath (sparkle);
        x += 32.0f;
        drawLineIcon (g, TopBarIcons::textsize, { x, 4.0f, 24.0f, 24.0f }, Palette::text);
        drawLineIcon (g, TopBarIcons::textsize, { x + 30.0f, 4.0f, 24.0f, 24.0f }, Palette::accent.withAlpha (0.5f));
        x += 70.0f;
        TonvikWordmark::draw (g, (int) x, 17, 22.0f);
        x += 100.0f;
        g.drawImageWithin (gearImage(), (int) x, 2, 28, 28, juce::RectanglePlacement::centred);
        // The next call fills the image's alpha channel with the current colour instead of drawing
        // its own colours, so the colour has to be set before it.
        g.setColour (Palette::accent);
        g.drawImageWithin (gearImage(), (int) x + 34, 2, 28, 28, juce::RectanglePlacement::centred, true);
        // drawImageAt does not scale, so the icon is brought to 32 x 32 first.
        g.drawImageAt (appIconImage().rescaled (32, 32), (int) x + 70, 0);
    }
};

struct BadgeStrip : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        const char* keys[] = { "acid", "sonar", "mixcraft", "tracktion", "audition", "renoise", "maschine", "ableton",
                               "bitwig", "cubase", "nuendo", "flstudio", "reaper", "logic", "garageband", "dawproject",
                               "protools", "studioone", "reason", "mpc", "digitalperformer", "morningdaw", "kcs",
                               "tracker", "c64", "luna", "unknown" };
        // Each badge takes a slot of 32 pixels. The 27 keys end at 858, and the strip is 900 wide,
        // so one more key fits (864 to 890) before the bounds in buildOverlays() must grow.
        float x = 0.0f;
        for (const auto* key : keys)
        {
            TonvikLookAndFeel::drawDawBadge (g, { x, 2.0f, 26.0f, 18.0f }, key, 10.0f);
            x += 32.0f;
        }
    }
};

class Gallery : public galleryParts::OwningPage
{
public:
    Gallery()
    {
        // Promises that paint() covers the whole area, which its fillAll does.
        setOpaque (true);
        buildButtons();
        buildSmallControls();
        buildChips();
        buildFields();
        buildTabs();
        buildOverlays();
        // Both strips are members rather than parts made by make(), so they are added here;
        // buildOverlays() has already given them their bounds.
        addAndMakeVisible (icons);
        addAndMakeVisible (badges);
        setSize (galleryWidth, galleryHeight);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::background);
        g.setColour (Palette::textFaint);
        g.setFont (TonvikLookAndFeel::font (11.0f, true));
        for (const auto& [text, y] : captions)
            g.drawText (text, 12, y, 400, 14, juce::Justification::centredLeft, false);
    }

private:
    void caption (const juce::String& text, int y) { captions.emplace_back (text, y); }

    void buildButtons()
    {
        using Tier = TonvikButton::Tier;
        caption ("BUTTONS: rest, hover, pressed, disabled", 8);
        const std::pair<const char*, Tier> tiers[] = { { "Primary", Tier::Primary }, { "Secondary", Tier::Secondary },
                                                       { "Quiet", Tier::Quiet }, { "Danger", Tier::Danger } };
        int y = 26;
        for (const auto& [name, tier] : tiers)
        {
            int x = 12;
            // Columns are states and rows are tiers: 0 rests, 1 is hovered, 2 is pressed and 3 is
            // disabled. Disabling is done for real with setEnabled, as Posed covers only the other
            // looks.
            for (int state = 0; state < 4; ++state)
            {
                auto& b = make<Posed<TonvikButton>> (x, y, 96, 32, state == 1, state == 2, name, tier);
                b.setEnabled (state != 3);
                x += 104;
            }
            y += 38;
        }

        caption ("SELECTED, SUCCESS, FOCUS, NARROW, LONG; CLOSE, REVEAL, RESIZER; GLYPHS, SIDE PANEL", 184);
        int x = 12;
        auto& selected = make<TonvikButton> (x, 202, 92, 32, "Selected", Tier::Secondary);
        selected.setSelected (true);
        // From here each call moves x on inside its argument, so the order of these lines is the
        // order on screen: 112, 212, 312, and then 400, since the narrow button needs a step of
        // only 88.
        auto& success = make<TonvikButton> (x += 100, 202, 92, 32, "Saved", Tier::Primary);
        success.setSuccess (true);
        auto& focused = make<TonvikButton> (x += 100, 202, 92, 32, "Focused", Tier::Secondary);
        // Calls the handler as though Tab had brought the focus here. The real focus can be on one
        // component at a time, while this page shows a focused button and a focused tab bar
        // together.
        focused.focusGained (juce::Component::focusChangedByTabKey);
        auto& narrow = make<TonvikButton> (x += 100, 206, 80, 24, "Narrow", Tier::Secondary);
        narrow.setNarrow (true);
        make<TonvikButton> (x += 88, 202, 100, 32, "A caption far too long", Tier::Secondary);
        // State 2 is hovered and pressed at once, unlike the tier buttons above, where pressed is
        // passed without hover.
        for (int state = 0; state < 3; ++state)
            make<Posed<CloseButton>> (520 + state * 30, 206, 24, 24, state >= 1, state == 2);
        for (int state = 0; state < 3; ++state)
            make<Posed<RevealButton>> (620 + state * 30, 206, 24, 24, state >= 1, state == 2);
        make<VerticalResizer> (720, 198, 8, 40);

        using Glyph = TonvikButton::Glyph;
        const std::pair<const char*, Glyph> glyphs[] = { { "Back", Glyph::Back }, { "More", Glyph::More },
                                                         { "Audio", Glyph::Audio }, { "Size", Glyph::TextSize },
                                                         { "Export", Glyph::Export }, { "Up", Glyph::ExportUp },
                                                         { "Add", Glyph::Add }, { "Describe", Glyph::Sparkle },
                                                         { "Done", Glyph::Check } };
        x = 12;
        for (const auto& [name, glyph] : glyphs)
        {
            // Starts with no width: the glyph is set first, then preferredWidth() is asked, so
            // that the width takes the glyph into account. The next button follows 6 pixels after
            // the real width.
            auto& b = make<TonvikButton> (x, 240, 0, 32, name, glyph == Glyph::Sparkle ? Tier::Primary : Tier::Secondary);
            b.setGlyph (glyph);
            b.setSize (b.preferredWidth(), 32);
            x += b.getWidth() + 6;
        }
        auto& open = make<TonvikButton> (x + 4, 240, 32, 32, juce::String(), Tier::Secondary);
        open.setSidebar (TonvikButton::Sidebar::Open);
        auto& closed = make<TonvikButton> (x + 40, 240, 32, 32, juce::String(), Tier::Quiet);
        closed.setSidebar (TonvikButton::Sidebar::Closed);
    }

    void buildSmallControls()
    {
        caption ("TOGGLE, CHOICE, GEAR, INSTRUMENT", 282);
        int x = 12;
        // The four toggles are off, on, off and on, with the last two disabled.
        for (int i = 0; i < 4; ++i)
        {
            auto& toggle = make<TonvikToggle> (x, 300, 40, 24);
            toggle.setOn (i % 2 == 1, false);
            toggle.setEnabled (i < 2);
            x += 46;
        }
        auto& choice = make<TonvikChoice> (x += 6, 296, 120, 32, "Format");
        choice.setItems ({ "WAV 24-bit", "AIFF" }, 0);
        auto& empty = make<TonvikChoice> (x += 128, 296, 120, 32, "Device");
        empty.setEmptyText ("No device");
        // There is an item but index -1 selects none, which lets the empty text appear.
        empty.setItems ({ "Out 1" }, -1);
        for (int hover = 0; hover < 2; ++hover)
        {
            // The first step of 128 passes the choice box, which is 120 wide; the second of 38
            // passes the first gear, which is 32 wide.
            auto& gear = make<Posed<GearButton>> (x += (hover == 0 ? 128 : 38), 296, 32, 32, hover == 1, false);
            gear.setImage (gearImage());
        }
        make<InstrumentPicker> (x += 40, 296, InstrumentPicker::fixedWidth(), 32);
        auto& violin = make<InstrumentPicker> (x += 158, 296, InstrumentPicker::fixedWidth(), 32);
        // Program 40, counted from zero, is the violin in General MIDI.
        violin.apply (InstrumentPicker::Kind::Program, 40);
    }

    void buildChips()
    {
        using Chip = ReadingProgressChip;
        caption ("READING CHIP", 340);
        // done and total are passed on with the note even when no read is running: the paused chip
        // carries 4 of 9 that way. The third entry is a read with 0 of 0, where no share can be
        // worked out.
        struct Setup { int width; Chip::ReadingKind kind; bool reading; int done, total; Chip::UpdateNote note; Chip::Form form; };
        const Setup setups[] = {
            { 110, Chip::ReadingKind::Folders, true, 3, 10, Chip::UpdateNote::None, Chip::Form::Full },
            { 150, Chip::ReadingKind::LibraryUpdate, true, 7, 10, Chip::UpdateNote::None, Chip::Form::Full },
            { 100, Chip::ReadingKind::Folders, true, 0, 0, Chip::UpdateNote::None, Chip::Form::Full },
            { 80, Chip::ReadingKind::LibraryUpdate, true, 7, 10, Chip::UpdateNote::None, Chip::Form::NumbersOnly },
            { 36, Chip::ReadingKind::Folders, true, 5, 10, Chip::UpdateNote::None, Chip::Form::RingOnly },
            { 170, Chip::ReadingKind::Folders, false, 4, 9, Chip::UpdateNote::Paused, Chip::Form::Full },
            { 120, Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Finished, Chip::Form::Full },
            { 110, Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Failed, Chip::Form::Full },
            { 30, Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Failed, Chip::Form::Full },
            { 30, Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Paused, Chip::Form::Full },
        };
        int x = 12, y = 358, index = 0;
        for (const auto& s : setups)
        {
            // Tested before the chip is made, so the seventh entry is the first of the second row:
            // six chips at y = 358 and the rest at 392.
            if (index++ == 6)
            {
                x = 12;
                y += 34;
            }
            auto& chip = make<Chip> (x, y, s.width, 28);
            chip.setReadingKind (s.kind);
            chip.setForm (s.form);
            chip.setUpdateNote (s.note, s.done, s.total);
            // A chip that is not reading never gets a progress call, so it shows only what its
            // note brings.
            if (s.reading)
                chip.setReadingProgress (s.done, s.total);
            x += s.width + 8;
        }
    }

    void buildFields()
    {
        caption ("SEARCH AND TEXT FIELDS", 432);
        make<SearchField> (12, 450, 200, 32, "Search projects");
        auto& typed = make<SearchField> (220, 450, 200, 32, "Search");
        typed.setTextSilently ("bass loop");
        typed.setHelpText ("Words, \"phrases\", -not");
        auto& tagged = make<SearchField> (428, 450, 250, 32, "Search");
        tagged.setTag ("Similar to: Verse 2");
        // The height comes from the class, so a taller field grows down towards the next caption,
        // which starts 44 pixels below the field's top.
        auto& field = make<TonvikTextField> (686, 450, 120, TonvikTextField::height());
        field.setText ("Text field", false);
        auto& disabled = make<TonvikTextField> (814, 450, 120, TonvikTextField::height());
        disabled.setText ("Disabled", false);
        disabled.setEnabled (false);
    }

    void buildTabs()
    {
        caption ("TAB BARS: folder, partly named; underline, resting filled with focus", 494);
        const juce::StringArray names { "Library", "Plugins", "Filter studio", "Music DNA" };
        const std::vector<juce::Path> icons { folderIconPath (false), pluginGlyph(), TonvikLookAndFeel::filterIcon(),
                                              TonvikLookAndFeel::dnaIcon() };
        // names, icons and stroked go together by position, so a new tab needs an entry in all
        // three.
        const std::vector<bool> stroked { true, true, true, true };

        auto& full = make<TonvikTabBar> (12, 512, 470, 34, names, "Main", TonvikTabBar::Style::Folder);
        full.setTabIcons (icons, stroked);
        auto& partly = make<TonvikTabBar> (490, 512, 300, 34, names, "Main", TonvikTabBar::Style::Folder);
        partly.setTabIcons (icons, stroked);
        // Only two of the four tabs are to keep their names, and the tab selected next lies
        // outside those two, which shows the selection on a tab beyond the named ones.
        partly.setNamedTabCount (2);
        partly.setSelectedTab (3);
        auto& filled = make<TonvikTabBar> (440, 552, 430, 34, names, "Page", TonvikTabBar::Style::Folder);
        filled.setRestingTabsFilled (true);
        filled.setSelectedTab (1);
        filled.focusGained (juce::Component::focusChangedByTabKey);
        auto& underline = make<TonvikTabBar> (12, 556, 420, 30, names, "Sheet", TonvikTabBar::Style::Underline);
        underline.setSelectedTab (2);
    }

    void buildOverlays()
    {
        caption ("ICONS, WORDMARK, PICTURES, DAW BADGES", 598);
        icons.setBounds (12, 614, 720, 34);
        badges.setBounds (12, 656, 900, 24);

        // Each overlay covers its own small host here instead of a whole window.
        auto& dialogHost = make<juce::Component> (950, 8, 310, 210);
        TonvikDialog::Options options;
        options.title = "Reset everything?";
        options.message = "All settings go back to their defaults.";
        options.acceptText = "Reset";
        options.cancelText = "Cancel";
        options.isWarning = true;
        options.width = 290;
        // The page holds the dialog, and the host only displays it as a child. Its bounds are the
        // host's local ones, starting at 0, 0, because they are relative to the host and not to
        // the page.
        dialog = std::make_unique<TonvikDialog> (options);
        dialogHost.addAndMakeVisible (*dialog);
        dialog->setBounds (dialogHost.getLocalBounds());

        auto& statusHost = make<juce::Component> (950, 222, 310, 170);
        TonvikDialog::Options saved;
        saved.title = "Saved";
        saved.message = "3 files were saved.";
        saved.acceptText = "OK";
        saved.status = 1;
        saved.width = 290;
        statusDialog = std::make_unique<TonvikDialog> (saved);
        statusHost.addAndMakeVisible (*statusDialog);
        statusDialog->setBounds (statusHost.getLocalBounds());

        auto& tourHost = make<juce::Component> (950, 398, 310, 384);
        tour.setBounds (tourHost.getLocalBounds());
        tourHost.addAndMakeVisible (tour);
        // Four steps exist so that the tour has a length, but only step 1 is filled in, as goTo(1)
        // below moves to it.
        std::vector<TourOverlay::Step> steps (4);
        steps[1].title = "Find your projects";
        steps[1].body = "Search by name or plugin.";
        // Returns a fixed rectangle in place of the bounds of a real control; it lies well inside
        // the 310 x 384 host.
        steps[1].target = [] { return juce::Rectangle<int> (20, 14, 120, 24); };
        // The steps have to be handed over before goTo() can move among them.
        tour.start (steps);
        tour.goTo (1);
    }

    std::vector<std::pair<juce::String, int>> captions;
    // Members are destroyed before the base class, so the dialogs and the tour leave their hosts
    // while owned_ still keeps those hosts alive.
    std::unique_ptr<TonvikDialog> dialog, statusDialog;
    TourOverlay tour;
    IconStrip icons;
    BadgeStrip badges;
};

// Gives an empty string when the name is absent or is the last argument, since StringArray returns
// one for an index past its end. If an option is repeated, the first one counts: "--seconds 3
// --seconds 9" gives 3.
juce::String argumentAfter (const juce::StringArray& args, const juce::String& name)
{
    const int index = args.indexOf (name);
    return index >= 0 ? args[index + 1] : juce::String();
}

// Lets a calling script tell wrong arguments from a completed run, which returns 0.
constexpr int exitUsage = 2;

/** Every argument is an option the gallery knows followed by its value ("--help" is none). */
bool argumentsKnown (const juce::StringArray& args)
{
    static const juce::StringArray options { "--page", "--scene", "--ready-file", "--seconds" };
    // Names stand at even places and values at odd ones. "--page tables --seconds" fails at i = 2
    // because there is no place 3, while an empty list passes and leads to the default page.
    for (int i = 0; i < args.size(); i += 2)
        if (! options.contains (args[i]) || i + 1 >= args.size())
            return false;
    const auto page = argumentAfter (args, "--page");
    // An empty page name means the default gallery, so a missing --page is accepted.
    return page.isEmpty() || page == "tables" || page == "import";
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    // Done before anything touches the display, so the usage text also appears where no screen is
    // available.
    if (! argumentsKnown (args))
    {
        std::cerr << "usage: tonvik-gallery [--page tables | --page import --scene SCENE] [--ready-file PATH] [--seconds N]\n"
                     "  shows the shared controls in a window until N seconds (default 1) have passed, and writes\n"
                     "  PATH once the window has been painted and settled\n";
        return exitUsage;
    }
    // Comes ahead of the JUCE initialiser, so its work is finished before JUCE's windowing starts.
    ensureWindowManagerAtoms();
    const auto readyFile = argumentAfter (args, "--ready-file");
    // A missing or non-numeric value reads as 0 and becomes 1, as does a negative one; "10" stays
    // 10.
    const int seconds = juce::jmax (1, argumentAfter (args, "--seconds").getIntValue());

    // Must be alive for as long as components, timers or the message loop are used. Declared
    // before the look-and-feel, it is also destroyed after it.
    juce::ScopedJuceInitialiser_GUI juce;
    ignoreXErrorsLikeTheApplication();
    TonvikLookAndFeel lookAndFeel;
    // Only a pointer is registered and the object stays on this stack, which is why it is taken
    // back before main() returns. Setting it before the page exists lets widgets already measure
    // and draw with it while they are being built.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        // Lives in an inner block so that the page and its widgets are gone before the default
        // look-and-feel is reset.
        std::unique_ptr<juce::Component> page;
        if (argumentAfter (args, "--page") == "tables")
            page = std::make_unique<tablesPage::Page>();
        else if (argumentAfter (args, "--page") == "import")
            page = std::make_unique<importPage::Page> (argumentAfter (args, "--scene"));
        else
            page = std::make_unique<Gallery>();
        auto& gallery = *page;
        gallery.setTopLeftPosition (0, 0);
        // With no style flags the window has no title bar or border, so the page's own corner lies
        // at the screen position set above.
        gallery.addToDesktop (0);
        gallery.setVisible (true);
        // Nothing may hover: the pointer goes to the far corner of the screen.
        juce::Desktop::setMousePosition ({ 1279, 799 });

        auto* mm = juce::MessageManager::getInstance();
        // Delivers paints and timers for 600 ms, long enough for the import page's 100 ms timer,
        // which moves that page to its later state. The repaint and the 300 ms after it then draw
        // the settled state once more.
        mm->runDispatchLoopUntil (600);
        gallery.repaint();
        mm->runDispatchLoopUntil (300);
        // Written only after both stretches, so whoever waits for the file finds a painted window.
        // juce::File expects an absolute path. The file is not removed on exit, so a caller has to
        // begin without an old one.
        if (readyFile.isNotEmpty())
            juce::File (readyFile).replaceWithText ("ready");
        // The seconds count from here, after the 900 ms of settling, so a run with the default of
        // 1 lasts about 1.9 seconds.
        mm->runDispatchLoopUntil (seconds * 1000);
        gallery.removeFromDesktop();
    }
    // lookAndFeel is destroyed on return, and the default must not point to it by then.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return 0;
}
