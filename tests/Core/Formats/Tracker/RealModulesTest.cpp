#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

TEST (RealModules, Smoke)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    for (const auto* name : { "tecnoballz-high-score.mod", "freedroid-starpaws.mod", "njam-dali.xm", "njam-ritam.s3m", "pingus-gd-matth.it",
                              "biniax2-biniax_common02.it", "powermanga-music_menu.zik" })
    {
        const auto bytes = tonvik::test::readBytes (folder / name);
        const auto read = tonvik::readTrackerSong (bytes.data(), bytes.size());
        ASSERT_TRUE (read.song) << name << read.error;
        const auto& song = *read.song;
        std::cout << name << " " << song.type << " / " << song.tracker << " ch " << song.channelCount << " pats " << song.patterns.size()
                  << " rows " << song.playedRows.size() << " bpm " << song.bpm << " samples " << song.samples.size() << " ins " << song.instruments.size()
                  << " nonpcm " << song.nonPcmCount << " changes " << song.tempoChanges << "\n";
        for (const auto& s : song.samples)
            std::cout << "   " << s.number << " '" << s.name << "' frames " << s.frames << " bits " << s.bits << " ch " << s.channels << " rate " << s.rate << " vol " << s.defaultVolume << "\n";
        const auto conversion = tonvik::convertTracker (song);
        std::cout << "   findings:";
        for (const auto& f : conversion.findings)
            std::cout << " " << f.code << "=" << f.detail;
        std::cout << "\n   instrument samples " << conversion.instrumentSamples.size() << "\n";
    }
}
