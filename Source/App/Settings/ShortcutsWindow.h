#pragma once

#include "UI/Widgets/Settings/SettingsSidebar.h"
#include "UI/Widgets/Settings/ShortcutList.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTextField.h"

#include <functional>
#include <memory>
#include <vector>

/** The keyboard-shortcut editor: every command by section with up to two keys, searchable,
    with refusals of keys the system keeps, a notice when another command holds a key, and
    resets. Each change goes straight into the mapping set and is reported at once. */
class ShortcutsWindow : public juce::DocumentWindow
{
public:
    class Body : public juce::Component
    {
    public:
        Body (juce::KeyPressMappingSet& mappings, std::function<void()> onChanged);
        ~Body() override;

        void rebuild();
        void record (int row, int slot, const juce::KeyPress& key);
        void assign (int commandId, int slot, const juce::KeyPress& key);
        std::vector<int> rowIdsOfSection() const;

        /** Keys the system or the window itself keeps; recording them is refused. */
        static bool refused (const juce::KeyPress& key);
        /** How a key is shown: the framework's description, Escape as "Esc" and the space bar
            named after its modifiers. */
        static juce::String keyText (const juce::KeyPress& key);

        std::function<void()> onDone;

        juce::KeyPressMappingSet& mappings;
        std::function<void()> onChanged;
        int noticeCommand = 0, noticeSlot = 0;
        juce::KeyPress noticeKey;
        int noticeOwner = 0;
        std::vector<int> rowIds;
        SettingsSidebar sidebar;
        TonvikTextField searchField;
        ShortcutList list;
        TonvikButton resetSectionButton, resetAllButton, doneButton;

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void clearNotice();
        void changed();
        int commandAt (int row) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Body)
    };

    ShortcutsWindow (juce::KeyPressMappingSet& mappings, std::function<void()> onChanged);
    ~ShortcutsWindow() override;

    std::function<void()> onClose;
    Body& body() noexcept { return *content; }

    bool keyPressed (const juce::KeyPress&) override;
    void closeButtonPressed() override;

private:
    std::unique_ptr<Body> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutsWindow)
};
