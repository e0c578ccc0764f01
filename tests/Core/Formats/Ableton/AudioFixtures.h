#pragma once

#include "ClipFixtures.h"

#include <string>
#include <vector>

namespace tonvik::test
{
/** A "SampleRef" in Live 11's form: one relative path text, type 3, with sizes and stored frames. */
inline std::string sampleRef (const std::string& relative = "Samples/Imported/Kick.wav", const std::string& size = "1000",
                              const std::string& frames = "44100", const std::string& rate = "44100", const std::string& more = {})
{
    return "<SampleRef><FileRef><RelativePathType Value=\"3\"/><RelativePath Value=\"" + relative + "\"/>"
           "<Path Value=\"/Users/me/Music/Song Project/" + relative + "\"/><Type Value=\"1\"/><LivePackName Value=\"\"/>"
           "<LivePackId Value=\"\"/><OriginalFileSize Value=\"" + size + "\"/><OriginalCrc Value=\"4711\"/>" + more
           + "</FileRef><LastModDate Value=\"1600000000\"/><DefaultDuration Value=\"" + frames + "\"/>"
           "<DefaultSampleRate Value=\"" + rate + "\"/></SampleRef>";
}

/** The inner elements of an "AudioClip" besides its frame; each argument is a "Value" text and
    an empty one leaves the element out. */
struct AudioText
{
    std::string warped = "true", warpMode = "0", coarse = "0", fine = "0", volume = "1";
    std::string reference = sampleRef();
    std::string markers = R"(<WarpMarker SecTime="0" BeatTime="0"/><WarpMarker SecTime="1" BeatTime="2"/>)";
    std::string more;

    std::string text() const
    {
        const auto value = [] (const std::string& name, const std::string& v)
        { return v.empty() ? std::string() : "<" + name + " Value=\"" + v + "\"/>"; };
        return reference + value ("IsWarped", warped) + value ("WarpMode", warpMode) + value ("PitchCoarse", coarse)
             + value ("PitchFine", fine) + value ("SampleVolume", volume) + "<WarpMarkers>" + markers + "</WarpMarkers>" + more;
    }
};

/** A warped audio clip from `position` to `end` (beats) playing the given file. */
inline std::string audioClip (const std::string& position, const std::string& end, const AudioText& audio = {})
{
    return ClipText().span (position, end).inner (audio.text()).text ("AudioClip");
}

/** An unwarped clip over beats 0 to 4 whose loop plays seconds 0 to `loopEnd` of its file. */
inline std::string unwarpedClip (const std::string& loopEnd, const std::string& coarse = "0", const std::string& loopOn = "false")
{
    AudioText audio;
    audio.warped = "false";
    audio.coarse = coarse;
    return ClipText().span ("0", "4").loop (loopOf (loopOn, "0", loopEnd)).inner (audio.text()).text ("AudioClip");
}

/** An audio track with arrangement clips and session slots. */
inline std::string audioTrack (const std::string& id, const std::vector<std::string>& clips, const std::string& slots = {},
                               const std::string& more = {}, const std::string& chain = {})
{
    std::string arranged;
    for (const auto& clip : clips)
        arranged += clip;
    return track ("AudioTrack", id, more + "<DeviceChain>" + chain + "<MainSequencer><Sample><ArrangerAutomation><Events>" + arranged
                                        + "</Events></ArrangerAutomation></Sample>"
                                        + (slots.empty() ? std::string() : "<ClipSlotList>" + slots + "</ClipSlotList>")
                                        + "</MainSequencer></DeviceChain>");
}
} // namespace tonvik::test
