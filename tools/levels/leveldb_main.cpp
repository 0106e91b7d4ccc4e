// pelmora-leveldb: builds the level database from the level source text.
//
//   pelmora-leveldb <levels.txt> <levels.movegame.db>
//
// The database is written next to its destination under a temporary name,
// read back through the game's own level checks, and only then renamed into
// place, so a failed build never leaves a database that looks finished.

#include "levels/LevelDbChecker.h"
#include "levels/LevelDbWriter.h"
#include "levels/LevelSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "pelmora-leveldb: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pelmora-leveldb <level source text> <output database>\n");
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::filesystem::path outputPath = argv[2];

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        return fail("cannot read " + sourcePath);
    }
    std::ostringstream text;
    text << in.rdbuf();

    levels::LevelSource source;
    if (!source.parse(text.str(), sourcePath)) {
        for (const std::string& error : source.errors()) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        return fail(std::to_string(source.errors().size()) + " malformed lines in " + sourcePath);
    }
    if (source.entries().empty()) {
        return fail(sourcePath + " holds no levels");
    }

    std::error_code ec;
    if (outputPath.has_parent_path()) {
        std::filesystem::create_directories(outputPath.parent_path(), ec);
        if (ec) {
            return fail("cannot create " + outputPath.parent_path().string() + ": " + ec.message());
        }
    }
    const std::string temporary = outputPath.string() + ".building";
    std::string error;
    if (!levels::LevelDbWriter::write(source.entries(), temporary, error)) {
        std::filesystem::remove(temporary, ec);
        return fail(error);
    }
    levels::LevelDbChecker checker;
    if (!checker.check(temporary, source.entries(), sourcePath)) {
        for (const std::string& message : checker.errors()) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        std::filesystem::remove(temporary, ec);
        return fail(std::to_string(checker.errors().size()) + " levels refused");
    }
    std::filesystem::rename(temporary, outputPath, ec);
    if (ec) {
        const std::string reason = ec.message();
        std::filesystem::remove(temporary, ec);
        return fail("cannot move the database to " + outputPath.string() + ": " + reason);
    }
    std::printf("pelmora-leveldb: %zu levels -> %s\n", source.entries().size(), outputPath.string().c_str());
    return 0;
}
