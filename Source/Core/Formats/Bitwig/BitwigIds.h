#pragma once

#include <cstdint>

/*  The class ids and field keys of Bitwig's object stream that the import reads: the file
    format's own integers. A key names a field within the objects that carry it, so one key
    (687, a position) serves many classes; some numbers are both a class and a key (163, 227,
    238, 421) with no relation between the two. */
namespace tonvik::bitwig
{
namespace cls
{
// Document and transport
inline constexpr std::int32_t documentRoot = 46;
inline constexpr std::int32_t transport = 215;
inline constexpr std::int32_t tempoParameter = 1217;
inline constexpr std::int32_t timeSignatureParameter = 2036;
inline constexpr std::int32_t timeSignatureRecord = 246; ///< the transport's time signature before 2.4
inline constexpr std::int32_t tempoAutomation = 905;
inline constexpr std::int32_t tempoPoint = 903;
inline constexpr std::int32_t timeSignatureAutomation = 2033;
inline constexpr std::int32_t timeSignaturePoint = 96;

// Tracks and their mixer automation
inline constexpr std::int32_t trackGroup = 477;
inline constexpr std::int32_t track = 144;
inline constexpr std::int32_t automationLane = 573;
inline constexpr std::int32_t automationSource = 241; ///< also the MIDI lane's source record
inline constexpr std::int32_t curveHead = 676;

// Clip holders and their wrappers
inline constexpr std::int32_t arrangementClips = 82;
inline constexpr std::int32_t trackWrapper = 225;
inline constexpr std::int32_t trackWrapperOther = 3831;
inline constexpr std::int32_t sceneHolder = 269;
inline constexpr std::int32_t sceneHolderWrapper = 3833;
inline constexpr std::int32_t scene = 109;
inline constexpr std::int32_t launcherSlots = 30;
inline constexpr std::int32_t launcherSlot = 227;
inline constexpr std::int32_t markerHolder = 618;
inline constexpr std::int32_t markerHolderWrapper = 121;
inline constexpr std::int32_t cueMarker = 614;

// Note clips
inline constexpr std::int32_t noteClip = 71;
inline constexpr std::int32_t noteContent = 191;
inline constexpr std::int32_t noteContentWrapper = 3776;
inline constexpr std::int32_t timing = 615; ///< loop settings of note clips, play start and loop of audio clips
inline constexpr std::int32_t playStart = 617;
inline constexpr std::int32_t loopRegion = 88;
inline constexpr std::int32_t noteContainer = 1740;
inline constexpr std::int32_t pitchRow = 66;
inline constexpr std::int32_t note = 102;
inline constexpr std::int32_t noteVolume = 683;
inline constexpr std::int32_t channelCurve = 60; ///< also a curve clip's content on a MIDI lane
inline constexpr std::int32_t pointHolder = 110;
inline constexpr std::int32_t curvePoint = 264;

// Curve clips on a track's MIDI lanes
inline constexpr std::int32_t curveClipHolder = 3473;
inline constexpr std::int32_t curveClip = 3472;
inline constexpr std::int32_t curveContentWrapper = 3772;

// Audio clips
inline constexpr std::int32_t audioClip = 238;
inline constexpr std::int32_t audioContent = 261;
inline constexpr std::int32_t audioContentWrapper = 3778;
inline constexpr std::int32_t audioLanes = 1742;
inline constexpr std::int32_t audioLane = 206;
inline constexpr std::int32_t audioEvent = 212;
inline constexpr std::int32_t stretch = 159;
inline constexpr std::int32_t sampleHolder = 475;
inline constexpr std::int32_t warpMarkers = 139;
inline constexpr std::int32_t warpMarker = 67;

// Files and samples
inline constexpr std::int32_t locationList = 692;
inline constexpr std::int32_t location = 42;
inline constexpr std::int32_t fileReference = 1190;
inline constexpr std::int32_t fileReferenceOther = 1191;
inline constexpr std::int32_t sample = 1193;
inline constexpr std::int32_t instrumentSample = 528;
inline constexpr std::int32_t instrumentSampleWrapper = 5611;
inline constexpr std::int32_t keyZone = 538;
inline constexpr std::int32_t drumPad = 594;
inline constexpr std::int32_t neverEntered = 1401;

// Devices
inline constexpr std::int32_t builtinDevice = 163;
inline constexpr std::int32_t vst2Plugin = 421;
inline constexpr std::int32_t vst2Device = 422;
inline constexpr std::int32_t vst3Plugin = 1832;
inline constexpr std::int32_t vst3Device = 1833;
inline constexpr std::int32_t clapPlugin = 4114;
inline constexpr std::int32_t clapDevice = 4116;
} // namespace cls

namespace key
{
// Positions and lists, shared by many classes
inline constexpr std::int32_t position = 687; ///< a clip's, note's, point's or marker's time in beats
inline constexpr std::int32_t length = 38;
inline constexpr std::int32_t muted = 4344;
inline constexpr std::int32_t items = 543; ///< notes, events, points, markers, clips
inline constexpr std::int32_t lanes = 6347; ///< pitch rows of a note container, lanes of an audio clip

// Transport
inline constexpr std::int32_t parameterValue = 712;
inline constexpr std::int32_t packedTimeSignature = 7358;
inline constexpr std::int32_t signatureNumerator = 622;
inline constexpr std::int32_t signatureDenominator = 623;
inline constexpr std::int32_t tempoPointValue = 655;
inline constexpr std::int32_t segmentKind = 13726;
inline constexpr std::int32_t timeSignaturePointValue = 227;

// Tracks, groups and mixer
inline constexpr std::int32_t groupTracks = 1246;
inline constexpr std::int32_t groupTracksMore = 1247;
inline constexpr std::int32_t groupMaster = 1248;
inline constexpr std::int32_t trackType = 2343;
inline constexpr std::int32_t trackName = 347;
inline constexpr std::int32_t trackColour = 1356;
inline constexpr std::int32_t mixer = 357;
inline constexpr std::int32_t volume = 420;
inline constexpr std::int32_t pan = 421;
inline constexpr std::int32_t automationHolders = 11721;
inline constexpr std::int32_t automationLanes = 1210;
inline constexpr std::int32_t automatedParameter = 65;
inline constexpr std::int32_t laneEvents = 11660;
inline constexpr std::int32_t innerEvents = 13740; ///< also a MIDI lane's own curve
inline constexpr std::int32_t output = 2199;
inline constexpr std::int32_t outputTrack = 2203;
inline constexpr std::int32_t laneSourceKind = 4923;

// Clips
inline constexpr std::int32_t clipName = 646;
inline constexpr std::int32_t clipColour = 640;
inline constexpr std::int32_t loopSwitch = 2449;
inline constexpr std::int32_t pitch = 238;
inline constexpr std::int32_t channel = 9857;
inline constexpr std::int32_t velocity = 239;
inline constexpr std::int32_t releaseVelocity = 240;
inline constexpr std::int32_t curves = 1181;
inline constexpr std::int32_t curveLoop = 2441;
inline constexpr std::int32_t expressionKind = 3064;
inline constexpr std::int32_t curveChannel = 9989;
inline constexpr std::int32_t controller = 3065;
inline constexpr std::int32_t pointValue = 655;
inline constexpr std::int32_t shape = 2982;

// Scenes and markers
inline constexpr std::int32_t scenes = 659;
inline constexpr std::int32_t sceneName = 265;
inline constexpr std::int32_t sceneColour = 9708;
inline constexpr std::int32_t slots = 561;
inline constexpr std::int32_t slotClip = 576;
inline constexpr std::int32_t markerName = 2443;
inline constexpr std::int32_t markerColour = 3666;

// Audio events
inline constexpr std::int32_t audioOffset = 3076;
inline constexpr std::int32_t audioPlayStop = 3077;
inline constexpr std::int32_t stretchMode = 1200;
inline constexpr std::int32_t reversed = 4269;
inline constexpr std::int32_t sampleRate = 148;
inline constexpr std::int32_t duration = 149;
inline constexpr std::int32_t channels = 150;
inline constexpr std::int32_t contentTime = 166;

// Files and samples
inline constexpr std::int32_t relativePath = 3386;
inline constexpr std::int32_t locations = 3163;
inline constexpr std::int32_t absolutePath = 59;
inline constexpr std::int32_t packagePath = 3284;
inline constexpr std::int32_t memberName = 4024;
inline constexpr std::int32_t zoneLowKey = 1903;
inline constexpr std::int32_t zoneHighKey = 1904;
inline constexpr std::int32_t padKey = 2277;

// Devices
inline constexpr std::int32_t deviceChain = 356;
inline constexpr std::int32_t chainDevices = 324;
inline constexpr std::int32_t plugin = 407;
inline constexpr std::int32_t deviceName = 154;
inline constexpr std::int32_t vendor = 155;
inline constexpr std::int32_t builtinId = 153;
inline constexpr std::int32_t pluginId = 3300;
inline constexpr std::int32_t clapId = 11977;
inline constexpr std::int32_t role = 157;
inline constexpr std::int32_t category = 156;
inline constexpr std::int32_t enabled = 163;
inline constexpr std::int32_t stateFile = 3045;
} // namespace key

/** The track tree that the meta block's "structure" entry keeps as a little object stream of
    its own, with the names Bitwig shows for tracks the user never named. */
namespace shown
{
inline constexpr std::int32_t project = 2770;
inline constexpr std::int32_t name = 2769;
inline constexpr std::int32_t tracks = 2766;
inline constexpr std::int32_t effectTracks = 2767;
inline constexpr std::int32_t master = 2768;
} // namespace shown
} // namespace tonvik::bitwig
