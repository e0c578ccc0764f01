/*
 * Opens a project file as a zip and hands out streams over its entries. The constructor leaves
 * either a zip reader or an error text, and each entry lookup checks which one it has. Every
 * stream handed out shares ownership of the reader, so archive and streams may be released in any
 * order.
 */
#include "Scan/Road/ProjectArchive.h"

#include "Scan/Road/RegularFile.h"

namespace tonvik
{
namespace
{
/** One zip entry's stream; it holds the zip reader so that it outlives the archive. */
class EntryStream final : public juce::InputStream
{
public:
    EntryStream (std::shared_ptr<juce::ZipFile> zipToKeep, std::unique_ptr<juce::InputStream> entryStream)
        : zip (std::move (zipToKeep)), stream (std::move (entryStream))
    {
    }

    juce::int64 getTotalLength() override { return stream->getTotalLength(); }
    bool isExhausted() override { return stream->isExhausted(); }
    int read (void* destination, int maxBytes) override { return stream->read (destination, maxBytes); }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 position) override { return stream->setPosition (position); }

private:
    // Declared first so that it is released after the stream that reads through it.
    std::shared_ptr<juce::ZipFile> zip;
    std::unique_ptr<juce::InputStream> stream;
};
} // namespace

ProjectArchive::ProjectArchive (std::unique_ptr<juce::InputSource> source)
{
    // Opening a throwaway stream tells a missing file from a missing entry; a zip reader over an
    // unopenable source would merely look empty. The null test must come first, since the source
    // is dereferenced next.
    if (source == nullptr || std::unique_ptr<juce::InputStream> (source->createInputStream()) == nullptr)
    {
        openError = "the project file is gone";
        return;
    }
    // The zip reader takes ownership of the raw pointer and deletes the source itself.
    zip = std::make_shared<juce::ZipFile> (source.release());
}

ProjectArchive ProjectArchive::ofFile (const juce::File& project)
{
    return ProjectArchive (std::make_unique<RegularFileSource> (project));
}

SampleStream ProjectArchive::entry (const std::string& entryName) const
{
    SampleStream result;
    if (zip == nullptr)
    {
        result.error = openError;
        return result;
    }

    const auto index = zip->getIndexOfFileName (juce::String::fromUTF8 (entryName.data(), static_cast<int> (entryName.size())));
    // A negative index means the name was not found; that case and an entry that fails to open
    // both end in the same error below.
    std::unique_ptr<juce::InputStream> stream (index >= 0 ? zip->createStreamForEntry (index) : nullptr);
    if (stream == nullptr)
    {
        result.error = "the archive does not contain this entry";
        return result;
    }
    result.stream = std::make_unique<EntryStream> (zip, std::move (stream));
    return result;
}
} // namespace tonvik
