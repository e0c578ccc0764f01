/*
 * Works out which stretches of a sample an audio clip plays, and when, in seconds from the clip's
 * start. The clip's units and length are settled first, then its content is tied to sample time by
 * warp markers or an assumption, and loops are unrolled into passes. Each pass is cut along the
 * marker pieces, and Calc converts and collects the resulting sections. Anything that cannot be
 * mapped throws a Stop, which the public function turns into a value carrying only the reason.
 */
#include "Core/Analysis/Uses/AudioAsUsed.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>

namespace tonvik
{
namespace
{
    const std::string beats = "beats";
    const std::string seconds = "seconds";

    /** Carries a refusal from any depth of the mapping up to `audioAsUsed`. */
    struct Stop
    {
        std::string reason;
    };

    [[noreturn]] void raise (std::string reason) { throw Stop { std::move (reason) }; }

    // Returns one of the two constants, not its argument, so the result stays valid even when a
    // temporary was passed. Any other text is refused, which leaves `convert` with just two units
    // to tell apart.
    const std::string& unit (const std::string& text)
    {
        if (text == beats)
            return beats;
        if (text == seconds)
            return seconds;
        raise ("nicht_unterstuetzt: Zeiteinheit \"" + text + "\"");
    }

    double number (const std::optional<std::string>& text, const char* label)
    {
        if (! text)
            raise (std::string ("fehler: ") + label + " fehlt");
        if (const auto v = readFiniteDouble (*text))
            return *v;
        raise (std::string ("fehler: ") + label + " \"" + *text + "\" ist keine endliche Zahl");
    }

    double number (const std::string& text, const char* label)
    {
        return number (std::optional<std::string> (text), label);
    }

    // `time` is a position in the clip's content unit, `contentTime` the matching position in
    // sample seconds.
    struct WarpMark
    {
        double time = 0.0;
        double contentTime = 0.0;
    };

    // What one mapping shares: the tempo for unit changes and the sections found so far.
    // `contentUnit` must be set before `place` is called, and `tempo` is a reference that has to
    // outlive the object.
    struct Calc
    {
        const std::optional<std::string>& tempo;
        bool tempoAutomated = false;
        std::string contentUnit;
        std::vector<AudioSection> sections;

        // Asked only when a value really changes its unit, so a clip kept wholly in seconds maps
        // even with a missing or automated tempo.
        double secondsPerBeat() const
        {
            if (tempoAutomated)
                raise ("nicht_unterstuetzt: Tempo automatisiert");
            const auto bpm = tempoBpm (tempo ? std::string_view (*tempo) : std::string_view());
            if (! bpm.known)
                raise ("fehler: Projekttempo fehlt oder ist keine Zahl");
            return 60.0 / bpm.value;
        }

        double convert (double value, const std::string& from, const std::string& to) const
        {
            if (from == to)
                return value;
            // At 120 beats per minute a beat lasts 0.5 s, so 3 beats become 1.5 s and 1.5 s become
            // 3 beats.
            if (from == beats)
                return value * secondsPerBeat();
            return value / secondsPerBeat();
        }

        void add (AudioSection section)
        {
            // Passes times marker pieces can multiply quickly; the limit refuses the clip instead
            // of letting the list grow on.
            if (sections.size() >= maxAudioSections)
                raise ("fehler: mehr als " + std::to_string (maxAudioSections) + " Abschnitte");
            sections.push_back (std::move (section));
        }

        /** One linear piece mapping content contentFrom..contentTo to sample sampleFrom..sampleTo,
            starting at `offset` (content units) on the clip's timeline, cut to the sample. */
        void place (double offset, double contentFrom, double contentTo, double sampleFrom, double sampleTo,
                    double sampleDuration, AudioCertainty certainty)
        {
            const double end = std::min (sampleTo, sampleDuration);
            const double start = std::max (0.0, sampleFrom);
            // Drops a piece wholly outside the sample. Passing this test also means sampleTo is
            // greater than sampleFrom, so the division below cannot be by zero.
            if (! (end > start))
                return;
            // Content units per sample second, used to shift the timeline by what was cut off.
            // Content 0 to 4 beats on sample -0.5 to 1.5 s with a 1 s sample gives rate 2 and
            // sample 0 to 1, played from beat 1 to beat 3.
            const double rate = (contentTo - contentFrom) / (sampleTo - sampleFrom);
            add ({ convert (offset + (start - sampleFrom) * rate, contentUnit, seconds),
                   convert (offset + (end - sampleFrom) * rate, contentUnit, seconds),
                   start, end, certainty, {} });
        }
    };

    // One uninterrupted run through the content from `from` to `to`; `offset` is how far into the
    // clip it begins. All three are in content units.
    struct Pass
    {
        double from = 0.0;
        double to = 0.0;
        double offset = 0.0;
    };

    AudioUse mapAudio (const Clip& clip, Calc& calc)
    {
        if (clip.unsupported)
            raise ("nicht_unterstuetzt: Clip: " + *clip.unsupported);

        // A clip without a time unit is refused here, since the empty text is no known unit.
        const std::string& timelineUnit = unit (clip.timeUnit.value_or (std::string()));
        calc.contentUnit = clip.contentTimeUnit ? unit (*clip.contentTimeUnit) : timelineUnit;
        const std::string& contentUnit = calc.contentUnit;

        const double playStart = clip.playStart ? number (clip.playStart, "playStart") : 0.0;
        const bool hasPlayStop = clip.playStop.has_value();
        const double playStop = hasPlayStop ? number (clip.playStop, "playStop") : 0.0;
        double length = 0.0;
        // The duration wins over playStop and is given in the timeline's unit, while playStart and
        // playStop are content positions. From here on `length` is in content units.
        if (clip.duration)
            length = calc.convert (number (clip.duration, "duration"), timelineUnit, contentUnit);
        else if (hasPlayStop)
            length = playStop - playStart;
        else
            raise ("nicht_unterstuetzt: Clip ohne duration und ohne playStop");
        if (length < 0.0)
            raise ("fehler: negative Laenge");

        AudioUse use;
        // Set before the early returns below, so a disabled clip still reports its length, with no
        // sections.
        use.length = calc.convert (length, contentUnit, seconds);

        if (clip.enable && (*clip.enable == "false" || *clip.enable == "0"))
            return use;

        if (! clip.innerClips.empty())
            raise ("nicht_unterstuetzt: innere Clips");
        const auto played = std::count_if (clip.contents.begin(), clip.contents.end(), playsContent);
        const auto first = std::find_if (clip.contents.begin(), clip.contents.end(), playsContent);
        // The count is tested first: with no played content `first` is the end iterator and must
        // not be read.
        if (played != 1 || first->kind != ContentKind::audio)
            raise ("nicht_unterstuetzt: nicht genau ein Audioinhalt");
        const Content& content = *first;

        const double sampleDuration = number (content.audioDuration, "Audio duration");
        if (! (sampleDuration > 0.0))
            raise ("fehler: Audio duration nicht groesser null");

        // Without warp markers the content positions are sample seconds already.
        bool contentIsSample = false;
        bool warpUnitGiven = false;
        auto baseCertainty = AudioCertainty::exact;
        std::vector<WarpMark> warps;
        if (content.warpTimeUnit)
        {
            const std::string& warpUnit = unit (*content.warpTimeUnit);
            if (warpUnit != contentUnit)
                raise ("nicht_unterstuetzt: Dehnungsmarken in " + warpUnit + ", Inhalt in " + contentUnit);
            if (content.warpContentTimeUnit != seconds)
                raise ("nicht_unterstuetzt: Dehnungsmarken zeigen nicht auf Sekunden im Sample");
            warpUnitGiven = true;
            for (const auto& w : content.warps)
            {
                const WarpMark mark { number (w.time, "Warp time"), number (w.contentTime, "Warp contentTime") };
                // Both positions must rise strictly. Two markers at the same time would make the
                // rate below a division by zero, and falling sample positions would mean playing
                // backwards.
                if (! warps.empty() && ! (mark.time > warps.back().time && mark.contentTime > warps.back().contentTime))
                    raise ("nicht_unterstuetzt: Dehnungsmarken nicht aufsteigend");
                warps.push_back (mark);
            }
        }
        else if (! content.warps.empty())
        {
            // Markers without a unit: this call cannot return, it only raises the refusal for an
            // unknown time unit.
            unit (std::string());
        }
        else if (contentUnit == seconds)
        {
            contentIsSample = true;
        }
        else if (clip.contentTimeUnit)
        {
            // Beats named on the clip but nothing ties them to the sample: assume the whole
            // sample is stretched over the clip.
            warps = { { 0.0, 0.0 }, { length, sampleDuration } };
            // A clip of 8 beats over a 4 s sample gets 0.5 sample seconds per beat, and its
            // sections are marked as estimated because no marker states this.
            baseCertainty = AudioCertainty::estimated;
        }
        else
        {
            raise ("unbekannt: Inhaltseinheit nicht angegeben, Audio ohne Dehnungsmarken");
        }

        if (clip.loopStart.has_value() != clip.loopEnd.has_value())
            raise ("nicht_unterstuetzt: Schleife mit nur einer Grenze");

        std::vector<Pass> passes;
        if (! clip.loopStart)
        {
            if (hasPlayStop && playStart > playStop)
                raise ("nicht_unterstuetzt: playStop vor playStart");
            // Whichever end comes first counts. With playStart 1, playStop 3 and length 4 the pass
            // covers 1 to 3, and the clip's last 2 units get no section.
            const double end = hasPlayStop ? std::min (playStop, playStart + length) : playStart + length;
            passes.push_back ({ playStart, end, 0.0 });
        }
        else
        {
            if (hasPlayStop)
                raise ("nicht_unterstuetzt: Schleife zusammen mit playStop");
            const double loopStart = number (clip.loopStart, "loopStart");
            const double loopEnd = number (clip.loopEnd, "loopEnd");
            if (loopStart >= loopEnd)
                raise ("nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn");
            if (loopEnd <= playStart)
                raise ("nicht_unterstuetzt: playStart hinter dem Schleifenende");

            // Compared with a tolerance: the summed passes rarely meet the length exactly.
            const double epsilon = 1e-10 * length;
            if (! (length > epsilon))
                return use;

            // The first pass starts at playStart, which may lie before the loop; later ones start
            // at loopStart. With playStart 1, loop 2 to 4 and length 6.5 the passes are 1 to 4 at
            // offset 0, 2 to 4 at offset 3 and 2 to 3.5 at offset 5.
            passes.push_back ({ playStart, std::min (loopEnd, playStart + length), 0.0 });
            double covered = passes.back().to - passes.back().from;
            while (length - covered > epsilon)
            {
                // Bounds the work for a very short loop in a long clip.
                if (passes.size() >= maxAudioPasses)
                    raise ("fehler: mehr als " + std::to_string (maxAudioPasses) + " Schleifendurchlaeufe");
                const double remaining = length - covered;
                passes.push_back ({ loopStart, std::min (loopEnd, loopStart + remaining), covered });
                covered += passes.back().to - passes.back().from;
            }
        }

        for (const auto& pass : passes)
        {
            if (contentIsSample)
            {
                // Content and sample positions are the same here, so the rate is 1 and `place`
                // only cuts off what lies before 0 or past the sample's end.
                calc.place (pass.offset, pass.from, pass.to, pass.from, pass.to, sampleDuration, AudioCertainty::exact);
                continue;
            }

            // Fewer than two markers give no rate, so the time is reported as one unknown section
            // with an empty sample range. This also keeps the subtraction below from wrapping
            // around, as the assumed mapping has two markers.
            if (warpUnitGiven && warps.size() < 2)
            {
                if (pass.to - pass.from > 0.0)
                    calc.add ({ calc.convert (pass.offset, contentUnit, seconds),
                                calc.convert (pass.offset + pass.to - pass.from, contentUnit, seconds),
                                0.0, 0.0, AudioCertainty::unknown, "unbekannt: weniger als zwei Dehnungsmarken" });
                continue;
            }

            const auto lastPiece = warps.size() - 2;
            for (std::size_t k = 0; k <= lastPiece; ++k)
            {
                const auto& w0 = warps[k];
                const auto& w1 = warps[k + 1];
                // Sample seconds per content unit; positive for markers from the file, since they
                // rise strictly.
                const double rate = (w1.contentTime - w0.contentTime) / (w1.time - w0.time);

                // The outer pieces reach past their markers to the pass's ends.
                const double pieceStart = k == 0 ? pass.from : std::max (w0.time, pass.from);
                const double pieceEnd = k == lastPiece ? pass.to : std::min (w1.time, pass.to);
                // Skips pieces the pass does not touch: a pass from 5 on has nothing in a first
                // piece that ends at 4.
                if (! (pieceEnd > pieceStart))
                    continue;

                // A pass from 0 to 8 with markers at 1, 4 and 6 gives the pieces 0 to 4 and 4 to
                // 8. Both reach past an outer marker, so each counts as estimated as a whole,
                // including its part between markers.
                const bool extended = (k == 0 && pass.from < w0.time) || (k == lastPiece && pass.to > w1.time);
                // May fall outside the sample when extended: a first marker at time 1 and 0.2 s
                // with rate 0.5 gives -0.3 s at time 0, which `place` then cuts off.
                const auto sampleAt = [&] (double p) { return w0.contentTime + (p - w0.time) * rate; };
                calc.place (pass.offset + (pieceStart - pass.from), pieceStart, pieceEnd, sampleAt (pieceStart),
                            sampleAt (pieceEnd), sampleDuration, extended ? AudioCertainty::estimated : baseCertainty);
            }
        }

        use.sections = std::move (calc.sections);
        return use;
    }
} // namespace

Value<AudioUse> audioAsUsed (const Clip& clip, const std::optional<std::string>& tempo, bool tempoAutomated)
{
    Calc calc { tempo, tempoAutomated, {}, {} };
    try
    {
        // Only Stop is caught below; other exceptions, such as a failed allocation, pass through
        // to the caller.
        return Value<AudioUse>::of (mapAudio (clip, calc), Origin::computed);
    }
    catch (const Stop& stop)
    {
        return Value<AudioUse>::none (stop.reason);
    }
}
} // namespace tonvik
