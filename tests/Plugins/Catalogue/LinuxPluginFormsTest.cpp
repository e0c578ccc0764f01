#include "Plugins/Catalogue/LinuxPluginForms.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (LinuxPluginForms, TheFileNameWithoutTheVstEndingOrLibAndAfterThePackageWord)
{
    struct Case
    {
        const char* file;
        const char* folder;
        std::vector<std::string> forms;
    };
    const Case cases[] = {
        { "Nekobi-vst.so", "", { "nekobivst", "nekobi" } },
        { "ZaMultiComp_VST.so", "", { "zamulticompvst", "zamulticomp" } },
        { "ZynAddSubFX.so", "", { "zynaddsubfx" } },
        { "compressor-stereo.so", "lsp-plugins", { "compressorstereo", "lspcompressorstereo" } },
        { "lsp-comp.so", "lsp-plugins", { "lspcomp" } },  // the name carries the package word already
        { "Kars-vst.so", "dpf vst", { "karsvst", "kars", "dpfkars" } },
        // Plugins built as ordinary libraries carry "lib"; a name that is only "lib" keeps it.
        { "libFdnReverb.so", "iem.at", { "libfdnreverb", "fdnreverb", "iem.atfdnreverb" } },
        { "lib-Chorus-vst.so", "", { "libchorusvst", "libchorus", "chorus" } },
        { "lib.so", "", { "lib" } },
        // A name that is only the ending keeps it: nothing would be left to find.
        { "vst.so", "", { "vst" } },
        { "-vst.so", "", { "vst" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (linuxVst2Forms (c.file, c.folder), c.forms) << c.file << " in " << c.folder;
}

TEST (LinuxPluginForms, TheBareNameKeepsItsBlanksAndHyphens)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Nekobi-vst.so", "nekobi" }, { "libFdnReverb.so", "fdnreverb" }, { "Pro-Q_vst.so", "pro-q" },
        { "Dragonfly Hall Reverb.so", "dragonfly hall reverb" }, { "lib.so", "lib" }, { "vst.so", "vst" },
    };
    for (const auto& [file, bare] : cases)
        EXPECT_EQ (linuxVst2BareKey (file), bare) << file;
}
} // namespace
} // namespace tonvik
