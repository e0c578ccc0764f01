/*
 * Opens and closes the subject's editor and keeps its window handle in step with it. For CLAP the
 * order is editor, desktop window, then the plugin's embedded gui, since embedding needs a native
 * window to go into.
 */
#include "Look/LookEditor.h"

#include "Look/ClapLookEditor.h"

namespace tonvik
{
bool openLookEditor (LookSubject& subject, bool onScreen)
{
    // The old editor goes before any check, so each early return leaves the subject without one.
    subject.editor.reset();
    subject.window = 0;
    if (subject.plugin == nullptr)
        return false;

    ClapLookEditor* clapEditor = nullptr;
    if (subject.clap)
    {
        auto* instance = dynamic_cast<ClapInstance*> (subject.plugin.get());
        if (instance == nullptr)
            return false;
        subject.editor = std::make_unique<ClapLookEditor> (*instance);
        clapEditor = static_cast<ClapLookEditor*> (subject.editor.get());
    }
    else
    {
        // The caller owns the returned editor, hence the unique_ptr. It may be null.
        subject.editor.reset (subject.plugin->createEditorIfNeeded());
        if (subject.editor == nullptr)
            return false;
    }

    subject.window = showLookEditor (*subject.editor, onScreen);
    if (clapEditor == nullptr)
        return true;
    if (! clapEditor->attachLookWindow())
    {
        subject.editor.reset();
        subject.window = 0;
        return false;
    }
    // The plugin gave the editor its size only now: centre the grown window again.
    if (onScreen)
        moveLookWindowOnScreen (*subject.editor);
    return true;
}

void closeLookSubject (LookSubject& subject)
{
    // The editor goes first because its destructor may still call into the plugin.
    subject.editor.reset();
    subject.window = 0;
    subject.plugin.reset();
}
} // namespace tonvik
