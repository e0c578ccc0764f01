/*
 * Turns a sample into a file on disk that another program can open, and points clips at such
 * files. A sample on disk is either handed back untouched or decoded into a plain WAV; a sample
 * inside a project is copied out byte for byte. Both routes reuse a target whose stamp still
 * matches. Otherwise they write a temporary sibling, remove the old stamp and end in publish,
 * which moves in the sample and then its new stamp. The walk over clips uses the project route for
 * each embedded audio content.
 */
#include "Scan/Samples/SampleExport.h"

#include "Core/AudioFiles/AudioHeaders.h"
#include "Core/AudioFiles/OldWavDecoding.h"
#include "Core/Bytes/SafeEntryFileName.h"
#include "Core/Bytes/Sha256.h"
#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/ExportFile.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleHead.h"
#include "Scan/Samples/SampleStream.h"
#include "Scan/Road/WholeFileWrite.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tonvik
{
namespace
{
constexpr const char* notUnpacked = "the file could not be unpacked";
constexpr const char* tooLarge = "the file is too large for Tonvik to unpack";

ExportedSample failed (std::string error)
{
    return { {}, std::move (error) };
}

juce::File temporarySibling (const juce::File& target)
{
    // Staying in the target's folder keeps the final move within one volume, and the fresh UUID
    // keeps two exports of one target from sharing a temporary file. For "kick.wav" the name is
    // "kick.wav.", the UUID, then ".teil".
    return target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toDashedString() + ".teil");
}

juce::File stampFileOf (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".quelle");
}

/** Removes a temporary file of a failed export; the error is the same whatever failed. */
ExportedSample failedStep (const juce::File& temporary)
{
    if (temporary.exists() && ! temporary.deleteFile())
        juce::Logger::writeToLog ("Sample | temporary file not deleted | " + temporary.getFullPathName());
    return failed (notUnpacked);
}

bool stampMatches (const juce::File& target, const std::optional<SourceStamp>& stamp)
{
    // Without a stamp of the source there is nothing to compare with, so an existing target is not
    // reused.
    if (! stamp || ! target.existsAsFile())
        return false;
    const auto stampFile = stampFileOf (target);
    // A stamp file is a few bytes; anything large is not ours and does not match.
    if (! stampFile.existsAsFile() || stampFile.getSize() > 64)
        return false;
    return stampFile.loadFileAsString().toStdString() == stamp->text();
}

/** The last steps of every write: the sample moves in, then its new stamp. */
ExportedSample publish (const juce::File& temporary, const juce::File& target, const SourceStamp& stamp, const MoveInto& moveInto)
{
    // Both callers have removed the old stamp by now. If this move fails, whatever lies at the
    // target has no stamp and is exported again next time.
    if (! moveInto (temporary, target))
        return failedStep (temporary);

    const auto stampFile = stampFileOf (target);
    // The stamp is also written aside and moved in, so a half-written one does not appear under
    // the final name.
    const auto stampTemporary = temporarySibling (stampFile);
    const auto text = stamp.text();
    const bool written = writeWholeFile (stampTemporary, text.data(), text.size());
    // The new sample is already in place at this point, but without a stamp. The call reports
    // failure, and a later export writes the sample afresh.
    if (! written || ! moveInto (stampTemporary, stampFile))
        return failedStep (stampTemporary);
    return { target, {} };
}

bool oldStampRemoved (const juce::File& target)
{
    const auto stampFile = stampFileOf (target);
    // A missing stamp counts as removed, as on a first export.
    return ! stampFile.exists() || stampFile.deleteFile();
}

juce::File targetFor (const juce::File& folder, const std::string& key, const std::string& name)
{
    // The key is hashed and not used as a folder name, so separators in it add no levels to the
    // path. Equal keys lead to the same subfolder.
    const auto digest = sha256Hex (key.data(), key.size());
    return folder.getChildFile (juce::String (digest.substr (0, 16)))
        .getChildFile (juce::String::fromUTF8 (safeFileName (name, "sample").c_str()));
}

/** Bits of the plain WAV that stands in for a sample file, 0 when the file needs none. */
int plainBitsFor (const juce::File& sample)
{
    // A file that cannot be opened gives 0, the same as one that needs no conversion.
    auto opened = openRegularFile (sample);
    if (opened.stream == nullptr)
        return 0;
    std::vector<std::uint8_t> head (static_cast<std::size_t> (sampleProbeBytes));
    const auto got = opened.stream->read (head.data(), sampleProbeBytes);
    // Cuts the buffer to what was really read, so the checks below see no padding after a short
    // file; a negative result counts as nothing read.
    head.resize (static_cast<std::size_t> (std::max (got, 0)));
    if (wavCarriesOgg (head.data(), head.size()))
        return 24;
    const auto kind = wavLegacyKind (head.data(), head.size());
    // MS-ADPCM and mu-law decode to values that fit in 16 bits. Vorbis has no fixed bit depth and
    // gets 24 above.
    return (kind == wavLegacyMsAdpcm || kind == wavLegacyMuLaw) ? 16 : 0;
}

ExportedSample exportFileOnDisk (const juce::File& folder, const std::string& key, const std::string& path, const MoveInto& moveInto)
{
    // Opened to learn whether the sample can be had at all. Nothing is read from this stream here,
    // but its error is the one the caller sees.
    auto first = sampleStream ({}, path, true);
    if (first.stream == nullptr)
        return failed (first.error);

    const juce::File sample (ProjectScan::pathKey (path));
    const auto bits = plainBitsFor (sample);
    if (bits == 0)
        return { sample, {} };

    const auto target = targetFor (folder, key, sample.getFileName().toStdString());
    // Taken before decoding. If the source changes meanwhile, the stamp that gets written
    // describes the older state, and the next export sees a mismatch.
    const auto stamp = sourceStampOf (sample);
    if (stampMatches (target, stamp))
        return { target, {} };
    // stampMatches answers false for a missing stamp, so that case arrives here and must stop:
    // publish needs a stamp to write.
    if (! stamp)
        return failed (notUnpacked);

    auto repaired = sampleStream ({}, path, true);
    if (repaired.stream == nullptr)
        return failed (repaired.error);
    juce::AudioFormatManager formats;
    registerSampleFormats (formats);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (repaired.stream)));
    // Zero channels must be refused here, because the frame limit below divides by the bytes per
    // frame.
    if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples <= 0)
        return failed (notUnpacked);

    const auto bytesPerFrame = static_cast<std::int64_t> (reader->numChannels) * (bits / 8);
    // The byte limit is divided into frames instead of multiplying the claimed length, which could
    // overflow. Stereo at 24 bits takes 2 * 3 = 6 bytes a frame, so a limit of 256,000,000 bytes
    // allows 42,666,666 frames.
    const auto frameLimit = bytesPerFrame > sampleRepairLimitBytes ? 0 : sampleRepairLimitBytes / bytesPerFrame;
    if (reader->lengthInSamples > frameLimit)
        return failed (tooLarge);

    if (! target.getParentDirectory().createDirectory())
        return failed (notUnpacked);

    const auto temporary = temporarySibling (target);
    bool written = false;
    // Starts as a failure, so success needs a stream that has closed and reported none. It is
    // declared outside the block because the stream writes to it while closing.
    auto closedWith = ExportFile::Failure::other;
    {
        auto out = std::make_unique<ExportFileStream> (temporary, &closedWith);
        if (! out->openedOk())
            return failedStep (temporary);
        // If no writer can be made, the stream still belongs to out, which closes and deletes it
        // at the end of the block.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            out.get(), reader->sampleRate, reader->numChannels, bits, {}, 0));
        if (writer != nullptr)
        {
            out.release(); // the writer owns the stream now
            written = writer->writeFromAudioReader (*reader, 0, reader->lengthInSamples);
            // flush stands first so that it runs even when writing the samples has failed.
            written = writer->flush() && written;
        }
    }
    // The writer's header goes out as it closes, and the stream says how that went.
    written = written && closedWith == ExportFile::Failure::none;
    // An incomplete write ends the test before the old stamp is touched, so an earlier target and
    // its stamp stay together.
    if (! written || ! oldStampRemoved (target))
        return failedStep (temporary);
    return publish (temporary, target, *stamp, moveInto);
}

ExportedSample exportEntry (const juce::File& folder, const juce::File& project, const std::string& key,
                            const std::string& path, const MoveInto& moveInto)
{
    const auto name = safeEntryFileName (path);
    if (! name)
        return failed (notUnpacked);
    const auto target = targetFor (folder, key, *name);
    // Nothing is written unless the finished path still lies below the export folder, whatever the
    // entry's name turned into.
    if (! target.isAChildOf (folder))
        return failed (notUnpacked);

    // An entry has no file of its own to stamp, so the project file stands for it. When the
    // project's size or time changes, its earlier exports go stale, even for entries that stayed
    // the same.
    const auto stamp = sourceStampOf (project);
    if (stampMatches (target, stamp))
        return { target, {} };

    // Opened after the stamp test, so reusing a target costs no unpacking.
    auto entry = sampleStream (project, path, false);
    if (entry.stream == nullptr)
        return failed (entry.error);
    if (! stamp)
        return failed (notUnpacked);

    if (! target.getParentDirectory().createDirectory())
        return failed (notUnpacked);

    const auto length = entry.stream->getTotalLength();
    if (length > sampleRepairLimitBytes)
        return failed (tooLarge);

    const auto temporary = temporarySibling (target);
    bool copied = false;
    {
        ExportFileStream out (temporary);
        if (! out.openedOk())
            return failedStep (temporary);
        // A stream that cannot tell its length is refused before anything unbounded is copied.
        if (length >= 0)
        {
            // One byte more than promised shows a stream that runs longer than it said.
            const auto written = out.writeFromInputStream (*entry.stream, length + 1);
            // close stands first so that it runs whatever the count. With a length of 1000, up to
            // 1001 bytes are requested: exactly 1000 written passes, while 999 or 1001 fails.
            copied = out.close() && written == length;
        }
    }
    if (! copied || ! oldStampRemoved (target))
        return failedStep (temporary);
    return publish (temporary, target, *stamp, moveInto);
}

bool unpackClip (Clip& clip, const juce::File& project, const juce::File& folder, const std::function<bool()>& cancelled)
{
    for (auto& content : clip.contents)
    {
        // False means cancelled, not failed. It travels up through the recursion and ends the
        // whole walk, while contents already rewritten keep their new paths.
        if (cancelled && cancelled())
            return false;
        if (content.kind != ContentKind::audio || content.audioExternal.value_or ("") == "true")
            continue;
        // The path also serves as the key, so two contents that use one entry share a target, and
        // the second can reuse what the first wrote.
        const auto exported = exportSample (folder, project, content.audioPath, content.audioPath, false, replaceFileAtomically);
        if (! exported.error.empty())
            continue;
        content.audioPath = exported.file.getFullPathName().toStdString();
        // Must change together with the path, which now names a file on disk. The mark also makes
        // a second walk pass over this content.
        content.audioExternal = "true";
    }
    for (auto& inner : clip.innerClips)
        if (! unpackClip (inner, project, folder, cancelled))
            return false;
    return true;
}
} // namespace

bool replaceFileAtomically (const juce::File& from, const juce::File& to)
{
    return from.replaceFileIn (to);
}

ExportedSample exportSample (const juce::File& folder, const juce::File& project, const std::string& key,
                             const std::string& path, bool onDisk, const MoveInto& moveInto)
{
    return onDisk ? exportFileOnDisk (folder, key, path, moveInto) : exportEntry (folder, project, key, path, moveInto);
}

void unpackEmbeddedArrangementSamples (std::vector<Clip>& clips, const juce::File& project, const juce::File& folder,
                                       const std::function<bool()>& cancelled)
{
    for (auto& clip : clips)
        if (! unpackClip (clip, project, folder, cancelled))
            return;
}
} // namespace tonvik
