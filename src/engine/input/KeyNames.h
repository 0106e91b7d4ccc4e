#pragma once

#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>

namespace pe {

// The names outside tools give keys in (the "key" of an input script line).
// One table in KeyNames.cpp holds every name; a key the engine learns gets
// its row there.
namespace KeyNames {

// The key of that name (exact, lower case), or nullopt.
std::optional<KeyCode> keyFromName(std::string_view name);
// The name of a key, or empty for a key without one.
std::string_view nameOf(KeyCode key);
// Every name, quoted and separated by ", ", for messages.
std::string listText();

} // namespace KeyNames

} // namespace pe
