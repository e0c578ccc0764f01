#pragma once

#include <juce_core/juce_core.h>

/** One windowed program per data folder.

    The framework's own rule on this system takes a single lock for the whole machine, so a
    second user could not start the program while another has it open. This lock lives in the
    data folder instead ("instance.lock") and is held until the process ends; the system drops
    it with the process, also after a crash.
*/
class InstanceLock
{
public:
    /** Takes the lock, creating the data folder when needed. */
    explicit InstanceLock (const juce::File& dataFolder);
    ~InstanceLock();

    /** True when another running process holds the lock for this data folder. A folder in
        which no lock can be made does not count: the program starts and reports the folder. */
    bool heldElsewhere() const noexcept { return elsewhere; }

private:
    int descriptor = -1;
    bool elsewhere = false;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};
