#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The one-time notice that what plays is only a preview, shared by the arrangement, the
// scenes and the table's previews: once accepted it is not asked again.

bool PlaybackFeature::previewNoticeSeen()
{
    return previewNoticeAccepted || settings.readText ("arrangementNoticeSeen") == "1";
}

void PlaybackFeature::afterPreviewNotice (std::function<void()> start)
{
    if (previewNoticeSeen())
    {
        start();
        return;
    }
    // Presses while the card (or any other modal card) shows do nothing.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    PreviewNoticeOverlay::show (&dialogParent, [self = juce::WeakReference<PlaybackFeature> (this), start = std::move (start)]
    {
        if (self == nullptr)
            return;
        self->previewNoticeAccepted = true;
        self->settings.writeText ("arrangementNoticeSeen", "1");
        start();
    });
}
