#pragma once

// A stand-in for the render child that preview tests start in its place.
#include "Audio/SampleFixtures.h"
#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

namespace tonvik::test
{
/** A render program that notes each run's plugin and notes, waits while "hold" exists, fails
    while "fail" exists and otherwise gives "sound.wav" as the render. A run that starts while
    another one still goes is noted in "overlaps". */
struct FakeRenderer
{
    FakeRenderer()
    {
        const auto wave = sineWav (44100, 440, 20, 1);
        folder.getChildFile ("sound.wav").replaceWithData (wave.getData(), wave.getSize());
        program.replaceWithText ("#!/bin/sh\nd=$(dirname \"$0\")\nmkdir \"$d/lock\" 2>/dev/null || echo x >> \"$d/overlaps\"\n"
                                 "echo \"$2\" >> \"$d/runs\"\ncp \"$4\" \"$d/last.notes\"\n"
                                 "while [ -e \"$d/hold\" ]; do sleep 0.02; done\nrmdir \"$d/lock\"\n[ -e \"$d/fail\" ] && exit 1\n"
                                 "cp \"$d/sound.wav\" \"$5\"\n",
                                 false, false, "\n");
        program.setExecutePermission (true);
        plugin.getChildFile ("Contents").createDirectory();
    }

    int runs() const { return plugins().size(); }
    juce::StringArray plugins() const
    {
        juce::StringArray lines;
        lines.addLines (folder.getChildFile ("runs").loadFileAsString().trim());
        lines.removeEmptyStrings();
        return lines;
    }
    bool overlapped() const { return folder.getChildFile ("overlaps").exists(); }
    void hold (bool on) const { on ? (void) folder.getChildFile ("hold").create() : (void) folder.getChildFile ("hold").deleteFile(); }
    void fail (bool on) const { on ? (void) folder.getChildFile ("fail").create() : (void) folder.getChildFile ("fail").deleteFile(); }

    juce::File folder { freshFolder ("renderer").string() };
    juce::File program = folder.getChildFile ("render.sh");
    juce::File plugin = juce::File (freshFolder ("plugins").string()).getChildFile ("Synth.vst3");
};
} // namespace tonvik::test
