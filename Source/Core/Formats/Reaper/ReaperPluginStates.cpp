/*
 * Pulls the saved state of each plugin out of a REAPER project and rewrites it as a preset file of
 * the plugin's format. readReaperPluginStates walks tracks and the master chain, readChain creates
 * one entry per plugin block, and startState fills in what the block's header tells. BlockReader
 * then decodes the base64 lines, checks REAPER's wrapping and writes the file. A plugin that
 * cannot be read keeps its entry, with a reason in place of bytes. One Budget is shared by all
 * chains, so what earlier plugins used counts against later ones.
 */
#include "Core/Formats/Reaper/ReaperPluginStates.h"

#include "Core/Formats/Reaper/ReaperDevices.h"
#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t chunkForm = 0xFEED5EEE;
constexpr std::uint32_t parameterForm = 0xFEED5EEF;
constexpr std::uint32_t audioUnitTag = 1001;
constexpr std::uint32_t maxPinEntries = 128;
constexpr std::uint64_t maxParameterBytes = 262147;
constexpr std::uint64_t maxBytesAfterParameters = 512;
constexpr std::size_t maxClapIdChars = 255;

// Maps a character to its six-bit value; the decoder relies on a negative value for characters
// outside the alphabet, "=" included.
constexpr auto valueOf = base64ValuesOf (standardBase64Alphabet);

/** One line in canonical base64: whole groups, padding only at the very end and no stray low
    bits before it, so that each text stands for exactly one byte sequence. */
bool appendBase64Line (std::string_view line, Bytes& out)
{
    // The empty test comes first because back() needs a character, and the multiple of four
    // guarantees that the second-last character exists.
    if (line.empty() || line.size() % 4 != 0 || line.size() > maxReaperBase64LineChars)
        return false;
    auto padding = std::size_t { 0 };
    if (line.back() == '=')
        padding = line[line.size() - 2] == '=' ? 2 : 1;

    const auto* p = reinterpret_cast<const unsigned char*> (line.data());
    // A padded last group is kept out of the fast loop: eight characters ending in "=" give 8 / 4
    // - 1 = 1 whole group.
    const auto whole = line.size() / 4 - (padding > 0 ? 1 : 0);
    for (std::size_t g = 0; g < whole; ++g, p += 4)
    {
        const int a = valueOf[p[0]], b = valueOf[p[1]], c = valueOf[p[2]], d = valueOf[p[3]];
        // OR-ing keeps the sign bit, so one test catches a bad character in any of the four
        // places, including padding in the middle of a line.
        if ((a | b | c | d) < 0)
            return false;
        // "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E and come out as the three
        // bytes 4D, 61 and 6E.
        const auto group = static_cast<std::uint32_t> (a << 18 | b << 12 | c << 6 | d);
        out.push_back (static_cast<std::uint8_t> (group >> 16));
        out.push_back (static_cast<std::uint8_t> (group >> 8));
        out.push_back (static_cast<std::uint8_t> (group));
    }
    if (padding == 0)
        return true;

    const int a = valueOf[p[0]], b = valueOf[p[1]], c = padding == 2 ? 0 : valueOf[p[2]];
    // "TQ==" passes, since Q is 16 and its low four bits are 0, and gives the byte 4D. "TR=="
    // would give the same byte but has a stray bit set, so it is refused.
    if ((a | b | c) < 0 || (padding == 2 && (b & 0x0F) != 0) || (padding == 1 && (c & 0x03) != 0))
        return false;
    out.push_back (static_cast<std::uint8_t> (a << 2 | b >> 4));
    if (padding == 1)
        out.push_back (static_cast<std::uint8_t> ((b & 0x0F) << 4 | c >> 2));
    return true;
}

// Lines that can stand among the base64 lines without being part of the data; decodeLines would
// otherwise try to decode their names.
bool passedOverInState (std::string_view name) noexcept
{
    return name == "PROGRAMENV" || name == "FLOATPOS" || name == "FXID" || name == "WAK" || name == "PRESETNAME";
}

/** The bytes a block's base64 lines stand for, decoded line by line. */
std::optional<Bytes> decodeLines (const reaper::Token& block)
{
    // An upper estimate, as padding is counted as data. It is capped before reserving, so that a
    // huge block cannot claim more than the permitted size up front.
    std::uint64_t expected = 0;
    for (const auto& line : block.children)
        if (! passedOverInState (line.name))
            expected += line.name.size() / 4 * 3;
    Bytes out;
    out.reserve (static_cast<std::size_t> (std::min (expected, maxPluginStateBytes)));
    for (const auto& line : block.children)
    {
        if (passedOverInState (line.name))
            continue;
        // The base64 text is the token's name, so a line with values or children is no data line.
        // The size is tested before each line, which limits any overshoot to a single line.
        if (out.size() > maxPluginStateBytes || ! line.values.empty() || ! line.children.empty() || ! appendBase64Line (line.name, out))
            return std::nullopt;
    }
    if (out.empty() || out.size() > maxPluginStateBytes)
        return std::nullopt;
    return out;
}

/** Where REAPER's wrapping puts the length word: after the form tag and the two pin lists. */
std::optional<std::size_t> lengthOffset (const Bytes& data)
{
    // Enough bytes for the form word at 4 and the input count at 8. Every block that passes this
    // function therefore has those words, and the callers read them without a further size test.
    if (data.size() < 12)
        return std::nullopt;
    const auto inputs = readLe32 (data.data() + 8);
    // The count is limited before it is used in the offsets below, so that the 32-bit product 8 *
    // inputs cannot wrap.
    if (inputs > maxPinEntries || data.size() < 16 + 8 * std::size_t { inputs })
        return std::nullopt;
    const auto outputs = readLe32 (data.data() + 12 + 8 * inputs);
    // Each pin entry takes 8 bytes. Two inputs and two outputs put the length word at 16 + 8 * 4 =
    // 48, and the data must then have at least 52 bytes.
    const auto at = 16 + 8 * (std::size_t { inputs } + outputs);
    if (outputs > maxPinEntries || data.size() < at + 4)
        return std::nullopt;
    return at;
}

/** A block's decoded state with the place and value of its length word. */
struct Wrapped
{
    Bytes data;
    // Position and length are held in 64 bits, so that sums such as p + 12 + length cannot wrap,
    // even with the largest 32-bit length.
    std::uint64_t at = 0;
    std::uint64_t length = 0;
};

std::optional<Wrapped> wrappedState (const reaper::Token& block)
{
    auto data = decodeLines (block);
    const auto at = data ? lengthOffset (*data) : std::nullopt;
    if (! at)
        return std::nullopt;
    const auto length = readLe32 (data->data() + *at);
    return Wrapped { std::move (*data), *at, length };
}

/** The program and flag word that both VST2 forms keep behind the length. */
bool programWordValid (const std::uint8_t* p) noexcept
{
    // Reads four bytes, so the caller must have checked that they are there.
    return readLe16 (p) != 0xFFFF && (p[2] == 0x00 || p[2] == 0x10) && p[3] == 0;
}

struct Budget
{
    std::uint64_t limit = maxPluginStatesTotalBytes;
    std::uint64_t used = 0;

    // Use can pass the limit, and a plain subtraction would then wrap to a huge number, so the
    // room stops at 0.
    std::uint64_t room() const noexcept { return used >= limit ? 0 : limit - used; }
};

// Each reader returns an empty text on success, or the reason for failure, and adds to the shared
// budget only when it succeeds.
struct BlockReader
{
    Budget& budget;

    std::string_view vst2 (const reaper::Token& block, ExportPluginState& state)
    {
        const auto digits = reaper::vst2PluginDigits (block);
        if (! digits)
            return reaperVst2IdReason;
        // Set before the state is checked, so an entry whose state is refused still names its
        // plugin.
        state.pluginId = "vst2:" + *digits;

        std::uint64_t number = 0;
        // The limit is tested after each digit, so the 64-bit number never comes near overflowing,
        // however many digits there are. 4294967295 passes and 4294967296 does not.
        for (const char c : *digits)
            if ((number = number * 10 + static_cast<std::uint64_t> (c - '0')) > 0xFFFFFFFFull)
                return reaperVst2StateReason;
        const auto uniqueId = static_cast<std::uint32_t> (number);

        const auto wrapped = wrappedState (block);
        if (! wrapped)
            return reaperVst2StateReason;
        const auto* d = wrapped->data.data();
        const std::uint64_t size = wrapped->data.size(), p = wrapped->at, length = wrapped->length;
        const auto form = readLe32 (d + 4);

        Bytes file;
        if (form == parameterForm)
        {
            // The two marker words count towards the length, so a length of 20 means (20 - 8) / 4
            // = 3 parameters, and 12 is the least, with one. The size test stands before the reads
            // it protects.
            if (length % 4 != 0 || length < 12 || length - 8 > maxParameterBytes || p + 12 + length > size
                || readLe32 (d + p + 4) != 0 || ! programWordValid (d + p + 8) || readLe32 (d + p + 12) != 0xDEADBEEF
                || readLe32 (d + p + 16) != 0xDEADF00D || size - (p + 12 + length) > maxBytesAfterParameters)
                return reaperVst2StateReason;
            std::vector<std::uint32_t> words ((length - 8) / 4);
            for (std::size_t i = 0; i < words.size(); ++i)
            {
                // The float is only a view for checking; the words are passed on as read, so each
                // parameter keeps its exact bits. Values that are not finite or lie outside 0..1
                // refuse the whole state.
                words[i] = readLe32 (d + p + 20 + 4 * i);
                float value = 0;
                std::memcpy (&value, &words[i], sizeof value);
                if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
                    return reaperVst2StateReason;
            }
            if (! writeVstParameterProgram (uniqueId, 1, {}, words, file))
                return reaperVst2StateReason;
            // Replaces the "fxb" that startState set, because this form is written as a program
            // rather than a bank.
            state.stateKind = "fxp";
        }
        else if (form == chunkForm)
        {
            if (p + 12 > size || p + 12 + length > size || readLe32 (d + p + 4) != 1 || ! programWordValid (d + p + 8))
                return reaperVst2StateReason;
            const auto end = size, tail = p + 12 + length;
            // What follows the chunk must be a zero byte, a run without zeros, another zero byte
            // and four closing bytes of which only the first may be 0x10. An empty run gives the
            // minimum of 6 bytes, a run of four gives 10.
            if (end - tail < 6 || d[tail] != 0 || d[end - 5] != 0 || (d[end - 4] != 0x00 && d[end - 4] != 0x10) || d[end - 3] != 0
                || d[end - 2] != 0 || d[end - 1] != 0)
                return reaperVst2StateReason;
            for (auto i = tail + 1; i < end - 5; ++i)
                if (d[i] == 0)
                    return reaperVst2StateReason;
            // Only a view into the decoded data, which stays alive until the file has been
            // written.
            const std::span<const std::uint8_t> chunk (d + p + 12, static_cast<std::size_t> (length));
            if (! writeVstBankChunk (uniqueId, 1, readLe16 (d + p + 8), chunk, file))
                return reaperVst2StateReason;
        }
        else
        {
            return reaperVst2StateReason;
        }
        budget.used += file.size();
        state.stateBytes = std::move (file);
        return {};
    }

    /** The one clean "{" + 32 hexadecimal digits + "}" among the block's values, upper-cased. */
    static std::optional<std::string> vst3ClassId (const reaper::Token& block)
    {
        // Values without an opening brace are passed over. A second value with one, or one that is
        // malformed, makes the id ambiguous and ends the search with nothing.
        std::optional<std::string> found;
        for (const std::string_view value : block.values)
        {
            const auto open = value.find ('{');
            if (open == std::string_view::npos)
                continue;
            const auto close = value.find_first_of ("{}", open + 1);
            // The closing brace has to be 33 places after the opening one, which leaves exactly 32
            // characters. Searching for either brace makes a nested opening brace fail too.
            if (found || close == std::string_view::npos || value[close] != '}' || close - open != 33
                || value.find_first_of ("{}", close + 1) != std::string_view::npos)
                return std::nullopt;
            std::string id (value.substr (open + 1, 32));
            for (auto& c : id)
            {
                if (c >= 'a' && c <= 'f')
                    c = static_cast<char> (c - 'a' + 'A');
                else if (! ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                    return std::nullopt;
            }
            found = std::move (id);
        }
        return found;
    }

    std::string_view vst3 (const reaper::Token& block, ExportPluginState& state)
    {
        auto classId = vst3ClassId (block);
        if (! classId)
            return reaperVst3IdReason;
        state.pluginId = "vst3:" + *classId;

        const auto wrapped = wrappedState (block);
        if (! wrapped || readLe32 (wrapped->data.data() + 4) != chunkForm)
            return reaperVst3StateReason;
        const auto* d = wrapped->data.data();
        const std::uint64_t size = wrapped->data.size(), p = wrapped->at, length = wrapped->length;
        // The 16 bytes cover the four words around the two parts: the component size, a word of 1,
        // the controller size and a word of 0.
        if (length < 16 || p + 12 + length > size || readLe32 (d + p + 4) != 1)
            return reaperVst3StateReason;
        const auto flags = readLe32 (d + p + 8);
        const std::uint64_t component = readLe32 (d + p + 12);
        // A length of at least component + 16 ensures that the controller's size word and the zero
        // word after it lie inside the data before they are read.
        if ((flags != 0 && flags != 0x0010FFFF && flags != 0x0000FFFF) || length < component + 16 || readLe32 (d + p + 16) != 1)
            return reaperVst3StateReason;
        const auto c = p + 20 + component;
        const std::uint64_t controller = readLe32 (d + c);
        // The parts must fill the length exactly: a component of 100 and a controller of 20 need
        // 100 + 20 + 16 = 136.
        if (length != component + controller + 16 || readLe32 (d + c + 4) != 0)
            return reaperVst3StateReason;
        if (component > maxPluginStateBytes || component > budget.room())
            return reaperVst3StateReason;

        VstPreset preset;
        preset.classId = std::move (*classId);
        preset.component.assign (d + p + 20, d + c);
        preset.controller.assign (d + c + 8, d + c + 8 + controller);
        // Set even when the controller part has no bytes, since its size word was present.
        preset.hasController = true;
        Bytes file;
        if (! writeVstPreset (preset, file))
            return reaperVst3WriteReason;
        budget.used += component + controller;
        state.stateBytes = std::move (file);
        return {};
    }

    std::string_view audioUnit (const reaper::Token& block, ExportPluginState& state)
    {
        const auto wrapped = wrappedState (block);
        if (! wrapped || readLe32 (wrapped->data.data()) != audioUnitTag || readLe32 (wrapped->data.data() + 4) != 0)
            return reaperAuStateReason;
        const auto* d = wrapped->data.data();
        const std::uint64_t size = wrapped->data.size(), p = wrapped->at, length = wrapped->length;
        // The text starts right after the length word and is followed by a word of 1 and six more
        // bytes, with nothing beyond. With the length word at 48 and 100 bytes of text, the size
        // must be 48 + 14 + 100 = 162.
        if (length == 0 || p + 14 + length != size || readLe32 (d + p + 4 + length) != 1)
            return reaperAuStateReason;

        const std::string_view text (reinterpret_cast<const char*> (d + p + 4), static_cast<std::size_t> (length));
        std::uint32_t type = 0, subtype = 0, manufacturer = 0;
        // The block's own header is not used for the id; the three codes come from the preset text
        // itself.
        if (! readAuPluginCodes (text, type, subtype, manufacturer))
            return reaperAuStateReason;
        const auto guid = studioOneAuGuid (type, subtype, manufacturer);
        if (! guid)
            return reaperAuStateReason;
        state.pluginId = "au:" + *guid;
        // The text is stored as it is, without a file around it. It has to be copied, because the
        // view ends with the decoded data. The plugin id, unlike in the other readers, is set only
        // after everything has passed.
        state.stateBytes.assign (text.begin(), text.end());
        budget.used += length;
        return {};
    }

    std::string_view clap (const reaper::Token& block, ExportPluginState& state)
    {
        if (block.values.size() < 2 || block.values[1].empty() || block.values[1].size() > maxClapIdChars)
            return reaperClapIdReason;
        const auto& id = block.values[1];
        state.pluginId = "clap:" + id;

        // CLAP data has no pin lists or length word, so the decoded lines go straight into the
        // preset. A missing "STATE" block and one that cannot be decoded give the same reason.
        const auto* stateBlock = reaper::entry (block, "STATE");
        const auto data = stateBlock != nullptr ? decodeLines (*stateBlock) : std::nullopt;
        Bytes file;
        if (! data || ! writeClapPreset (id, *data, file) || file.size() > budget.room())
            return reaperClapStateReason;
        budget.used += file.size();
        state.stateBytes = std::move (file);
        return {};
    }
};

bool isPluginBlock (std::string_view name) noexcept
{
    return name == "VST" || name == "AU" || name == "CLAP" || name == "JS";
}

// Expects a block that isPluginBlock accepted, as anything other than the three named formats
// becomes "builtin". The state kind for VST2 is provisional, since vst2 may still change it.
void startState (const reaper::Token& block, ExportPluginState& state)
{
    if (block.name == "VST")
    {
        const bool vst3 = ! block.values.empty() && block.values[0].starts_with ("VST3");
        state.format = vst3 ? "vst3" : "vst2";
        state.stateKind = vst3 ? "vstpreset" : "fxb";
    }
    else if (block.name == "AU")
    {
        state.format = "au";
        state.stateKind = "aupreset";
    }
    else if (block.name == "CLAP")
    {
        state.format = "clap";
        state.stateKind = "clap-preset";
    }
    else
    {
        state.format = "builtin";
    }
    // The name the project's device list uses, so that the export matches the state to it.
    state.deviceName = reaper::deviceName (block);
    // Without values the role is left unset instead of being guessed.
    if (! block.values.empty())
        state.role = reaper::isInstrumentBlock (block) ? "instrument" : "audioFX";
}

void readChain (const reaper::Token& chain, const std::string& trackKey, Budget& budget, std::vector<ExportPluginState>& states)
{
    const reaper::Token* previous = nullptr;
    std::int32_t index = 0;
    BlockReader reader { budget };
    for (const auto& block : chain.children)
    {
        // The window and id lines REAPER writes between a bypass line and its plugin.
        if (block.name == "WAK" || block.name == "FLOATPOS" || block.name == "FXID")
            continue;
        // A bypass line counts only for the plugin straight after it, apart from the lines skipped
        // above. For two plugins in a row, the second one sees the first here and its enabled
        // state stays unset.
        const auto* before = previous;
        previous = &block;
        if (! isPluginBlock (block.name))
            continue;

        ExportPluginState state;
        state.trackKey = trackKey;
        // Blocks that are refused later also take a number, so the index remains the plugin's
        // place within the chain.
        state.trackIndex = index;
        if (index < std::numeric_limits<std::int32_t>::max())
            ++index;
        startState (block, state);
        if (before != nullptr && before->name == "BYPASS" && ! before->values.empty())
        {
            if (before->values[0] == "0")
                state.enabled = true;
            else if (before->values[0] == "1")
                state.enabled = false;
        }

        // The order matters: an empty track key marks the master chain, which is refused before
        // any decoding. "JS" has to be caught before the last branch, which treats whatever is
        // left as CLAP.
        std::string_view reason;
        if (trackKey.empty())
            reason = reaperMasterReason;
        else if (block.name == "JS")
            reason = reaperFormatReason;
        else if (state.format == "vst2")
            reason = reader.vst2 (block, state);
        else if (state.format == "vst3")
            reason = reader.vst3 (block, state);
        else if (state.format == "au")
            reason = reader.audioUnit (block, state);
        else
            reason = reader.clap (block, state);
        // Only the bytes are dropped; name, index, role and any plugin id already found stay in
        // the entry next to the reason.
        if (! reason.empty())
        {
            state.reason = std::string (reason);
            state.stateBytes.clear();
        }
        states.push_back (std::move (state));
    }
}
} // namespace

std::vector<ExportPluginState> readReaperPluginStates (const std::uint8_t* bytes, std::size_t length)
{
    return readReaperPluginStates (bytes, length, maxPluginStatesTotalBytes);
}

std::vector<ExportPluginState> readReaperPluginStates (const std::uint8_t* bytes, std::size_t length, std::uint64_t budgetBytes)
{
    // Missing, empty or oversized input gives an empty list, the same result as a project that
    // cannot be parsed.
    if (bytes == nullptr || length == 0 || length > maxPluginStatesTotalBytes)
        return {};
    const auto read = reaper::read (std::string_view (reinterpret_cast<const char*> (bytes), length));
    if (! read.document)
        return {};

    std::vector<ExportPluginState> states;
    Budget budget { budgetBytes };
    std::size_t trackIndex = 0;
    for (const auto& child : read.document->root.children)
    {
        if (child.name == "TRACK")
        {
            // The index advances for every track, with or without a plugin chain, so a key
            // reflects the track's place among all tracks.
            const auto key = reaper::trackKey (trackIndex++);
            for (const auto& chain : child.children)
                if (chain.name == "FXCHAIN")
                    readChain (chain, key, budget, states);
        }
        else if (child.name == "MASTERFXLIST")
        {
            readChain (child, {}, budget, states);
        }
    }
    return states;
}
} // namespace tonvik
