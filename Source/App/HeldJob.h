#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** One background job on a named thread of its own. While it runs it holds itself; when its body
    returns it hands that hold to the message thread together with its completion, so the thread
    object always outlives its own run and is never deleted by itself. Nothing waits for it. */
class HeldJob final : public juce::Thread
{
public:
    HeldJob (const juce::String& threadName, std::function<void()> body, std::function<void()> completion);
    ~HeldJob() override;

    /** Starts the thread, holding `self` until the completion has been posted; false when the
        thread could not start. */
    bool startHeld (std::shared_ptr<HeldJob> self);

    void run() override;

private:
    std::function<void()> body, completion;
    std::shared_ptr<HeldJob> held;

    JUCE_DECLARE_NON_COPYABLE (HeldJob)
};
