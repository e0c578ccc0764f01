#include "Plugins/Catalogue/LinuxPluginForms.h"

#include "Core/PluginIds/PluginNameKey.h"

#include <algorithm>

namespace tonvik
{
namespace
{
/** The key without one trailing word of `words`, joined by a blank, "-" or "_". */
std::string withoutWord (std::string key, std::initializer_list<std::string_view> words)
{
    for (const auto word : words)
    {
        if (key.size() <= word.size() + 1 || ! std::string_view (key).ends_with (word))
            continue;
        const char joint = key[key.size() - word.size() - 1];
        if (joint == ' ' || joint == '-' || joint == '_')
        {
            key.resize (key.size() - word.size() - 1);
            break;
        }
    }
    return key;
}

void addForm (std::vector<std::string>& forms, std::string form)
{
    if (! form.empty() && std::find (forms.begin(), forms.end(), form) == forms.end())
        forms.push_back (std::move (form));
}
} // namespace

std::vector<std::string> linuxVst2Forms (std::string_view fileName, std::string_view packageFolder)
{
    const auto key = pluginNameKey (fileName);
    const auto bare = withoutWord (key, { "vst" });

    std::vector<std::string> forms;
    addForm (forms, pluginCompactKey (key));
    addForm (forms, pluginCompactKey (bare));
    // "lsp-plugins" holds the plugins of LSP, whose names begin with that word.
    const auto folderWord = pluginCompactKey (withoutWord (withoutWord (pluginNameKey (packageFolder), { "vst" }), { "plugins" }));
    const auto bareForm = pluginCompactKey (bare);
    if (! folderWord.empty() && ! bareForm.starts_with (folderWord))
        addForm (forms, folderWord + bareForm);
    return forms;
}
} // namespace tonvik
