/*
 * Paints every showing desktop window into a graphics context that keeps texts instead of pixels,
 * and writes them to a file when they have changed. The timer calls collect, which gives each
 * window a TextRecorder of its own. The recorder joins glyphs into lines by their positions and
 * asks GlyphCharacters which character a glyph number stands for. The glyph tables are shared by
 * all recorders and kept between dumps, so a typeface is searched only once. Painting touches live
 * components, so collect belongs on the message thread.
 */
#include "App/VisibleTextDump.h"

#include "UI/Theme/FallbackTypeface.h"

#include <map>
#include <vector>

namespace
{
/** The characters a glyph number stands for, per typeface. The interface's typefaces number
    their glyphs by character; for any other the way back is built from the characters the
    program's texts use. A character drawn without a face that has it, as a box, is written as
    U+FFFD, as is a glyph whose character is not known. */
class GlyphCharacters
{
public:
    juce::juce_wchar characterOf (const juce::Font& font, int glyph)
    {
        auto typeface = font.getTypefacePtr();
        if (typeface == nullptr)
            return '?';
        if (dynamic_cast<FallbackTypeface*> (typeface.get()) != nullptr)
            return FallbackTypeface::drawnWithoutAFace (glyph) ? (juce::juce_wchar) 0xfffd : FallbackTypeface::characterOf (glyph);
        auto& known = tables[typeface.get()];
        // The lookup above creates an empty table for a new typeface; a null pointer in it means
        // it has not been built yet.
        if (known.typeface == nullptr)
            build (known, typeface);
        const auto found = known.characters.find (glyph);
        return found != known.characters.end() ? found->second : (juce::juce_wchar) 0xfffd;
    }

private:
    struct Table
    {
        // Keeps the typeface alive. The map is keyed by its bare address, which another typeface
        // could otherwise take over and then find the wrong characters.
        juce::Typeface::Ptr typeface;
        std::map<int, juce::juce_wchar> characters;
    };

    static void build (Table& table, const juce::Typeface::Ptr& typeface)
    {
        // Set before the search, so a typeface that yields no characters at all is still not
        // searched again.
        table.typeface = typeface;
        // Searched from low to high, which settles who wins a shared glyph: if 0x2d and 0x2010 are
        // drawn with the same one, it reads back as 0x2d.
        const std::pair<juce::juce_wchar, juce::juce_wchar> ranges[] = {
            { 0x21, 0x7e }, { 0xa1, 0x17f }, { 0x2010, 0x2044 }, { 0x2190, 0x21ff }, { 0x2212, 0x2212 }, { 0x25a0, 0x26ff },
        };
        for (const auto& [first, last] : ranges)
            for (auto c = first; c <= last; ++c)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                // A character that needs several glyphs is left out, since no single number leads
                // back to it.
                typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
                // Glyph 0 is the box of a missing character; the first character to claim a glyph keeps it.
                if (glyphs.size() == 1 && glyphs[0] > 0)
                    table.characters.emplace (glyphs[0], c);
            }
    }

    std::map<juce::Typeface*, Table> tables;
};

/** A context that draws nothing and keeps the texts, in lines of glyphs on one baseline. */
class TextRecorder final : public juce::LowLevelGraphicsContext
{
public:
    TextRecorder (juce::Rectangle<int> area, juce::Point<int> screenOrigin, GlyphCharacters& glyphs)
        : screenOrigin (screenOrigin), glyphs (glyphs)
    {
        // The bottom state covers the whole window with no transform. restoreState never removes
        // it, so state() has something to return even after one restore too many.
        states.push_back ({ {}, area.toFloat(), juce::Font() });
    }

    juce::StringArray finish()
    {
        // The last line has no following glyph to end it, so it is closed here.
        flush();
        return lines;
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { addTransform (juce::AffineTransform::translation ((float) o.x, (float) o.y)); }
    // The new transform applies first and the existing one after it: origins (10, 5) and then (3,
    // 0) put local (0, 0) at (13, 5).
    void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        // The clip is kept in device coordinates, so later transforms leave it valid.
        state().clip = state().clip.getIntersection (toDevice (r.toFloat()));
        return ! isClipEmpty();
    }
    // The clip is one rectangle, so lists, paths and images narrow it only to their bounds, and
    // text in a gap between two listed rectangles still counts as inside.
    bool clipToRectangleList (const juce::RectangleList<int>& list) override { return clipToRectangle (list.getBounds()); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        state().clip = state().clip.getIntersection (toDevice (path.getBoundsTransformed (t)));
    }
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
    {
        state().clip = state().clip.getIntersection (toDevice (image.getBounds().toFloat().transformedBy (t)));
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return state().clip.intersects (toDevice (r.toFloat())); }
    juce::Rectangle<int> getClipBounds() const override
    {
        // Callers expect local coordinates: a device clip from x 10 to 30 under a shift of 10 is
        // reported as 0 to 20.
        return states.back().clip.transformedBy (states.back().transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override { return states.back().clip.isEmpty(); }

    void saveState() override { states.push_back (states.back()); }
    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();
    }
    // Opacity plays no part here; the layer only has to keep saves and restores balanced.
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }

    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}

    void setFont (const juce::Font& font) override { state().font = font; }
    const juce::Font& getFont() override { return state().font; }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        const auto& font = state().font;
        const auto device = t.followedBy (state().transform);
        // The glyph's origin on the baseline, which alone decides whether it counts as visible.
        const juce::Point<float> at (device.getTranslationX(), device.getTranslationY());
        // The extra pixel admits glyphs that start right at the edge. It would also give an empty
        // clip some area, hence the separate test.
        if (! state().clip.expanded (1.0f).contains (at) || state().clip.isEmpty())
            return;
        const auto character = glyphs.characterOf (font, glyph);
        // The length of a transformed horizontal unit, so rotation alone leaves it at 1 while a
        // doubling gives 2.
        const auto scale = std::hypot (device.mat00, device.mat10);
        const auto height = font.getHeight() * scale;
        const auto advance = font.getStringWidthFloat (juce::String::charToString (character)) * scale;

        // With a height of 20 and a run ending at x 100, a glyph between 94 and 130 continues the
        // line, and beyond 103 a space goes in first. The space has to be worked out from the gap,
        // because the tables hold no space character.
        const bool sameLine = run.isNotEmpty() && std::abs (at.y - runBaseline) < 1.0f && at.x > runEnd - height * 0.3f
                              && at.x < runEnd + height * 1.5f;
        if (! sameLine)
        {
            flush();
            runStart = at;
            // Taken from the first glyph only, so small steps in height cannot add up along a
            // line.
            runBaseline = at.y;
        }
        else if (at.x > runEnd + height * 0.15f)
        {
            run << ' ';
        }
        run << juce::String::charToString (character);
        runEnd = at.x + advance;
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip;
        juce::Font font;
    };

    State& state() { return states.back(); }
    juce::Rectangle<float> toDevice (juce::Rectangle<float> r) const { return r.transformedBy (states.back().transform); }

    void flush()
    {
        // With the window at x 200 and the run starting at 12.6, the line says 213. The y value is
        // that of the baseline, not the top of the text.
        if (run.isNotEmpty())
            lines.add (juce::String (screenOrigin.x + juce::roundToInt (runStart.x)) + "\t"
                       + juce::String (screenOrigin.y + juce::roundToInt (runStart.y)) + "\t" + run);
        // An empty run also tells drawGlyph that the next glyph starts a new line.
        run.clear();
    }

    std::vector<State> states;
    juce::Point<int> screenOrigin;
    GlyphCharacters& glyphs;
    juce::StringArray lines;
    juce::String run;
    juce::Point<float> runStart;
    float runBaseline = 0, runEnd = 0;
};

constexpr int dumpEveryMs = 300;
} // namespace

std::unique_ptr<VisibleTextDump> VisibleTextDump::fromEnvironment()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("TONVIK_VISIBLE_TEXTS", {});
    // A relative path counts as no request, since juce::File needs an absolute one.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return nullptr;
    return std::make_unique<VisibleTextDump> (juce::File (path));
}

VisibleTextDump::VisibleTextDump (juce::File file) : target (std::move (file))
{
    startTimer (dumpEveryMs);
}

VisibleTextDump::~VisibleTextDump() { stopTimer(); }

juce::String VisibleTextDump::collect()
{
    // Outlives every recorder, which holds only a reference to it.
    static GlyphCharacters glyphs;
    juce::StringArray all;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == nullptr || ! window->isShowing())
            continue;
        TextRecorder recorder (window->getLocalBounds(), window->getScreenPosition(), glyphs);
        {
            juce::Graphics g (recorder);
            // The second argument makes the painting ignore the window's own alpha level.
            window->paintEntireComponent (g, true);
        }
        // A tab or line break in a window name would split the record into wrong fields.
        const auto name = window->getName().replaceCharacters ("\t\n", "  ");
        for (const auto& line : recorder.finish())
            all.add (name + "\t" + line);
    }
    return all.joinIntoString ("\n") + "\n";
}

void VisibleTextDump::timerCallback()
{
    const auto texts = collect();
    // The text ends in a line break even without windows, so it differs from the initially empty
    // lastWritten and the first dump is written.
    if (texts == lastWritten)
        return;
    // Written beside and renamed, so a reader never sees half a dump.
    const auto partial = target.getSiblingFile (target.getFileName() + ".partial");
    // Remembered only when both steps succeed; after a failure the next tick tries again.
    if (partial.replaceWithText (texts) && partial.moveFileTo (target))
        lastWritten = texts;
}
