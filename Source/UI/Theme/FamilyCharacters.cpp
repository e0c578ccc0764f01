/*
 * Asks fontconfig which characters a font family covers and answers lookups from that set. The
 * constructor fills the set, of() shares one object per family name behind a mutex, and has() and
 * hasAll() only read it. A null set stands for a family that is not installed, and every query on
 * it answers false.
 */
#include "UI/Theme/FamilyCharacters.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

FamilyCharacters::FamilyCharacters (const juce::String& familyName)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return;
    FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) familyName.toRawUTF8());
    if (FcObjectSet* objects = FcObjectSetBuild (FC_CHARSET, nullptr))
    {
        if (FcFontSet* fonts = FcFontList (nullptr, pattern, objects))
        {
            // Stops at the first listed face that yields a character set.
            for (int i = 0; i < fonts->nfont && set == nullptr; ++i)
            {
                FcCharSet* faceSet = nullptr;
                // The set found belongs to the font list, so a reference of our own is taken
                // before the list is destroyed; the destructor gives it back.
                if (FcPatternGetCharSet (fonts->fonts[i], FC_CHARSET, 0, &faceSet) == FcResultMatch)
                    set = FcCharSetCopy (faceSet);
            }
            FcFontSetDestroy (fonts);
        }
        FcObjectSetDestroy (objects);
    }
    FcPatternDestroy (pattern);
}

std::shared_ptr<const FamilyCharacters> FamilyCharacters::of (const juce::String& familyName)
{
    static std::mutex lock;
    static std::map<juce::String, std::shared_ptr<const FamilyCharacters>> known;
    const std::lock_guard<std::mutex> held (lock);
    // A new name gets a null entry here, filled below while the lock is still held, so two threads
    // cannot build the same family twice. Names that are not installed are kept too, so a font
    // installed later goes unnoticed until the next run.
    auto& characters = known[familyName];
    if (characters == nullptr)
        characters = std::make_shared<const FamilyCharacters> (familyName);
    return characters;
}

FamilyCharacters::~FamilyCharacters()
{
    if (set != nullptr)
        FcCharSetDestroy (set);
}

// The source is left with a null set, so the reference is released only once.
FamilyCharacters::FamilyCharacters (FamilyCharacters&& other) noexcept : set (std::exchange (other.set, nullptr)) {}

FamilyCharacters& FamilyCharacters::operator= (FamilyCharacters&& other) noexcept
{
    if (this != &other)
    {
        if (set != nullptr)
            FcCharSetDestroy (set);
        set = std::exchange (other.set, nullptr);
    }
    return *this;
}

bool FamilyCharacters::has (juce::juce_wchar character) const noexcept
{
    return set != nullptr && FcCharSetHasChar (set, (FcChar32) character);
}

bool FamilyCharacters::hasAll (const juce::String& text) const noexcept
{
    if (set == nullptr)
        return false;
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        // Only these four are skipped; any other blank must be in the set. An empty text is
        // covered by every installed family.
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && ! FcCharSetHasChar (set, (FcChar32) c))
            return false;
    }
    return true;
}
