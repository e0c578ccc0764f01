#pragma once

#include <juce_core/juce_core.h>

/** What a file dragged out of the program offers the drop target.

    On X11 the framework hands a plain path over as "file://" and the path's bytes, so a file
    manager reads a name with a blank, "#", "%" or a non-ASCII letter as another file or none.
    It passes a text that already looks like an address on unchanged, so the drag source gives
    it escaped addresses instead. Pure. */
namespace ExternalFileDrag
{
/** The "file://" address of an absolute path: every byte of its UTF-8 form other than the
    letters, digits, "-", ".", "_", "~" and "/" written as "%" and two upper-case hex digits. */
juce::String fileUri (const juce::String& absolutePath);

/** The entries to give juce::DragAndDropContainer's external file drag for these paths: their
    addresses on X11, the paths themselves elsewhere. */
juce::StringArray dragEntries (const juce::StringArray& absolutePaths);
} // namespace ExternalFileDrag
