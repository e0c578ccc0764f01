#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

struct _FcCharSet;

/** The characters an installed font family has a glyph for, as fontconfig lists them for the
    family's first face (the regular one in the families we name). The framework draws a
    character a family lacks as its missing-glyph box, so this is asked first. Made once and
    then only read, so one may be asked from any thread, as may of(). */
class FamilyCharacters
{
public:
    /** Empty when no installed family has that name. */
    explicit FamilyCharacters (const juce::String& familyName);

    /** The characters of a family, read once and kept for the rest of the run. */
    static std::shared_ptr<const FamilyCharacters> of (const juce::String& familyName);
    ~FamilyCharacters();

    FamilyCharacters (FamilyCharacters&&) noexcept;
    FamilyCharacters& operator= (FamilyCharacters&&) noexcept;

    bool installed() const noexcept { return set != nullptr; }
    bool has (juce::juce_wchar character) const noexcept;
    /** Every character of the text, blanks and line breaks aside; false when not installed. */
    bool hasAll (const juce::String& text) const noexcept;

private:
    _FcCharSet* set = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FamilyCharacters)
};
