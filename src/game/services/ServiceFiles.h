#pragma once

#include "engine/base/Value.h"

#include <string>

// File steps shared by the theme and localization managers.
namespace ServiceFiles {

// "folder/name", or name alone when folder is empty (a missing folder must
// not turn a relative name into one at the file-system root).
std::string joinPath(const std::string& folder, const std::string& name);

// The dictionary at the root of the property list `name` (found through the
// search paths), or null. A missing or malformed file is logged by the reader;
// a readable file whose root is not a dictionary is logged here, with `owner`
// naming the caller. A found file that is damaged (not a property list with a
// dictionary at its root) is skipped, said once on the notice sink, and the
// next file of that name in the search order is read instead.
[[nodiscard]] pe::Value readDictionary(const std::string& name, const char* owner);

} // namespace ServiceFiles
