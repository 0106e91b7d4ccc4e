#include "SvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>

namespace assets {

namespace {
// A sprite larger than this in points is a mistake in its document (a
// missing viewBox scale, say), not art.
constexpr double kMaxSidePoints = 2048.0;

std::string takeMessage(GError* error)
{
    std::string message = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return message;
}
} // namespace

bool SvgRenderer::render(const std::string& path, int scale, PixelImage& out, std::string& error)
{
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!handle) {
        error = takeMessage(gerror);
        return false;
    }
    // 96 dpi makes one CSS pixel one output pixel, so "40" and "40px" are 40 points.
    rsvg_handle_set_dpi(handle, 96.0);
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    if (!(width > 0 && height > 0 && width <= kMaxSidePoints && height <= kMaxSidePoints)) {
        g_object_unref(handle);
        error = "the document has no usable size (give it width and height, or a viewBox, of at most 2048)";
        return false;
    }
    const int pixelWidth = static_cast<int>(std::ceil(width * scale - 1e-6));
    const int pixelHeight = static_cast<int>(std::ceil(height * scale - 1e-6));
    PixelImage image(pixelWidth, pixelHeight);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight, pixelWidth * 4);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, width * scale, height * scale};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) {
        error = takeMessage(gerror);
        return false;
    }
    out = std::move(image);
    return true;
}

} // namespace assets

// librsvg lays text out with pango, which keeps fontconfig's font sets until
// the process ends; LeakSanitizer (in the sanitized test build) would report
// them at every exit. They are the library's caches, not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
