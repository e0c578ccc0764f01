#include "Library/Places/FolderCreation.h"

#include <filesystem>
#include <system_error>

juce::Result createFolder (const juce::File& folder)
{
    // The standard library's walk treats a level that turns up while it works as made; the
    // framework's fails on it with "File exists".
    std::error_code error;
    std::filesystem::create_directories (folder.getFullPathName().toStdString(), error);
    if (error)
        return juce::Result::fail (juce::String::fromUTF8 (error.message().c_str()));
    return juce::Result::ok();
}
