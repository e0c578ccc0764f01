/*
 * Paints the project heads between the track rows and turns mouse positions into actions on the
 * owning list. The list's layout fills the heads vector with rectangles and ids only; project
 * data, open state and search text are looked up in the list at each use. Hit testing runs through
 * projectAt and linkArea, which must use the same column widths as paintHead, or the pointer and
 * the click would disagree with what is drawn. A click ends in the list's onOpenProject or
 * toggleProject, and either may rebuild the heads.
 */
#include "UI/Plugins/PluginSoundHeads.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginSoundList.h"
#include "UI/ExportSounds/MatchHighlight.h"

PluginSoundHeads::PluginSoundHeads (PluginSoundList& owner) : list (owner) {}

int PluginSoundHeads::nameWidth (const ExportSoundProject& project)
{
    return TextMeasure::width (project.name, TonvikLookAndFeel::font (13.0f, true)) + 2;
}

int PluginSoundHeads::shownNameWidth (const ExportSoundProject& project, int width)
{
    // The sums repeat paintHead's columns: 24 arrow + 22 badge + 8 gap + 10 margin = 64, plus 8
    // before the DAW name = 72. At width 400 with a 60 px DAW text the name may take 400 - (60 +
    // 72) = 268. Change both places together.
    const int daw = TextMeasure::width (project.dawText, TonvikLookAndFeel::font (11.0f, false)) + 2;
    const int room = width - (juce::jmin (daw, (width - 64) / 2) + 72);
    const int shown = juce::jmin (nameWidth (project), room);
    return shown < 1 ? 0 : shown;
}

juce::Rectangle<int> PluginSoundHeads::linkArea (const Head& head) const
{
    const auto* project = list.projectFor (head.projectId);
    if (project == nullptr || ! project->hasTracks)
        return head.bounds();
    // The link starts after the 24 px arrow column and ends with the name, which starts at 54 (24
    // + 22 + 8). A 100 px name gives a width of 130.
    return { head.x + 24, head.y, juce::jmax (0, head.nameWidth + 54 - 24), head.height };
}

std::int64_t PluginSoundHeads::projectAt (juce::Point<int> point) const
{
    // An unknown project must be ruled out here, because linkArea returns the whole head for it.
    // The result 0 stands for no project.
    for (const auto& head : heads)
        if (head.bounds().contains (point) && list.projectFor (head.projectId) != nullptr && linkArea (head).contains (point))
            return head.projectId;
    return 0;
}

void PluginSoundHeads::activateHead (const Head& head, juce::Point<int> point)
{
    const auto* project = list.projectFor (head.projectId);
    if (project == nullptr)
        return;
    // Without an onOpenProject handler a click on the link falls through and toggles the project
    // like the rest of the head.
    if (linkArea (head).contains (point) && list.onOpenProject)
    {
        list.onOpenProject (head.projectId);
        return;
    }
    if (project->hasTracks)
        list.toggleProject (head.projectId);
}

void PluginSoundHeads::hover (std::int64_t project)
{
    // The hovered id lives in the list, where setProjects and setMessage reset it to 0.
    list.hoveredProject = project;
    updateMouseCursor();
    setTooltip (project != 0 ? TRANS ("Open this project in the Project library") : juce::String());
    repaint();
}

void PluginSoundHeads::mouseMove (const juce::MouseEvent& e)
{
    hover (projectAt (e.getPosition()));
}

void PluginSoundHeads::mouseExit (const juce::MouseEvent&)
{
    hover (0);
}

void PluginSoundHeads::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    const auto at = e.getPosition();
    for (const auto& head : heads)
        if (head.bounds().contains (at))
        {
            // The head may be rebuilt by what the click does.
            const auto clicked = head;
            activateHead (clicked, at);
            // Leave the loop at once: toggling clears and refills the vector being walked.
            return;
        }
}

juce::MouseCursor PluginSoundHeads::getMouseCursor()
{
    return projectAt (getMouseXYRelative()) != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void PluginSoundHeads::paint (juce::Graphics& g)
{
    for (const auto& head : heads)
    {
        if (! g.clipRegionIntersects (head.bounds()))
            continue;
        if (const auto* project = list.projectFor (head.projectId))
            paintHead (g, head, *project);
    }
}

void PluginSoundHeads::paintHead (juce::Graphics& g, const Head& head, const ExportSoundProject& project) const
{
    const int x = head.x, y = head.y, w = head.width, h = head.height;
    const bool hovered = list.hoveredProject == project.id;
    g.setColour (hovered ? Palette::accentTint : Palette::raised);
    g.fillRect (head.bounds());
    g.setColour (Palette::outline);
    g.fillRect (x, y + h - 1, w, 1);

    // Each column is cut to the width still left, so a very narrow head gives zero widths, not
    // negative ones.
    const int arrowColumn = juce::jmin (w, 24);
    if (project.hasTracks)
    {
        const float cx = (float) x + (float) (arrowColumn - 8) / 2.0f, cy = (float) y + (float) (h - 8) / 2.0f;
        juce::Path arrow;
        if (list.shownOpen (project.id))
            arrow.addTriangle (cx, cy + 1.5f, cx + 8.0f, cy + 1.5f, cx + 4.0f, cy + 7.5f);
        else
            arrow.addTriangle (cx + 1.5f, cy, cx + 1.5f, cy + 8.0f, cx + 7.5f, cy + 4.0f);
        g.setColour (Palette::textMuted);
        g.fillPath (arrow);
    }

    int rest = w - arrowColumn;
    const int badgeColumn = juce::jmin (rest, 22);
    const juce::Rectangle<int> badgeCell (x + arrowColumn, y, badgeColumn, h);
    TonvikLookAndFeel::drawDawBadge (g, juce::Rectangle<float> (22.0f, 14.0f).withCentre (badgeCell.toFloat().getCentre()),
                                     project.format, 9.0f);
    rest -= badgeColumn;

    const int gap = juce::jmin (rest, 8);
    rest -= gap;
    const int margin = juce::jmin (rest, 10);
    rest -= margin;
    const int nameLeft = badgeCell.getRight() + gap;

    const auto dawFont = TonvikLookAndFeel::font (11.0f, false);
    // The DAW name gets at most half of what is left, so a long one cannot push out the project
    // name.
    const int dawWidth = juce::jmin (juce::jmin (TextMeasure::width (project.dawText, dawFont) + 2, rest / 2), rest);
    const int dawRight = x + w - margin;
    g.setColour (Palette::textMuted);
    g.setFont (dawFont);
    g.drawText (project.dawText, dawRight - dawWidth, y, dawWidth, h, juce::Justification::centredRight, true);
    rest -= dawWidth;

    const int nameGap = juce::jmin (rest, 8);
    drawPluginSoundMatch (g, project.name, list.searchText(), { nameLeft, y, juce::jmax (0, rest - nameGap), h },
                          TonvikLookAndFeel::font (13.0f, true), Palette::text);
}
