#include "AssetsTool.h"

#include "PlistMerger.h"
#include "SpriteSheetBuilder.h"

#include "engine/io/PlistWriter.h"

#include <filesystem>
#include <system_error>

namespace assets {

namespace {

constexpr const char* kUsage =
    "usage: pelmora-assets merge OUT.plist FRAGMENT.plist...\n"
    "       pelmora-assets sheet NAME OUT_ROOT CACHE_DIR WHITE_FRAME SOURCE.svg...\n";

int usage(std::ostream& err)
{
    err << kUsage;
    return 2;
}

bool makeParentFolder(const std::string& file, std::ostream& err)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec) {
        err << "pelmora-assets: cannot create " << parent.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

int merge(const std::vector<std::string>& args, std::ostream& err)
{
    if (args.size() < 3)
        return usage(err);
    const std::string& output = args[1];
    PlistMerger merger;
    for (std::size_t i = 2; i < args.size(); ++i)
        merger.addFragment(args[i]);
    if (!merger.errors().empty()) {
        for (const std::string& e : merger.errors())
            err << "pelmora-assets: " << e << "\n";
        return 1;
    }
    if (!makeParentFolder(output, err))
        return 1;
    if (!pe::PlistWriter::writeFile(merger.result(), output)) {
        err << "pelmora-assets: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

int sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 5)
        return usage(err);
    SpriteSheetBuilder::Options options;
    options.name = args[1];
    options.outRoot = args[2];
    options.cacheDir = args[3];
    options.whiteFrameName = args[4];
    options.sources.assign(args.begin() + 5, args.end());
    std::vector<std::string> errors;
    if (!SpriteSheetBuilder::build(options, errors)) {
        for (const std::string& e : errors)
            err << "pelmora-assets: " << e << "\n";
        return 1;
    }
    out << "pelmora-assets: sheet " << options.name << ": " << options.sources.size() << " sprites, "
        << SpriteSheetBuilder::renderedCount() << " pictures drawn\n";
    return 0;
}

} // namespace

int runAssetsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return usage(err);
    if (args[0] == "merge")
        return merge(args, err);
    if (args[0] == "sheet")
        return sheet(args, out, err);
    return usage(err);
}

} // namespace assets
