#include "App/MainContent.h"

#include "UI/Widgets/PreviewNoticeOverlay.h"

// The one-time notice that what plays is only a preview, shared by the arrangement, the
// scenes and the table's previews: once accepted it is not asked again.

bool MainContent::previewNoticeSeen()
{
    return previewNoticeAccepted || settings.readText ("arrangementNoticeSeen") == "1";
}

void MainContent::afterPreviewNotice (std::function<void()> start)
{
    if (previewNoticeSeen())
    {
        start();
        return;
    }
    // Presses while the card (or any other modal card) shows do nothing.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    PreviewNoticeOverlay::show (this, [self = juce::Component::SafePointer<MainContent> (this), start = std::move (start)]
    {
        if (self == nullptr)
            return;
        self->previewNoticeAccepted = true;
        self->settings.writeText ("arrangementNoticeSeen", "1");
        start();
    });
}
