// A VST3 bundle whose factory holds two audio classes, an instrument and an effect, with a
// controller class between them, and which has no module information: a host learns its
// classes only by loading it. Written against the SDK's interfaces alone; it makes no
// instances, since only its factory is ever read.
#include <pluginterfaces/base/ipluginbase.h>

#include <cstdio>
#include <cstring>

namespace
{
using namespace Steinberg;

struct PairClass
{
    TUID cid;
    const char* category;
    const char* name;
    const char* subCategories;
};

// The ids the tests expect, byte for byte.
const PairClass classes[] = {
    { INLINE_UID (0x54564B50, 0x53796E74, 0x68000000, 0x00000001), "Audio Module Class", "Tonvik Pair Synth", "Instrument|Synth" },
    { INLINE_UID (0x54564B50, 0x43747231, 0x00000000, 0x00000002), "Component Controller Class", "Tonvik Pair Controller", "" },
    { INLINE_UID (0x54564B50, 0x4563686F, 0x00000000, 0x00000003), "Audio Module Class", "Tonvik Pair Echo", "Fx|Delay" },
};

bool sameId (const TUID a, const TUID b)
{
    return std::memcmp (a, b, sizeof (TUID)) == 0;
}

class PairFactory final : public IPluginFactory2
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (sameId (iid, FUnknown_iid) || sameId (iid, IPluginFactory_iid) || sameId (iid, IPluginFactory2_iid))
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    // One factory for the life of the library.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override
    {
        *info = PFactoryInfo ("Tonvik Tests", "", "", PFactoryInfo::kUnicode);
        return kResultOk;
    }
    int32 PLUGIN_API countClasses() override { return (int32) (sizeof (classes) / sizeof (classes[0])); }
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        if (index < 0 || index >= countClasses())
            return kInvalidArgument;
        const auto& c = classes[index];
        *info = PClassInfo (c.cid, PClassInfo::kManyInstances, c.category, c.name);
        return kResultOk;
    }
    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
    {
        if (index < 0 || index >= countClasses())
            return kInvalidArgument;
        const auto& c = classes[index];
        *info = PClassInfo2 (c.cid, PClassInfo::kManyInstances, c.category, c.name, 0, c.subCategories, "Tonvik Tests", "1.0.0",
                             "VST 3.7.2");
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (FIDString, FIDString, void** object) override
    {
        *object = nullptr;
        return kNotImplemented;
    }
};
} // namespace

extern "C"
{
SMTG_EXPORT_SYMBOL bool ModuleEntry (void*)
{
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return true;
}

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    static PairFactory factory;
    return &factory;
}
}
