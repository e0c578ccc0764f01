/*
 * Builds the key in two passes: the first lowers letters and joins white space, the second cuts
 * endings until none is left.
 */
#include "Plugins/PluginNameKey.h"

namespace tonvik
{
namespace
{
constexpr std::string_view endings[] = { ".component", ".vst3", ".vst", ".dll", ".clap", "(x64)", "_x64", " x64" };

bool isWhiteSpace (char c)
{
    // Vertical tab and form feed are kept on purpose: names that hold them stay apart.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lowered (char c)
{
    return c >= 'A' && c <= 'Z' ? char (c - 'A' + 'a') : c;
}
} // namespace

std::string pluginNameKey (std::string_view name)
{
    std::string key;
    key.reserve (name.size());
    bool pendingSpace = false;

    for (const char c : name)
    {
        if (isWhiteSpace (c))
        {
            // White space is only noted here and written before the next other character, so none
            // appears at the start or the end.
            pendingSpace = ! key.empty();
            continue;
        }
        if (pendingSpace)
            key += ' ';
        key += lowered (c);
        pendingSpace = false;
    }

    // "serum.vst3 (x64)" loses "(x64)" and its blank in the first round and ".vst3" in the second;
    // the third cuts nothing and ends the loop.
    for (bool cut = true; cut;)
    {
        cut = false;
        for (const auto ending : endings)
        {
            // A name that is nothing but an ending, such as ".vst3", stays whole, so a cut never
            // empties the key.
            if (key.size() > ending.size() && std::string_view (key).ends_with (ending))
            {
                key.resize (key.size() - ending.size());
                while (! key.empty() && key.back() == ' ')
                    key.pop_back();
                cut = true;
            }
        }
    }
    return key;
}
} // namespace tonvik
