#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One chunk of an ACID project: a GUID-tagged chunk of a Wave64-like tree. */
struct AcidBlock
{
    /** 32 lower-case hex digits of the chunk GUID in stored byte order; for a list its form GUID. */
    std::string id;
    bool isList = false;
    /** Where the data starts in the document bytes (a list's form GUID skipped) and its size. */
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    /** Indexes into the document's block list; empty for plain chunks. */
    std::vector<std::size_t> children;
};

/** A read ACID project: one owned copy of the file and its blocks in pre-order. */
struct AcidDocument
{
    /** 0 when the project names none. */
    std::uint32_t version = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<AcidBlock> blocks;
    std::vector<std::size_t> topLevel;
};

struct AcidRead
{
    std::optional<AcidDocument> document;
    /** Empty when the document is present. */
    std::string error;
};

namespace acid::names
{
inline constexpr const char* project = "5a2d8fb20f23d21186af00c04f8edb8a";
inline constexpr const char* sourceList = "5b2d8fb20f23d21186af00c04f8edb8a";
inline constexpr const char* midiSource = "b5c7e0971f2d46449de8c07ff6f43b3b";
inline constexpr const char* tempo = "be3967941a398443878538bda35f409a";
inline constexpr const char* tempoChange = "07521655f6713e4e83be9dee9c5ba303";
inline constexpr const char* tracks = "47076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* track = "48076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* trackHead = "49076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* clipList = "4a076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* clip = "6a208d162123d21186b000c04f8edb8a";
inline constexpr const char* trackPaths = "1d54047b1c0adc4faeb3d4935206611d";
inline constexpr const char* path = "44030abfa7f8f44788cba63c7756ba9e";
inline constexpr const char* acidMeta = "5287535c45e3784f83b8551935b4c6f7";
inline constexpr const char* mixerList = "266cd4690b7fd211871700c04f8edb8a";
inline constexpr const char* mixer = "276cd4690b7fd211871700c04f8edb8a";
inline constexpr const char* envelopeList = "5d1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* envelopeHead = "5b1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* envelope = "5c1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* busList = "e42b0d22d37fd211871800c04f8edb8a";
inline constexpr const char* bus = "9d74b872ab14884594a939343aeef7cc";
inline constexpr const char* effectChain = "f49892f79556174b9ddb19a0912d39f3";
inline constexpr const char* trackExtra = "246cd4690b7fd211871700c04f8edb8a";
} // namespace acid::names
} // namespace tonvik
