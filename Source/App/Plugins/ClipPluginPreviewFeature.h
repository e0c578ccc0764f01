#pragma once

#include "Plugins/Catalogue/InstalledPlugins.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ClipPlayer;
class LibraryView;
class MainContentClipPluginPreview;
class ProjectViewModel;
class SamplePlayer;
class TonvikLibrary;

/** The play-with-plugin button of the project page's MIDI clips: the clip's notes played through
    its track's instrument plugin, looked up on the plugin sheet's pool. Message thread only. */
class ClipPluginPreviewFeature
{
public:
    struct Hooks
    {
        std::function<void()> stopScene;
        /** The library id of the open project; none while no listed project is open. */
        std::function<std::optional<std::int64_t>()> openProjectId;
        /** The open project's one tempo as stored, empty when it varies (the page shows it in
            the user's number form, which is not for reading). */
        std::function<juce::String()> openTempoText;
    };

    /** sheetPool and scan belong to the plugins feature, which outlives this one. */
    ClipPluginPreviewFeature (TonvikLibrary& library, LibraryView& libraryView, ProjectViewModel& pageModel,
                              SamplePlayer& samplePlayer, ClipPlayer& clipPlayer, juce::ThreadPool& sheetPool,
                              const std::optional<tonvik::InstalledPluginScan>& scan, Hooks hooks);
    ~ClipPluginPreviewFeature();

    /** Makes the preview over the clips view and the sample player (an older one goes) and
        connects the clips view's play-with-plugin button and tick. */
    void wireClipPluginPreview();
    /** The play-with-plugin button of a clip: starts its preview, or stops it while it is busy. */
    void toggleClipPluginPreview (std::int64_t clipId);
    /** Before any other playback starts, and when the page or its project changes. */
    void stopClipPluginPreview();
    void tickClipPluginPreview();

    MainContentClipPluginPreview* clipPluginPreviewForTest() const noexcept { return clipPluginPreview.get(); }

private:
    TonvikLibrary& library;
    LibraryView& libraryView;
    ProjectViewModel& pageModel;
    SamplePlayer& samplePlayer;
    ClipPlayer& clipPlayer;
    juce::ThreadPool& pluginSheetPool;
    const std::optional<tonvik::InstalledPluginScan>& pluginScan;
    Hooks hooks;
    std::unique_ptr<MainContentClipPluginPreview> clipPluginPreview;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ClipPluginPreviewFeature)
    JUCE_DECLARE_NON_COPYABLE (ClipPluginPreviewFeature)
};
