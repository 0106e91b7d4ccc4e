#pragma once

#include "game/editor/LevelProof.h"

#include <optional>
#include <string>

// A proof's question and answer as bytes, for the page's proof worker: the
// level goes over the worker boundary as it stands (not through the game's
// level checks, so the worker proves exactly what the editor holds), the
// answer comes back. Fixed-size little-endian fields, lists with their
// counts; read() takes only what write() could have made.
class ProofWire {
public:
    static std::string writeLevel(const _Level_Data_& level);
    static std::optional<_Level_Data_> readLevel(const std::string& bytes);
    static std::string write(const ProofAnswer& answer);
    // Nothing for bytes that are cut short, too long, or name no verdict.
    static std::optional<ProofAnswer> read(const std::string& bytes);
};
