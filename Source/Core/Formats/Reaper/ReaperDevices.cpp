/*
 * Reads plug-in devices from the effect chains in a project's token tree. One walker visits the
 * chains of the tracks and the master, and both the device reading and the count of unread kinds
 * go through it, so they cover the same chains. For each block the role, name and vendor come from
 * the display text, then the format, file name and id from its values. That order matters, since
 * the identity step clears the vendor of "JS" blocks. A block that lacks something is skipped or
 * leaves fields empty; it does not stop the reading.
 */
#include "Core/Formats/Reaper/ReaperDevices.h"

#include "Core/Bytes/NumberText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace tonvik::reaper
{
namespace
{
// A name added here also needs its own branch in readPluginIdentity, which treats whatever is not
// "CLAP", "JS" or "AU" as a VST.
bool isPluginBlock (std::string_view name) noexcept
{
    return name == "VST" || name == "AU" || name == "CLAP" || name == "JS";
}

// Must share no name with isPluginBlock, or a block would be both listed as a device and counted
// as unread.
bool isUnreadPluginBlock (std::string_view name) noexcept
{
    return name == "LV2" || name == "DX" || name == "VIDEO_EFFECT";
}

/** The digits in front of a "<" that is not the value's first character, else nothing. */
std::optional<std::string_view> digitsBeforeAngle (std::string_view value)
{
    // "1234<56" gives "1234"; "<56", "12a<56" and "1234" give nothing.
    const auto angle = value.find ('<');
    if (angle == std::string_view::npos || angle == 0 || ! allDigits (value.substr (0, angle)))
        return std::nullopt;
    return value.substr (0, angle);
}

/** The 32 characters after the first "{" when the first "}" stands 33 after it, upper-cased. */
std::optional<std::string> bracedClassId (std::string_view value)
{
    const auto open = value.find ('{');
    const auto close = value.find ('}');
    // A distance of 33 leaves exactly 32 characters between the braces. They are not checked to be
    // hex digits; the loop below just raises a to f, so the case in the file does not change the
    // id.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || close - open != 33)
        return std::nullopt;
    std::string id (value.substr (open + 1, 32));
    for (auto& c : id)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char> (c - 'a' + 'A');
    return id;
}

/** The four printable characters of a decimal 32-bit number, most significant first; empty
    for anything else. */
std::string fourCharacterCode (const std::string& value)
{
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const auto number = std::strtoull (value.c_str(), &end, 10);
    // Refuses text without digits, text with anything after the digits, and numbers beyond 32
    // bits.
    if (end == value.c_str() || end != value.c_str() + value.size() || errno == ERANGE
        || number > std::numeric_limits<std::uint32_t>::max())
        return {};
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Takes one byte per round from the top: 1635083896 is 0x61756678 and gives "aufx". A byte
        // above 126 is refused whether char is signed or not, as it then is either negative or too
        // large.
        const auto c = static_cast<char> ((number >> shift) & 0xFF);
        if (c < 32 || c > 126)
            return {};
        code += c;
    }
    return code;
}

/** The value whose text a block shows: a "JS" block names its effect in its second value. */
const std::string& displayText (const Token& block) noexcept
{
    // Falls back to value 0, so callers must first make sure that the block has values.
    return block.name == "JS" && block.values.size() >= 2 ? block.values[1] : block.values[0];
}

std::string_view withoutBlanks (std::string_view text)
{
    while (text.starts_with (' '))
        text.remove_prefix (1);
    while (text.ends_with (' '))
        text.remove_suffix (1);
    return text;
}

/** The text inside a closing " (...)" at the end, and where its " (" begins. */
std::optional<std::pair<std::string_view, std::size_t>> lastParenthesis (std::string_view name)
{
    if (! name.ends_with (')'))
        return std::nullopt;
    // Searches from the end, so "Name (A) (B)" gives "B" and the position of the second " (".
    // Without a blank before the bracket, as in "Name(B)", there is no match.
    const auto open = name.rfind (" (");
    if (open == std::string_view::npos)
        return std::nullopt;
    return std::pair { name.substr (open + 2, name.size() - open - 3), open };
}

/** The channels REAPER writes after a plug-in's maker: "64 out", "16ch", "2->6ch", "mono". */
bool isChannelNote (std::string_view note)
{
    if (note == "mono")
        return true;
    // Cuts leading digits off the note and tells whether there were any. For "2->6ch" it takes
    // "2", then after the arrow "6", and leaves "ch" for the final comparison. Digits without a
    // unit are no channel note.
    const auto digits = [&note]
    {
        std::size_t count = 0;
        while (count < note.size() && note[count] >= '0' && note[count] <= '9')
            ++count;
        note.remove_prefix (count);
        return count > 0;
    };
    if (! digits())
        return false;
    if (note.starts_with ("->"))
    {
        note.remove_prefix (2);
        if (! digits())
            return false;
    }
    if (note.starts_with (' '))
        note.remove_prefix (1);
    return note == "ch" || note == "out";
}

/** Name and vendor from the display text "Prefix: Name (Vendor)", which may end in the
    plug-in's channels and pad the name with blanks before the vendor. */
void splitDisplayText (std::string_view text, ProjectDevice& device)
{
    // "VST3i: Foo (Bar) (16ch)" loses its prefix at the first blank, then "(16ch)" in the loop;
    // "Bar" becomes the vendor and "Foo" the name.
    const auto space = text.find (' ');
    auto name = space == std::string_view::npos ? text : text.substr (space + 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr (1, name.size() - 2);
    // Channel notes have to go before the vendor is read, or "16ch" would be taken for the maker.
    // The loop handles several in a row.
    for (auto note = lastParenthesis (name); note && isChannelNote (note->first); note = lastParenthesis (name))
        name = withoutBlanks (name.substr (0, note->second));
    if (const auto vendor = lastParenthesis (name))
    {
        device.vendor = std::string (vendor->first);
        // Just the last parenthesis is cut off; earlier ones remain part of the name.
        name = name.substr (0, vendor->second);
    }
    device.name = std::string (withoutBlanks (name));
}

} // namespace

std::string deviceName (const Token& block)
{
    if (block.values.empty())
        return {};
    // A throwaway device lets the name be split by the same rules as in addChain; its vendor is
    // ignored.
    ProjectDevice named;
    splitDisplayText (displayText (block), named);
    if (block.name == "JS" && named.name.empty())
    {
        // Both slash kinds separate folders here. A path that ends in one gives an empty name, and
        // addChain then skips the block.
        const std::string_view path = block.values[0];
        const auto cut = path.find_last_of ("/\\");
        return std::string (cut == std::string_view::npos ? path : path.substr (cut + 1));
    }
    return named.name;
}

namespace
{
// Expects a block with at least one value. The plug-in id stays empty when the values do not
// supply one.
void readPluginIdentity (const Token& block, ProjectDevice& device)
{
    const auto& values = block.values;
    if (block.name == "CLAP")
    {
        device.format = "clap";
        if (values.size() >= 2)
            device.pluginId = "clap:" + values[1];
        return;
    }
    if (block.name == "JS")
    {
        device.format = "builtin";
        device.fileName = values[0];
        device.pluginId = "builtin:reaper:" + values[0];
        // Undoes a vendor that splitDisplayText took from a parenthesis in the effect's display
        // text.
        device.vendor.clear();
        return;
    }
    if (block.name == "AU")
    {
        device.format = "au";
        if (values.size() >= 6)
        {
            const auto type = fourCharacterCode (values[3]), subtype = fourCharacterCode (values[4]),
                       maker = fourCharacterCode (values[5]);
            // The id needs all three codes; one unreadable code leaves it empty while the format
            // stays "au".
            if (! type.empty() && ! subtype.empty() && ! maker.empty())
                device.pluginId = "au:" + type + ":" + subtype + ":" + maker;
        }
        return;
    }

    // Compares just the start, so "VST3i: ..." counts as "vst3" too.
    device.format = values[0].starts_with ("VST3") ? "vst3" : "vst2";
    if (values.size() >= 2)
        device.fileName = values[1];
    // The first value in either shape decides. Within one value, digits before "<" are tried ahead
    // of a braced class id.
    for (const auto& value : values)
    {
        if (const auto digits = digitsBeforeAngle (value))
        {
            device.pluginId = "vst2:" + std::string (*digits);
            return;
        }
        if (const auto classId = bracedClassId (value))
        {
            device.pluginId = "vst3:" + *classId;
            return;
        }
    }
    // The loop has already ruled out digits before "<", so what can still be found here is the
    // plain fifth value.
    if (device.format == "vst2")
        if (const auto digits = vst2PluginDigits (block))
            device.pluginId = "vst2:" + *digits;
}

void addChain (const Token& chain, const std::optional<std::string>& track, const std::string& channel,
               std::vector<ProjectDevice>& devices)
{
    std::int32_t slot = 0;
    for (const auto& block : chain.children)
    {
        if (! isPluginBlock (block.name) || block.values.empty())
            continue;
        // A "JS" block dropped below for its empty name still uses up a slot, so later devices
        // keep their place. Unread kinds and blocks without values take none.
        const auto thisSlot = slot;
        if (slot < std::numeric_limits<std::int32_t>::max())
            ++slot;

        ProjectDevice device;
        device.trackDawId = track;
        device.channel = channel;
        device.slot = thisSlot;
        device.role = isInstrumentBlock (block) ? "instrument" : "audioFX";
        splitDisplayText (displayText (block), device);
        // Replaces the split name, which matters for "JS" blocks that fall back to their path.
        device.name = deviceName (block);
        if (device.name.empty() && block.name == "JS")
            continue;
        readPluginIdentity (block, device);
        devices.push_back (std::move (device));
    }
}
} // namespace

std::string trackKey (std::size_t index)
{
    return "reaper_track_" + std::to_string (index);
}

namespace
{
/** Calls `visit` with every track's effect chain and its track key, then with the master's
    chain and no key, in file order. */
template <typename Visit>
void forEachChain (const Token& root, Visit&& visit)
{
    std::size_t trackIndex = 0;
    for (const auto& child : root.children)
    {
        if (child.name == "TRACK")
        {
            // The index grows for every track, including those without a chain, so a key always
            // gives the track's position among all tracks.
            const auto key = trackKey (trackIndex++);
            for (const auto& chain : child.children)
                if (chain.name == "FXCHAIN")
                    visit (chain, std::optional<std::string> (key));
        }
        else if (child.name == "MASTERFXLIST")
        {
            visit (child, std::optional<std::string>());
        }
    }
}
} // namespace

void readDevices (const Token& root, std::vector<ProjectDevice>& devices)
{
    // An absent track key marks the master chain, which is told apart by the channel "Master".
    forEachChain (root, [&devices] (const Token& chain, const std::optional<std::string>& track)
                  { addChain (chain, track, track ? std::string() : std::string ("Master"), devices); });
}

std::map<std::string, std::int32_t, std::less<>> unreadPluginBlocks (const Token& root)
{
    std::map<std::string, std::int32_t, std::less<>> counts;
    forEachChain (root, [&counts] (const Token& chain, const std::optional<std::string>&)
    {
        // Blocks without values count here, unlike in addChain, because the name alone decides.
        for (const auto& block : chain.children)
            if (isUnreadPluginBlock (block.name))
                if (auto& count = counts[block.name]; count < std::numeric_limits<std::int32_t>::max())
                    ++count;
    });
    return counts;
}

bool isInstrumentBlock (const Token& block) noexcept
{
    if (block.values.empty())
        return false;
    const std::string_view text = displayText (block);
    // Without a colon the whole text is the prefix. The size test also keeps back() from being
    // called on an empty view.
    const auto prefix = text.substr (0, text.find (':'));
    return prefix.size() >= 2 && prefix.back() == 'i';
}

std::optional<std::string> vst2PluginDigits (const Token& block)
{
    // All values are searched for digits before "<" first; the plain fifth value is considered
    // only when none has them.
    for (const auto& value : block.values)
        if (const auto digits = digitsBeforeAngle (value))
            return std::string (*digits);
    if (block.values.size() >= 5 && allDigits (block.values[4]))
        return block.values[4];
    return std::nullopt;
}
} // namespace tonvik::reaper
