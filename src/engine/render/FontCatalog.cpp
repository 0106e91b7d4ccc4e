/*
 * Chooses the font source at compile time: fontconfig where PELMORA_HAVE_FONTCONFIG is set,
 * otherwise a packed catalog given the resource roots.
 */
#include "engine/render/FontCatalog.h"

#include "engine/io/FileUtils.h"

#if PELMORA_HAVE_FONTCONFIG
#include "engine/render/FontconfigCatalog.h"
#else
#include "engine/render/PackedFontCatalog.h"
#endif

namespace pe {

std::unique_ptr<FontCatalog> FontCatalog::createDefault()
{
#if PELMORA_HAVE_FONTCONFIG
    return std::make_unique<FontconfigCatalog>();
#else
    return std::make_unique<PackedFontCatalog>(FileUtils::getInstance().getResourceRoots());
#endif
}

} // namespace pe
