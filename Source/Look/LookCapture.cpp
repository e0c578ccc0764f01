/*
 * Captures the editor window again and again until its picture settles or time runs out, then
 * writes the picture and ends the process. LookCaptureRounds decides from frames, sizes and times
 * alone, while runLookCapture waits, grabs the window and carries out the step it gets back. The
 * change from off screen to on screen happens at most once, and wentOnScreen must follow it to
 * restart the clock.
 */
#include "Look/LookCapture.h"

#include "Look/LookEditor.h"

#include <cstdio>
#include <unistd.h>

namespace tonvik
{
LookCaptureRounds::LookCaptureRounds (LookSize reference, double now) : size (reference), phaseStart (now) {}

bool LookCaptureRounds::stable() const
{
    const auto count = kept.size();
    if (count < 3 || size.width <= 0)
        return false;
    const auto& newest = kept[count - 1];
    const auto& second = kept[count - 2];
    const auto& third = kept[count - 3];
    if (! hasLookColours (newest))
        return false;

    // Off screen all three frames must also fit the reference size. On screen only their colours
    // and a positive reference height count.
    if (! shown && size.height > 0)
    {
        for (const auto* frame : { &newest, &second, &third })
            if (! hasLookColours (*frame) || ! fitsLookSize (*frame, size))
                return false;
    }
    else if (size.height <= 0 || ! hasLookColours (second) || ! hasLookColours (third))
    {
        return false;
    }
    // Comparing with the third frame too catches slow changes: two steps that each alter a
    // different 0.6 % of the samples add up to 1.2 % and are not stable.
    return lookFrameDifference (newest, second) < stableShare && lookFrameDifference (newest, third) < stableShare;
}

LookStep LookCaptureRounds::add (LookFrame frame, double now, bool sizeChanged)
{
    kept.push_back (std::move (frame));
    if (stable())
        return LookStep::finish;

    const auto elapsed = now - phaseStart;
    if (shown)
    {
        if (elapsed > onScreenLimitMs)
            return LookStep::finish;
    }
    else if (elapsed > offScreenCheckMs || sizeChanged)
    {
        // A changed size is judged at once, without waiting for 1500 ms. A usable picture that
        // merely keeps moving stays off screen until 9500 ms and is then taken as it is.
        if (! usable (kept.back(), size, false))
            return sizeChanged ? LookStep::recreateOnScreen : LookStep::moveOnScreen;
        if (elapsed > offScreenLimitMs)
            return LookStep::finish;
    }

    // Trimmed only after the decision, so a fourth frame exists just within this call.
    if (kept.size() > keptFrames)
        kept.erase (kept.begin());
    return LookStep::again;
}

void LookCaptureRounds::wentOnScreen (double now)
{
    // Off-screen frames must not count towards stability on screen: three new captures are needed
    // first.
    kept.clear();
    phaseStart = now;
    shown = true;
}

LookExitCode finishLookPicture (const LookFrame* newest, LookSize reference, bool onScreen, const juce::File& output)
{
    if (newest == nullptr || ! usable (*newest, reference, onScreen))
        return lookNoPicture;
    return writeLookPicture (*newest, output) ? lookWritten : lookFailed;
}

namespace
{
double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void wait (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

[[noreturn]] void finish (LookSubject& subject, const LookCaptureRounds& rounds, const juce::File& output)
{
    if (subject.editor != nullptr)
        hideLookWindow (*subject.editor);
    // _exit neither flushes stdio nor runs static destructors, so buffered output has to go out
    // here.
    std::fflush (stdout);
    const auto code = finishLookPicture (rounds.newest(), rounds.reference(), rounds.onScreen(), output);
    // A CLAP plugin is told that its window and it go away; VST3 plugins end with the process.
    if (subject.clap)
        closeLookSubject (subject);
    _exit (code);
}
} // namespace

void runLookCapture (LookSubject& subject, const juce::File& output)
{
    if (subject.editor == nullptr)
        return;
    const LookSize reference { subject.editor->getWidth(), subject.editor->getHeight() };
    LookCaptureRounds rounds (reference, now());
    for (;;)
    {
        // The wait runs the message loop, which lets the editor paint, animate and resize itself
        // between captures.
        wait (LookCaptureRounds::waitMs);
        auto frame = grabLookWindow (subject.window);
        const bool sizeChanged = subject.editor->getWidth() != reference.width || subject.editor->getHeight() != reference.height;
        switch (rounds.add (std::move (frame), now(), sizeChanged))
        {
            case LookStep::again:
                break;
            case LookStep::finish:
                finish (subject, rounds, output);
            case LookStep::moveOnScreen:
                moveLookWindowOnScreen (*subject.editor);
                rounds.wentOnScreen (now());
                break;
            case LookStep::recreateOnScreen:
                hideLookWindow (*subject.editor);
                // Deleted before the pause, not left to openLookEditor, so that the messages of
                // the old window are handled before a new one is made.
                subject.editor.reset();
                subject.window = 0;
                wait (LookCaptureRounds::recreatePauseMs);
                if (! openLookEditor (subject, true))
                    return;
                rounds.wentOnScreen (now());
                break;
        }
    }
}
} // namespace tonvik
