/*
 * Reads an MPC 2 project file into plain values, after first sorting out gzip data and XML with
 * another root. Those two cases return early with an error text and no file; past them nothing
 * fails, and missing elements become empty or absent values. Mixer inserts are read by the routine
 * shared with the other insert owners.
 */
#include "Core/Formats/Mpc/MpcProjectReader.h"

#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Data/XmlReader.h"

#include <cstring>

namespace tonvik
{
MpcProjectRead readMpcProject (const std::uint8_t* bytes, std::size_t length)
{
    MpcProjectRead result;
    // The length is tested first so that memcmp never reads past a shorter input.
    if (length >= sizeof (mpc3Magic) && std::memcmp (bytes, mpc3Magic, sizeof (mpc3Magic)) == 0)
    {
        result.isMpc3 = true;
        result.error = "MPC 3 project";
        return result;
    }
    const auto read = readXml (bytes, length);
    if (! read.root || read.root->name != "Project")
    {
        result.error = mpcNotAProject;
        return result;
    }
    const auto& root = *read.root;

    MpcProjectFile file;
    if (const auto* version = firstChild (root, "Version"))
    {
        file.fileVersion = mpc::childText (*version, "File_Version").value_or ("");
        file.applicationVersion = mpc::childText (*version, "Application_Version").value_or ("");
    }
    if (const auto* list = firstChild (root, "FileList"))
        for (const auto& child : list->children)
            if (child.name == "File")
                file.files.push_back (child.text);
    // These stay optional, so a missing element can be told from an empty one.
    file.masterTempoEnabled = mpc::childText (root, "MasterTempo.Enabled");
    file.masterTempoValue = mpc::childText (root, "MasterTempo.Value");

    if (const auto* mixer = firstChild (root, "Mixer"))
    {
        for (const auto& child : mixer->children)
        {
            // A submix also goes on to the channel test below, so it can give both a name and a
            // mixer channel.
            if (child.name == "Mixer.Submix")
            {
                const auto* number = child.findAttribute ("number");
                // Zero, negative and unreadable numbers are skipped; a repeated number takes the
                // later name.
                if (const auto value = number != nullptr ? mpc::shortNumber (*number) : std::nullopt; value && *value > 0)
                    file.submixNames[*value] = mpc::childText (child, "ProgramName").value_or ("");
            }
            if (! child.name.starts_with ("Mixer."))
                continue;
            auto inserts = mpcInsertsOfXml (child);
            if (! inserts.empty())
                file.mixerChannels.push_back ({ mpc::childText (child, "ProgramName").value_or (""), std::move (inserts) });
        }
    }
    result.file = std::move (file);
    return result;
}
} // namespace tonvik
