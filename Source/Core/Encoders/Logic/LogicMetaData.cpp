#include "Core/Encoders/Logic/LogicMetaData.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Encoders/Logic/BinaryPlistWrite.h"

#include <utility>

namespace tonvikExport
{
namespace
{
using tonvik::PlistObject;

PlistObject integer (std::int64_t value)
{
    PlistObject object;
    object.kind = PlistObject::Kind::integer;
    object.integer = value;
    return object;
}

PlistObject real (double value)
{
    PlistObject object;
    object.kind = PlistObject::Kind::real;
    object.real = value;
    return object;
}

PlistObject boolean (bool value)
{
    PlistObject object;
    object.boolean = value;
    return object;
}

PlistObject text (std::string value)
{
    PlistObject object;
    object.kind = PlistObject::Kind::string;
    object.bytes = std::move (value);
    return object;
}

PlistObject list (const std::vector<std::string>& texts = {})
{
    PlistObject object;
    object.kind = PlistObject::Kind::array;
    for (const auto& item : texts)
        object.items.push_back (text (item));
    return object;
}

// Logic numbers a key 7 plus the sharps (minus the flats) of its key signature, plus 16 for
// a minor key: C major is 7, A minor 23, C minor 20.
std::int64_t signatureKeyOf (tonvik::KeyName key)
{
    // The signature of each major key by tonic, flats where they are fewer than sharps.
    static constexpr std::int64_t majorAccidentals[] = { 0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5 };
    const auto major = key.minor ? (key.tonic + 3) % 12 : key.tonic;
    return 7 + majorAccidentals[major] + (key.minor ? 16 : 0);
}
// The frame rate and surround format indexes Logic gives a new stereo project.
constexpr std::int64_t frameRateIndex = 1;
constexpr std::int64_t surroundFormatIndex = 5;
// The version of the dictionary that holds SignatureKey and the two indexes.
constexpr std::int64_t metaDataVersion = 3;
} // namespace

std::vector<std::uint8_t> logicMetaData (const LogicMetaFacts& facts)
{
    std::vector<std::string> audioFiles;
    for (const auto& name : facts.audioFiles)
        audioFiles.push_back ("Audio Files/" + name);

    const auto key = tonvik::parseKeyName (facts.key).value_or (tonvik::KeyName { 0, false });

    PlistObject root;
    root.kind = PlistObject::Kind::dictionary;
    root.entries = {
        { "SampleRate", integer (facts.sampleRate) },
        { "BeatsPerMinute", real (facts.tempo) },
        { "SongSignatureNumerator", integer (facts.numerator) },
        { "SongSignatureDenominator", integer (facts.denominator) },
        { "SongKey", text (tonvik::pitchClassName (key.tonic)) },
        { "SongGenderKey", text (key.minor ? "minor" : "major") },
        { "SignatureKey", integer (signatureKeyOf (key)) },
        { "NumberOfTracks", integer (facts.tracks) },
        { "HasARAPlugins", boolean (false) },
        { "isTimeCodeBased", boolean (false) },
        { "FrameRateIndex", integer (frameRateIndex) },
        { "SurroundFormatIndex", integer (surroundFormatIndex) },
        { "AudioFiles", list (audioFiles) },
        { "UnusedAudioFiles", list() },
        { "SamplerInstrumentsFiles", list() },
        { "PlaybackFiles", list() },
        { "ImpulsResponsesFiles", list() },
        { "QuicksamplerFiles", list() },
        { "AlchemyFiles", list() },
        { "UltrabeatFiles", list() },
        { "Version", integer (metaDataVersion) },
    };
    return writeBinaryPlist (root);
}
} // namespace tonvikExport
