#include "Core/Analysis/Notes/KeyOfNotes.h"

#include "Core/Analysis/Uses/BigUInt.h"
#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyNames.h"

#include <array>
#include <cmath>

namespace tonvik
{
namespace
{
    // Krumhansl-Kessler probe-tone profiles times 100, by degree above the tonic.
    constexpr std::array<std::uint32_t, 12> majorProfile { 635, 223, 348, 233, 438, 409, 252, 519, 239, 366, 229, 288 };
    constexpr std::array<std::uint32_t, 12> minorProfile { 633, 268, 352, 538, 260, 353, 254, 475, 398, 269, 334, 317 };

    /** A profile laid on the pitch classes: entry n is the weight of pitch class n. */
    using Profile = std::array<std::uint32_t, 12>;

    /** The profiles of the 24 keys in key number order (C major to B major, then the minors),
        laid out once rather than for every clip. */
    const std::array<Profile, 24>& keyProfiles()
    {
        static const auto profiles = []
        {
            std::array<Profile, 24> made {};
            for (std::int32_t keyNumber = 0; keyNumber < 24; ++keyNumber)
            {
                const auto tonic = keyNumber % 12;
                const auto& byDegree = keyNumber < 12 ? majorProfile : minorProfile;
                for (std::int32_t p = 0; p < 12; ++p)
                    made[static_cast<std::size_t> (keyNumber)][static_cast<std::size_t> (p)]
                        = byDegree[static_cast<std::size_t> ((p - tonic + 12) % 12)];
            }
            return made;
        }();
        return profiles;
    }

    constexpr std::uint64_t maxTotalTicks = 9007199254740991; // 2^53 - 1
    constexpr std::int32_t scoreScale = 10000;

    struct Histogram
    {
        std::array<std::uint64_t, 12> ticks {};
        std::uint64_t total = 0;
        std::uint64_t counted = 0;
        std::uint64_t onDrumChannel = 0;
    };

    // False for a note that is not valid or a total beyond the exact range.
    bool addNotes (Histogram& h, const std::vector<UsedNote>& notes)
    {
        for (const auto& note : notes)
        {
            if (note.key < 0 || note.key > 127 || note.duration < 0)
                return false;
            if (! note.channel || *note.channel < 0 || *note.channel > 15)
                return false;
            if (note.duration == 0)
                continue;

            const auto d = static_cast<std::uint64_t> (note.duration);
            if (d > maxTotalTicks - h.total)
                return false;

            h.ticks[static_cast<std::size_t> (note.key % 12)] += d;
            h.total += d;
            ++h.counted;
            if (*note.channel == 9)
                ++h.onDrumChannel;
        }
        return true;
    }

    /** The same operations as BigUInt on one 128-bit word, for histograms small enough
        that no term can pass 2^127 (see fitsInWord). */
    class WordUInt
    {
    public:
        explicit WordUInt (std::uint64_t v = 0) : value (v) {}

        WordUInt added (const WordUInt& other) const noexcept { return WordUInt (value + other.value, 0); }
        WordUInt multiplied (const WordUInt& other) const noexcept { return WordUInt (value * other.value, 0); }
        int compare (const WordUInt& other) const noexcept { return value < other.value ? -1 : value > other.value ? 1 : 0; }

    private:
        WordUInt (unsigned __int128 v, int) : value (v) {}
        unsigned __int128 value;
    };

    /** Below 2^34 ticks in all, every sum of the scores stays under 2^127: with T the total,
        A and B are below 2^72, C and D below 2^26, E and F below 2^48 and L^2 below 2^27, so
        L^2 (A C + B D) is below 2^126 and the fixed terms below 2^124. */
    bool fitsInWord (const Histogram& h) { return h.total < (std::uint64_t (1) << 34); }

    // The terms of the squared correlation test L^2 (A-B)(C-D) <= 10^8 (E-F)^2, written with
    // every term on the side where it is not negative.
    template <typename Number>
    struct Terms
    {
        Number lhsPerL2, lhsFixed, rhsPerL2, rhsFixed;

        bool holdsFor (std::int64_t l) const
        {
            const auto l2 = Number (static_cast<std::uint64_t> (l * l));
            const auto lhs = lhsPerL2.multiplied (l2).added (lhsFixed);
            const auto rhs = rhsPerL2.multiplied (l2).added (rhsFixed);
            return lhs.compare (rhs) <= 0;
        }
    };

    /** The sums over the pitch classes that do not depend on the key: those of the histogram
        (x) and those of a profile (y), the same for every rotation of it. */
    struct FixedSums
    {
        double sxx = 0, syy = 0, sy = 0;

        /** sqrt ((A-B)(C-D)), in floating point. */
        double rootSpread = 0;
    };

    /** About the score, in floating point: 10^4 |E-F| / sqrt ((A-B)(C-D)), within 0 and scoreScale. */
    std::int64_t guessedScore (const Histogram& h, const Profile& profile, const FixedSums& fixed)
    {
        double sxy = 0;
        const auto total = static_cast<double> (h.total);
        for (std::size_t p = 0; p < 12; ++p)
            sxy += static_cast<double> (h.ticks[p]) * static_cast<double> (profile[p]);

        const double guess = std::floor (scoreScale * std::fabs (12 * sxy - total * fixed.sy) / fixed.rootSpread);
        if (! (guess >= 0))
            return 0;
        return guess > scoreScale ? scoreScale : static_cast<std::int64_t> (guess);
    }

    template <typename Number>
    std::int32_t score (const Histogram& h, const Number& a, const Number& b, const Profile& profile,
                        const FixedSums& fixed)
    {
        Number sxy (0);
        std::uint64_t syy = 0;
        std::uint64_t sy = 0;
        for (std::size_t p = 0; p < 12; ++p)
        {
            const std::uint64_t y = profile[p];
            syy += y * y;
            sy += y;
            sxy = sxy.added (Number (h.ticks[p]).multiplied (Number (y)));
        }

        const auto c = Number (12 * syy);
        const auto d = Number (sy * sy);
        const auto e = sxy.multiplied (Number (12));
        const auto f = Number (h.total).multiplied (Number (sy));
        const auto hundredMillion = Number (100000000);

        Terms<Number> t;
        t.lhsPerL2 = a.multiplied (c).added (b.multiplied (d));
        t.lhsFixed = hundredMillion.multiplied (Number (2)).multiplied (e).multiplied (f);
        t.rhsPerL2 = a.multiplied (d).added (b.multiplied (c));
        t.rhsFixed = hundredMillion.multiplied (e.multiplied (e).added (f.multiplied (f)));

        // The test holds for every score up to the true one and for none above (L^2 is taken
        // times (A-B)(C-D), never negative), so a guess in floating point may narrow the search
        // to one or two exact tests without changing where it ends.
        std::int64_t lo = 0, hi = scoreScale + 1;
        const auto narrowAt = [&] (std::int64_t l)
        {
            if (l > lo && l < hi)
                (t.holdsFor (l) ? lo : hi) = l;
        };
        const auto guess = guessedScore (h, profile, fixed);
        narrowAt (guess);
        narrowAt (lo == guess ? guess + 1 : guess - 1);

        while (hi - lo >= 2)
        {
            const auto mid = lo + (hi - lo) / 2;
            if (t.holdsFor (mid))
                lo = mid;
            else
                hi = mid;
        }

        const auto l = static_cast<std::int32_t> (lo);
        return e.compare (f) >= 0 ? l : -l;
    }

    /** The 24 scores, or nothing when every pitch class is equally long. */
    template <typename Number>
    std::optional<std::vector<std::int32_t>> scores (const Histogram& h)
    {
        Number sxx (0);
        for (auto x : h.ticks)
            sxx = sxx.added (Number (x).multiplied (Number (x)));

        const auto a = sxx.multiplied (Number (12));
        const auto b = Number (h.total).multiplied (Number (h.total));
        if (a.compare (b) == 0)
            return std::nullopt;

        std::vector<std::int32_t> result;
        result.reserve (24);
        FixedSums major, minor;
        for (std::size_t p = 0; p < 12; ++p)
        {
            const auto x = static_cast<double> (h.ticks[p]);
            major.sxx += x * x;
            major.syy += static_cast<double> (majorProfile[p]) * static_cast<double> (majorProfile[p]);
            major.sy += static_cast<double> (majorProfile[p]);
            minor.syy += static_cast<double> (minorProfile[p]) * static_cast<double> (minorProfile[p]);
            minor.sy += static_cast<double> (minorProfile[p]);
        }
        minor.sxx = major.sxx;
        const auto total = static_cast<double> (h.total);
        for (auto* sums : { &major, &minor })
            sums->rootSpread = std::sqrt ((12 * sums->sxx - total * total) * (12 * sums->syy - sums->sy * sums->sy));

        const auto& profiles = keyProfiles();
        for (std::size_t keyNumber = 0; keyNumber < profiles.size(); ++keyNumber)
            result.push_back (score (h, a, b, profiles[keyNumber], keyNumber < 12 ? major : minor));
        return result;
    }

    KeyEstimate estimate (const Histogram& h, bool namesDrums)
    {
        KeyEstimate result;
        result.pitchClassTicks.assign (h.ticks.begin(), h.ticks.end());

        if (h.total == 0)
        {
            result.key = Value<std::string>::none ("keine_noten");
            return result;
        }

        if (namesDrums || h.onDrumChannel == h.counted)
        {
            result.key = Value<std::string>::none ("ungeeignet");
            return result;
        }

        auto found = fitsInWord (h) ? scores<WordUInt> (h) : scores<BigUInt> (h);
        if (! found)
        {
            result.key = Value<std::string>::none ("mehrdeutig");
            return result;
        }
        result.scores = std::move (*found);

        std::int32_t best = 0;
        for (std::int32_t k = 1; k < 24; ++k)
            if (result.scores[static_cast<std::size_t> (k)] > result.scores[static_cast<std::size_t> (best)])
                best = k;

        result.key = Value<std::string>::of (keyNameText ({ best % 12, best >= 12 }), Origin::computed);
        return result;
    }

    KeyEstimate failed()
    {
        KeyEstimate result;
        result.key = Value<std::string>::none ("fehler");
        return result;
    }
} // namespace

KeyEstimate keyC (const std::vector<UsedNote>& notes, NameRefs names)
{
    // The names are asked only once the notes are sound.
    Histogram h;
    if (! addNotes (h, notes))
        return failed();

    return estimate (h, namesSayDrums (names));
}

KeyEstimate songKey (const std::vector<std::vector<UsedNote>>& clipNotes)
{
    std::vector<const std::vector<UsedNote>*> kept;
    kept.reserve (clipNotes.size());
    for (const auto& notes : clipNotes)
        kept.push_back (&notes);
    return songKeyOf (kept);
}

KeyEstimate songKeyOf (const std::vector<const std::vector<UsedNote>*>& clipNotes)
{
    Histogram h;
    for (const auto* notes : clipNotes)
        if (! addNotes (h, *notes))
            return failed();

    return estimate (h, false);
}
} // namespace tonvik
