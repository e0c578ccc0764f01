#pragma once

#include "Core/Data/XmlNode.h"
#include "Core/Data/XmlReader.h"

#include <optional>
#include <string_view>

namespace tonvik
{
/** Reads the form nearly every XML file takes (one root element with attributes, text, CDATA
    sections and comments inside, comments and XML declarations around it) straight into a
    tree, without the parser's document in between.

    Gives nothing for any other document, and for every document readXml refuses; readXml then
    hands the text to the parser, so trees and error texts stay exactly the parser's. A tree it
    gives is the one the parser's road gives for the same text.

    `text` must have passed readXml's character check. Pure and thread-safe.
*/
std::optional<XmlNode> readXmlDirectly (std::string_view text, XmlReadOptions options = {});
} // namespace tonvik
