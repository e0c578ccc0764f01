/*
 * Checks how audioAsUsed turns a clip's text fields into a length in seconds and a list of
 * sections, each pairing a stretch of timeline seconds with a stretch of sample seconds and a
 * certainty. The tests start from a plain clip made by a helper, change single fields, and go
 * through sectionsOf where an answer is expected or reasonOf where a refusal is. Play range, loop,
 * warp markers and tempo each shape the mapping. The reasons are compared as whole texts, so a
 * change of wording breaks these tests.
 */
#include "Core/Analysis/Uses/AudioAsUsed.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tonvik;

namespace
{
    using Text = std::optional<std::string>;
    using C = AudioCertainty;

    /** A clip with one audio content of `sampleSeconds`, no play range, loop or warps. */
    Clip audioClip (Text timeUnit, Text duration, std::string sampleSeconds = "3")
    {
        // Times stay text, as the clip holds them, so tests can also set values that are not
        // numbers.
        Clip clip;
        clip.time = "0";
        clip.timeUnit = std::move (timeUnit);
        clip.duration = std::move (duration);
        Content content;
        content.kind = ContentKind::audio;
        content.audioDuration = std::move (sampleSeconds);
        clip.contents.push_back (content);
        return clip;
    }

    // Each pair is a time in beats and the sample second heard there. The clip lasts 4 beats, 2 s
    // at the default tempo, and its 10 s sample is long enough not to cut the sections tested
    // here.
    Clip warpedBeatsClip (std::vector<std::pair<const char*, const char*>> warps)
    {
        auto clip = audioClip ("beats", "4", "10");
        clip.contentTimeUnit = "beats";
        auto& content = clip.contents.front();
        content.warpTimeUnit = "beats";
        content.warpContentTimeUnit = "seconds";
        for (const auto& [time, contentTime] : warps)
            content.warps.push_back ({ time, contentTime });
        return clip;
    }

    // At the default 120 bpm one beat is 0.5 s. The checks use EXPECT because the ASSERT macros
    // return without a value and so do not compile in a function that returns one.
    std::vector<AudioSection> sectionsOf (const Clip& clip, Text tempo = "120", bool automated = false)
    {
        const auto use = audioAsUsed (clip, tempo, automated);
        EXPECT_TRUE (use.known) << use.reason;
        EXPECT_EQ (use.origin, Origin::computed);
        return use.value.sections;
    }

    // Expects a refusal; a clip that is mapped after all fails here and not just at the comparison
    // of the text.
    std::string reasonOf (const Clip& clip, Text tempo = "120", bool automated = false)
    {
        const auto use = audioAsUsed (clip, tempo, automated);
        EXPECT_FALSE (use.known);
        return use.reason;
    }
} // namespace

TEST (AudioAsUsed, SecondsClipIsCutToItsSample)
{
    auto clip = audioClip ("seconds", "4");
    clip.playStart = "1";
    // Playing from second 1 of a 3 s sample leaves 2 s of sound, so the section ends at 2 although
    // the clip lasts 4. No tempo is needed, as nothing is in beats.
    const auto use = audioAsUsed (clip, std::nullopt, false);
    ASSERT_TRUE (use.known) << use.reason;
    EXPECT_EQ (use.value.length, 4.0);
    EXPECT_EQ (use.value.sections, (std::vector<AudioSection> { { 0, 2, 1, 3, C::exact, "" } }));

    // A play stop shortens the clip's pass; the length stays the duration's.
    clip.playStop = "2.5";
    // From 1 to 2.5 is 1.5 s of sound.
    EXPECT_EQ (sectionsOf (clip), (std::vector<AudioSection> { { 0, 1.5, 1, 2.5, C::exact, "" } }));

    // Without a duration the play range gives the length.
    clip.duration.reset();
    EXPECT_EQ (audioAsUsed (clip, std::nullopt, false).value.length, 1.5);
}

TEST (AudioAsUsed, LoopRepeatsItsSpan)
{
    auto clip = audioClip ("seconds", "4");
    clip.playStart = "1";
    clip.loopStart = "1";
    clip.loopEnd = "2";
    // The loop is 1 s long and playback starts at its beginning, so the 4 s clip holds four equal
    // passes.
    EXPECT_EQ (sectionsOf (clip), (std::vector<AudioSection> {
                                      { 0, 1, 1, 2, C::exact, "" },
                                      { 1, 2, 1, 2, C::exact, "" },
                                      { 2, 3, 1, 2, C::exact, "" },
                                      { 3, 4, 1, 2, C::exact, "" },
                                  }));

    // Starting before the loop: the first pass runs up to the loop's end, the last is cut.
    clip.playStart = "0.5";
    clip.loopStart = "1.5";
    clip.loopEnd = "2.5";
    clip.duration = "3";
    // From 0.5 to the loop's end at 2.5 takes 2 s; playback then jumps back to 1.5 and the
    // remaining 1 s runs up to 2.5 again.
    EXPECT_EQ (sectionsOf (clip), (std::vector<AudioSection> {
                                      { 0, 2, 0.5, 2.5, C::exact, "" },
                                      { 2, 3, 1.5, 2.5, C::exact, "" },
                                  }));

    clip.duration = "0";
    // A length of zero is a valid answer with no sections, not a refusal.
    EXPECT_TRUE (sectionsOf (clip).empty());
}

TEST (AudioAsUsed, DisabledClipKeepsItsLengthOnly)
{
    for (const char* off : { "false", "0" })
    {
        auto clip = audioClip ("seconds", "4");
        clip.enable = off;
        // With no contents an enabled clip would be refused, so a known result shows that the
        // disabled state is decided before the contents are counted.
        clip.contents.clear();
        const auto use = audioAsUsed (clip, std::nullopt, false);
        ASSERT_TRUE (use.known) << off;
        EXPECT_EQ (use.value, (AudioUse { 4.0, {} })) << off;
    }

    auto clip = audioClip ("seconds", "4");
    // Only the exact spellings switch a clip off: with "False" it still counts as enabled and
    // fails for its missing content.
    clip.enable = "False";
    clip.contents.clear();
    EXPECT_EQ (reasonOf (clip), "nicht_unterstuetzt: nicht genau ein Audioinhalt");
}

TEST (AudioAsUsed, AFileTheClipKeepsIsNotPlayed)
{
    // The right file of a stereo clip kept in two mono files stands behind the left one it plays.
    auto clip = audioClip ("seconds", "4");
    // The kept file is 1 s long against 3 s for the played one, so mixing them up would change the
    // sections. Its dawId is what marks it as kept.
    auto kept = clip.contents.front();
    kept.audioDuration = "1";
    kept.dawId = std::string (keptFileContentId);
    clip.contents.push_back (kept);
    EXPECT_EQ (sectionsOf (clip), sectionsOf (audioClip ("seconds", "4")));

    // Kept alone, the clip plays nothing it could name.
    clip.contents.erase (clip.contents.begin());
    EXPECT_EQ (reasonOf (clip), "nicht_unterstuetzt: nicht genau ein Audioinhalt");
}

TEST (AudioAsUsed, BeatsWithoutWarpsNeedTheirContentUnitNamed)
{
    auto clip = audioClip ("beats", "4");
    // Without warps and without a content unit there is no telling how the sample runs against the
    // beats, so no guess is made.
    EXPECT_EQ (reasonOf (clip), "unbekannt: Inhaltseinheit nicht angegeben, Audio ohne Dehnungsmarken");

    // Named: the whole sample is stretched over the clip, 4 beats at 120 bpm are 2 s.
    clip.contentTimeUnit = "beats";
    const auto use = audioAsUsed (clip, "120", false);
    ASSERT_TRUE (use.known) << use.reason;
    EXPECT_EQ (use.value.length, 2.0);
    // The 3 s sample fills 2 s of timeline. The end of the sample is assumed to meet the end of
    // the clip, hence estimated and not exact.
    EXPECT_EQ (use.value.sections, (std::vector<AudioSection> { { 0, 2, 0, 3, C::estimated, "" } }));
}

TEST (AudioAsUsed, WarpMarkersMapTheContent)
{
    // Two markers and a pass from -1 to 5 beats: extrapolated at both ends, cut at sample 0.
    auto clip = warpedBeatsClip ({ { "0", "0" }, { "4", "2" } });
    clip.playStart = "-1";
    clip.duration = "6";
    // The markers give 0.5 s of sample per beat, so beats -1 to 5 would be sample seconds -0.5 to
    // 2.5. Nothing exists before 0, so the sound starts at beat 0, which is 0.5 s into the clip.
    // Reaching beyond the markers makes the section estimated.
    EXPECT_EQ (sectionsOf (clip), (std::vector<AudioSection> { { 0.5, 3, 0, 2.5, C::estimated, "" } }));

    // Three markers inside the pass: one exact section per pair.
    clip = warpedBeatsClip ({ { "0", "0" }, { "2", "1" }, { "4", "3" } });
    // Both pairs span 2 beats, 1 s of timeline, but the second one covers 2 s of sample and so
    // plays twice as fast.
    EXPECT_EQ (sectionsOf (clip), (std::vector<AudioSection> {
                                      { 0, 1, 0, 1, C::exact, "" },
                                      { 1, 2, 1, 3, C::exact, "" },
                                  }));

    // Fewer than two markers: the timeline is known, the sample position not.
    for (auto one : { warpedBeatsClip ({ { "0", "0" } }), warpedBeatsClip ({}) })
        EXPECT_EQ (sectionsOf (one), (std::vector<AudioSection> {
                                         { 0, 2, 0, 0, C::unknown, "unbekannt: weniger als zwei Dehnungsmarken" } }));
}

TEST (AudioAsUsed, TempoIsNeededOnlyToConvert)
{
    auto beatsClip = audioClip ("beats", "4");
    beatsClip.contentTimeUnit = "beats";
    // An automated tempo is refused even though a usable number is given, as a single number
    // cannot convert beats then.
    EXPECT_EQ (reasonOf (beatsClip, "120", true), "nicht_unterstuetzt: Tempo automatisiert");
    EXPECT_EQ (reasonOf (beatsClip, std::nullopt), "fehler: Projekttempo fehlt oder ist keine Zahl");
    // Zero is a number but would mean dividing by zero when beats are converted, so it gets the
    // same reason as a missing tempo.
    EXPECT_EQ (reasonOf (beatsClip, "0"), "fehler: Projekttempo fehlt oder ist keine Zahl");

    auto secondsClip = audioClip ("seconds", "4");
    // With seconds throughout, neither the missing nor the automated tempo matters.
    EXPECT_TRUE (audioAsUsed (secondsClip, std::nullopt, true).known);

    // Beats on the timeline, seconds inside: the duration is converted.
    secondsClip.timeUnit = "beats";
    secondsClip.contentTimeUnit = "seconds";
    secondsClip.duration = "8";
    // At 60 bpm a beat lasts one second, so 8 beats are 8 s.
    EXPECT_EQ (audioAsUsed (secondsClip, "60", false).value.length, 8.0);
    EXPECT_EQ (reasonOf (secondsClip, "60", true), "nicht_unterstuetzt: Tempo automatisiert");
}

TEST (AudioAsUsed, RefusesWhatItCannotMap)
{
    // One way to spoil a clip that is otherwise fine, with the full reason expected for it.
    struct Case
    {
        const char* what;
        std::function<void (Clip&)> change;
        std::string reason;
    };
    // Reaches the clip's single content; the cases copy this lambda into their own.
    const auto content = [] (Clip& c) -> Content& { return c.contents.front(); };
    // Unit names are matched with their case, so "Seconds" is refused, and numbers take a decimal
    // point, so "1,5" is not one. The tiny loop would need 1 / 0.000001 = 1000000 passes.
    const Case cases[] = {
        { "unsupported", [] (Clip& c) { c.unsupported = "Stretch"; }, "nicht_unterstuetzt: Clip: Stretch" },
        { "unknown unit", [] (Clip& c) { c.timeUnit = "bars"; }, "nicht_unterstuetzt: Zeiteinheit \"bars\"" },
        { "no unit", [] (Clip& c) { c.timeUnit.reset(); }, "nicht_unterstuetzt: Zeiteinheit \"\"" },
        { "bad content unit", [] (Clip& c) { c.contentTimeUnit = "Seconds"; }, "nicht_unterstuetzt: Zeiteinheit \"Seconds\"" },
        { "bad play start", [] (Clip& c) { c.playStart = "1,5"; }, "fehler: playStart \"1,5\" ist keine endliche Zahl" },
        { "infinite duration", [] (Clip& c) { c.duration = "INF"; }, "fehler: duration \"INF\" ist keine endliche Zahl" },
        { "no length", [] (Clip& c) { c.duration.reset(); }, "nicht_unterstuetzt: Clip ohne duration und ohne playStop" },
        { "negative", [] (Clip& c) { c.duration = "-1"; }, "fehler: negative Laenge" },
        { "inner clips", [] (Clip& c) { c.innerClips.emplace_back(); }, "nicht_unterstuetzt: innere Clips" },
        { "two contents", [] (Clip& c) { c.contents.push_back (c.contents.front()); },
          "nicht_unterstuetzt: nicht genau ein Audioinhalt" },
        { "notes", [content] (Clip& c) { content (c).kind = ContentKind::notes; },
          "nicht_unterstuetzt: nicht genau ein Audioinhalt" },
        { "no sample length", [content] (Clip& c) { content (c).audioDuration.reset(); }, "fehler: Audio duration fehlt" },
        { "empty sample", [content] (Clip& c) { content (c).audioDuration = "0"; },
          "fehler: Audio duration nicht groesser null" },
        { "warps in beats", [content] (Clip& c) { content (c).warpTimeUnit = "beats"; },
          "nicht_unterstuetzt: Dehnungsmarken in beats, Inhalt in seconds" },
        { "warps not to seconds", [content] (Clip& c) { content (c).warpTimeUnit = "seconds"; },
          "nicht_unterstuetzt: Dehnungsmarken zeigen nicht auf Sekunden im Sample" },
        { "warps without unit", [content] (Clip& c) { content (c).warps.push_back ({ "0", "0" }); },
          "nicht_unterstuetzt: Zeiteinheit \"\"" },
        { "bad warp", [content] (Clip& c)
          {
              // Both units must be valid here, or the clip would be refused for them before the
              // marker's time is read.
              content (c).warpTimeUnit = "seconds";
              content (c).warpContentTimeUnit = "seconds";
              content (c).warps = { { "0", "0" }, { "x", "1" } };
          },
          "fehler: Warp time \"x\" ist keine endliche Zahl" },
        { "warps going back", [content] (Clip& c)
          {
              content (c).warpTimeUnit = "seconds";
              content (c).warpContentTimeUnit = "seconds";
              // The times rise but the sample seconds stay at 1; standing still is refused just
              // like going back.
              content (c).warps = { { "0", "1" }, { "1", "1" } };
          },
          "nicht_unterstuetzt: Dehnungsmarken nicht aufsteigend" },
        { "one loop bound", [] (Clip& c) { c.loopEnd = "2"; }, "nicht_unterstuetzt: Schleife mit nur einer Grenze" },
        { "stop before start", [] (Clip& c) { c.playStart = "2"; c.playStop = "1"; },
          "nicht_unterstuetzt: playStop vor playStart" },
        { "loop and stop", [] (Clip& c) { c.loopStart = "0"; c.loopEnd = "1"; c.playStop = "3"; },
          "nicht_unterstuetzt: Schleife zusammen mit playStop" },
        { "bad loop end", [] (Clip& c) { c.loopStart = "0"; c.loopEnd = "NaN"; },
          "fehler: loopEnd \"NaN\" ist keine endliche Zahl" },
        { "empty loop", [] (Clip& c) { c.loopStart = "1"; c.loopEnd = "1"; },
          "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn" },
        { "start after loop", [] (Clip& c) { c.loopStart = "0"; c.loopEnd = "1"; c.playStart = "1"; },
          "nicht_unterstuetzt: playStart hinter dem Schleifenende" },
        { "tiny loop", [] (Clip& c) { c.duration = "1"; c.loopStart = "0"; c.loopEnd = "0.000001"; },
          "fehler: mehr als 100000 Schleifendurchlaeufe" },
    };
    for (const auto& c : cases)
    {
        // A fresh clip for each case, since the change is made in place and would otherwise pile
        // up.
        auto clip = audioClip ("seconds", "4");
        c.change (clip);
        EXPECT_EQ (reasonOf (clip), c.reason) << c.what;
    }
}

TEST (AudioAsUsed, SectionsAreCapped)
{
    // 21 markers one second apart make 20 sections per pass of a 20-second loop; 50001
    // passes would need more than a million.
    auto clip = audioClip ("seconds", "1000010", "100");
    clip.loopStart = "0";
    clip.loopEnd = "20";
    auto& content = clip.contents.front();
    content.warpTimeUnit = "seconds";
    content.warpContentTimeUnit = "seconds";
    for (int i = 0; i <= 20; ++i)
        content.warps.push_back ({ std::to_string (i), std::to_string (i) });
    EXPECT_EQ (reasonOf (clip), "fehler: mehr als 1000000 Abschnitte");

    // Now exactly 50000 passes × 20 = 1000000 sections: the limit itself is still allowed.
    clip.duration = "1000000";
    const auto use = audioAsUsed (clip, std::nullopt, false);
    ASSERT_TRUE (use.known) << use.reason;
    EXPECT_EQ (use.value.sections.size(), maxAudioSections);
}
