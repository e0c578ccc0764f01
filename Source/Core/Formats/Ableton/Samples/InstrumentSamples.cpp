/*
 * Walks the MIDI tracks of a Live set and turns the sample parts found in their devices into two
 * matching lists, raw file references and instrument samples. Control runs from
 * readAbletonInstruments into readDevices, which calls itself for the branches of a rack and hands
 * a Simpler or Sampler to readSampler. A Context is copied on the way down, so a pad's note and
 * name reach the devices inside it. One Collected gathers the results of all tracks and is moved
 * into the conversion at the end.
 */
#include "Core/Formats/Ableton/Samples/InstrumentSamples.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveDevices.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

namespace tonvik
{
using namespace ableton;

namespace
{
/** What a device inherits from the racks around it. */
struct Context
{
    /** The MIDI note of the Drum Rack pad that holds the device. */
    std::optional<std::int32_t> note;
    std::string name;
    std::string trackKey;
};

// The two lists grow together: entry i of one describes the same sample part as entry i of the
// other.
struct Collected
{
    std::vector<SampleReference> references;
    std::vector<InstrumentSample> samples;
    std::int64_t slicingSamples = 0;
};

/** One to three decimal digits below 128, the only key texts Live writes. */
std::optional<std::int32_t> keyNumber (const std::string* text)
{
    if (text == nullptr || text->empty() || text->size() > 3 || text->find_first_not_of ("0123456789") != std::string::npos)
        return std::nullopt;

    // The checks above keep std::stoi from throwing or overflowing. "127" gives 127, "007" gives 7
    // and "128" gives nothing.
    const auto value = std::stoi (*text);
    return value < 128 ? std::optional<std::int32_t> (value) : std::nullopt;
}

void readSampler (const XmlNode& device, const Context& context, const std::string& setPath, Collected& collected)
{
    const bool simpler = device.name == "OriginalSimpler";
    const auto* mode = valueOf (firstChild (&device, "Globals"), "PlaybackMode");
    const bool slicing = simpler && mode != nullptr && *mode == "2";
    const auto parts = children (path (&device, { "Player", "MultiSampleMap", "SampleParts" }), "MultiSamplePart");

    for (std::size_t p = 0; p < parts.size(); ++p)
    {
        const auto& part = *parts[p];

        // A part without a file reference is left out of both lists, which keeps them parallel. It
        // still uses up its number: if the second of three parts is skipped, the third is still
        // named "3".
        if (path (&part, { "SampleRef", "FileRef" }) == nullptr)
            continue;

        SampleReference reference;
        readSampleReference (part, "Instrument " + context.trackKey, setPath, reference);

        InstrumentSample sample;
        sample.external = "true";
        sample.trackDawId = context.trackKey;

        // The pad's note wins over the part's own key range, so every sample below a pad gets that
        // single key.
        if (context.note)
        {
            sample.device = "ableton_drum_rack";
            sample.part = context.name;
            sample.keyLow = sample.keyHigh = *context.note;
        }
        else
        {
            sample.device = simpler ? "ableton_simpler" : "ableton_sampler";
            sample.part = std::to_string (p + 1);
            const auto* range = firstChild (&part, "KeyRange");
            // Both bounds must be readable and in order; otherwise the two keys stay unset
            // together.
            const auto low = keyNumber (valueOf (range, "Min"));
            const auto high = keyNumber (valueOf (range, "Max"));

            // A slicing Simpler spreads its slices over keys the set does not store.
            if (low && high && ! slicing && *high >= *low)
            {
                sample.keyLow = low;
                sample.keyHigh = high;
            }
        }

        if (slicing)
            ++collected.slicingSamples;

        collected.references.push_back (std::move (reference));
        collected.samples.push_back (std::move (sample));
    }
}

void readDevices (const XmlNode* devices, const Context& context, const std::string& setPath, Collected& collected)
{
    for (const auto* device : children (devices, ""))
    {
        if (device->name == "OriginalSimpler" || device->name == "MultiSampler")
        {
            readSampler (*device, context, setPath, collected);
            continue;
        }

        if (device->name != "DrumGroupDevice" && device->name != "InstrumentGroupDevice")
            continue;

        for (const auto* branch : children (firstChild (device, "Branches"), ""))
        {
            // Each branch changes its own copy, so one pad's note and name never leak into the
            // next branch.
            auto inner = context;

            // Live counts pads down from 128; a pad inside a pad keeps the outer pad's key.
            if (branch->name == "DrumBranch" && ! context.note)
            {
                // A ReceivingNote of 92 becomes note 128 - 92 = 36. A 0 would give 128, which is
                // no MIDI note, so it counts as unknown. Without a note, the devices inside are
                // read by their own key ranges, and a pad nested further down may still set one.
                const auto received = keyNumber (valueOf (firstChild (branch, "BranchInfo"), "ReceivingNote"));
                inner.note = received && *received >= 1 ? std::optional<std::int32_t> (128 - *received) : std::nullopt;
                const auto* name = valueOf (firstChild (branch, "Name"), "EffectiveName");
                inner.name = name != nullptr ? *name : std::string();
            }

            readDevices (chainDevices (firstChild (branch, "DeviceChain")), inner, setPath, collected);
        }
    }
}
} // namespace

void readAbletonInstruments (const XmlNode& root, const std::string& setPath, AbletonConversion& conversion)
{
    Collected collected;

    for (const auto& numbered : numberedTracks (firstChild (&root, "LiveSet")))
    {
        if (numbered.track->name != "MidiTrack")
            continue;

        Context context;
        // Position 3 gives "als_track_3", the key that the track's samples carry and their
        // references repeat as a location.
        context.trackKey = "als_track_" + std::to_string (numbered.position);
        readDevices (trackDevices (*numbered.track), context, setPath, collected);
    }

    conversion.instrumentSampleRefs = std::move (collected.references);
    conversion.instrumentSamples = std::move (collected.samples);

    if (collected.slicingSamples > 0)
        conversion.findings.push_back ({ tonvik::finding ("instrument_slicing_tasten_unbekannt"), std::to_string (collected.slicingSamples) + " Samples",
                                         collected.slicingSamples });
}
} // namespace tonvik
