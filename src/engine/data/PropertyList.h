#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Boxed.h"

namespace eng {

// XML property lists: <dict>, <array>, <string>, <integer>, <real>, <true/>, <false/>, <date>.
//
// Rules users rely on:
// - Integers and reals both become numbers (double); they are read in the C locale whatever the
//   process locale is. A date is kept as its text; <data> too (the base64 text, not decoded).
// - A malformed document, or a number that does not parse, gives nullopt rather than a partial tree.
// - writePropertyList() gives a document that parsePropertyList() reads back to the same value:
//   whole numbers are written as <integer>, others as <real> with enough digits to round-trip.
std::optional<PlistValue> parsePropertyList(std::string_view xml);
// Reads the file through FileUtils; nullopt when it is missing or malformed (the caller reports it).
std::optional<PlistValue> loadPropertyList(const std::string& fileName);
std::string writePropertyList(const PlistValue& value);

}  // namespace eng
