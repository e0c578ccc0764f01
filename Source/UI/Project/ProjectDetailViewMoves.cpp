/*
 * Sends questions and moves about the selection to the view of the tab that is showing. The
 * selection calls read selectedKind() each time, so nothing here can go stale when the tab
 * changes. A pair from selectedPlayable() holds the clip id first and the sample id second, with 0
 * for none.
 */
#include "UI/Project/ProjectDetailView.h"

std::pair<std::int64_t, std::int64_t> ProjectDetailView::selectedPlayable() const
{
    switch (selectedKind())
    {
        case ProjectTabKind::Arrangement: return { arrangement.selectedClip(), arrangement.selectedSampleId() };
        case ProjectTabKind::Samples: return { 0, samples.selectedSampleId() };
        case ProjectTabKind::Midi: return { clips.selectedClipId(), 0 };
        case ProjectTabKind::Sessions: return { session.selectedClip(), session.selectedSampleId() };
        case ProjectTabKind::Instruments: return { 0, instruments.selectedSampleId() };
        case ProjectTabKind::Plugins:
        case ProjectTabKind::ImportNotes: return { 0, 0 };
    }
    return { 0, 0 };
}

bool ProjectDetailView::selectionCanPlay() const
{
    switch (selectedKind())
    {
        case ProjectTabKind::Sessions: return session.selectedCanPlay();
        case ProjectTabKind::Arrangement: return arrangement.selectedCanPlay();
        // The other tabs can play when either id is non-zero; Plugins and ImportNotes give 0 and
        // 0, so they cannot.
        default:
        {
            const auto [clipId, sampleId] = selectedPlayable();
            return clipId != 0 || sampleId != 0;
        }
    }
}

bool ProjectDetailView::moveSelection (int dx, int dy)
{
    switch (selectedKind())
    {
        case ProjectTabKind::Arrangement: return arrangement.moveSelection (dx, dy);
        case ProjectTabKind::Sessions: return session.moveSelection (dx, dy);
        // Samples and Midi move by dy alone, so a sideways step reaches them as 0.
        case ProjectTabKind::Samples: return samples.moveSelection (dy);
        case ProjectTabKind::Midi: return clips.moveSelection (dy);
        default: return false;
    }
}

// Wraps at both ends: with 5 tabs, -1 from tab 0 gives (-1 % 5 + 5) % 5 = 4.
void ProjectDetailView::stepTab (int delta)
{
    const int n = tabs.tabCount();
    if (n <= 0)
        return;
    // The remainder of a negative step is taken back into range.
    tabs.setSelectedTab (((tabs.selectedTab() + delta) % n + n) % n);
}

bool ProjectDetailView::showsArrangement() const
{
    return selectedKind() == ProjectTabKind::Arrangement;
}

// Only the sign counts: 5 zooms one step, just as 1 does.
void ProjectDetailView::zoomArrangement (int direction)
{
    if (direction > 0)
        arrangement.zoomInStep();
    else if (direction < 0)
        arrangement.zoomOutStep();
    else
        arrangement.zoomToFit();
}
