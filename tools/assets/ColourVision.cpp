/*
 * Measures how easily the coins of a theme can be told apart, with normal vision and with three
 * simulated colour deficiencies. The check loads the theme's sd sheets and reduces each frame to a
 * signature: its mean colour in linear light and a coarse grid of lighter and darker cells. It
 * then compares signatures in pairs; the colours go through the simulation, into Lab and into the
 * CIEDE2000 formula, and the vision with the smallest difference is kept. Colours stay linear up
 * to the Lab step, because both averaging and the simulation matrices need linear values. A
 * missing sheet or frame becomes a fault, and then no pairs are compared.
 */
#include "ColourVision.h"

#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>

namespace assets {

namespace colourvision {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", severity 1.0; on linear sRGB.
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Each row of these matrices adds up to 1 within rounding, so white and greys pass through the
// simulation practically unchanged.
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// D65 white of sRGB, Y = 1.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteZ = 1.08883;

// The cube root is replaced by a straight line below (6/29)^3, about 0.0089, where its slope would
// grow without limit; the two pieces meet there. At 0 the result is 4/29, which makes the
// lightness of black 116 * 4/29 - 16 = 0.
double labF(double t)
{
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3.0 * delta * delta) + 4.0 / 29.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double radians(double degreesValue)
{
    return degreesValue * std::numbers::pi / 180.0;
}

} // namespace

const char* visionName(Vision vision)
{
    switch (vision) {
    case Vision::Normal:
        return "normal vision";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

// Takes a channel scaled to 0..1, not 0..255. An encoded 0.5 gives about 0.214, which is why
// averaging encoded values would misjudge the brightness of a mix.
double linearFromSrgb(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

LinearRgb simulate(const LinearRgb& colour, Vision vision)
{
    const Matrix* matrix = nullptr;
    switch (vision) {
    case Vision::Normal:
        return colour;
    case Vision::Protanopia:
        matrix = &kProtanopia;
        break;
    case Vision::Deuteranopia:
        matrix = &kDeuteranopia;
        break;
    case Vision::Tritanopia:
        matrix = &kTritanopia;
        break;
    }
    LinearRgb out{};
    for (int row = 0; row < 3; ++row) {
        double sum = 0.0;
        for (int column = 0; column < 3; ++column)
            sum += (*matrix)[row][column] * colour[column];
        // The negative coefficients can push a channel out of range. Pure red under protanopia
        // gives a blue of -0.003882, which becomes 0 here.
        out[row] = std::clamp(sum, 0.0, 1.0);
    }
    return out;
}

// Goes through CIE XYZ. The coefficients of x and z add up to kWhiteX and kWhiteZ and those of y
// to 1, so linear white (1, 1, 1) gives lightness 100 with a and b at 0. The row for y is the
// luminance, and LookSignature::of uses the same weights.
Lab labFromLinear(const LinearRgb& c)
{
    const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    const double fx = labF(x / kWhiteX);
    const double fy = labF(y);
    const double fz = labF(z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical
// observations".
double ciede2000(const Lab& p, const Lab& q)
{
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double meanC = (c1 + c2) / 2.0;
    const double meanC7 = std::pow(meanC, 7.0);
    // Stretches the a axis for weak colours: g is 0.5 when both are grey and falls towards 0 as
    // the mean chroma rises well past 25.
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a;
    const double a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b);
    const double c2p = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        // A grey has no hue, so it gets 0 by convention. Other angles are moved from -180..180
        // into 0..360, which the wrap-around tests below rely on.
        if (b == 0.0 && a == 0.0)
            return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1);
    const double h2 = hue(q.b, a2);

    const double deltaL = q.l - p.l;
    const double deltaC = c2p - c1p;
    double deltah = 0.0;
    // Takes the shorter way round the hue circle: from 350 to 10 degrees the raw -340 becomes 20.
    // When either colour is grey the hue difference stays 0.
    if (c1p * c2p != 0.0) {
        deltah = h2 - h1;
        if (deltah > 180.0)
            deltah -= 360.0;
        else if (deltah < -180.0)
            deltah += 360.0;
    }
    // Turns the angle into a distance scaled by both chromas, so that it can be combined with the
    // lightness and chroma differences.
    const double deltaH = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(deltah / 2.0));

    const double meanL = (p.l + q.l) / 2.0;
    const double meanCp = (c1p + c2p) / 2.0;
    // If one colour is grey its hue is 0, so the plain sum is already the other colour's hue and
    // must not be halved.
    double meanH = h1 + h2;
    if (c1p * c2p != 0.0) {
        // Hues more than 180 degrees apart average across 0: 350 and 10 give (360 - 360) / 2 = 0,
        // not the opposite hue 180.
        if (std::fabs(h1 - h2) <= 180.0)
            meanH = (h1 + h2) / 2.0;
        else
            meanH = (h1 + h2 < 360.0) ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(meanH - 30.0)) + 0.24 * std::cos(radians(2.0 * meanH))
                     + 0.32 * std::cos(radians(3.0 * meanH + 6.0)) - 0.20 * std::cos(radians(4.0 * meanH - 63.0));
    const double deltaTheta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double meanCp7 = std::pow(meanCp, 7.0);
    const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7.0)));
    const double meanL50 = (meanL - 50.0) * (meanL - 50.0);
    // The divisors shrink differences where the eye is less sensitive. This one is 1 at a mean
    // lightness of 50 and grows towards black and white; sc and sh grow with chroma, and t makes
    // sh depend on hue.
    const double sl = 1.0 + 0.015 * meanL50 / std::sqrt(20.0 + meanL50);
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    // Couples the chroma and hue differences. It matters for strong blues, since deltaTheta peaks
    // at a mean hue of 275 degrees and fades quickly on both sides.
    const double rt = -std::sin(radians(2.0 * deltaTheta)) * rc;
    const double l = deltaL / sl;
    const double c = deltaC / sc;
    const double h = deltaH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// The starting value is far above a real difference, so the first vision tried replaces it. On a
// tie the earlier entry of kVisions stays. The caller may pass null when it does not need to know
// the vision.
double smallestDifference(const LinearRgb& first, const LinearRgb& second, Vision* which)
{
    double smallest = 1e9;
    for (Vision vision : kVisions) {
        const double difference =
            ciede2000(labFromLinear(simulate(first, vision)), labFromLinear(simulate(second, vision)));
        if (difference < smallest) {
            smallest = difference;
            if (which)
                *which = vision;
        }
    }
    return smallest;
}

} // namespace colourvision

LookSignature LookSignature::of(const FramePixels& pixels)
{
    LookSignature look;
    // The box starts inside out, so right < left afterwards means that no pixel was solid enough
    // to enter it.
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    double weight = 0.0;
    colourvision::LinearRgb sum{};
    const auto at = [&pixels](int x, int y) -> const std::array<std::uint8_t, 4>& {
        return pixels
            .rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)];
    };
    const auto linear = [](const std::array<std::uint8_t, 4>& p) {
        return colourvision::LinearRgb{colourvision::linearFromSrgb(p[0] / 255.0),
                                       colourvision::linearFromSrgb(p[1] / 255.0),
                                       colourvision::linearFromSrgb(p[2] / 255.0)};
    };
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const auto& p = at(x, y);
            const double alpha = p[3] / 255.0;
            if (alpha <= 0.0)
                continue;
            const colourvision::LinearRgb c = linear(p);
            // Weighting by alpha keeps faint edge pixels from pulling the mean colour as strongly
            // as opaque ones.
            for (int k = 0; k < 3; ++k)
                sum[k] += c[k] * alpha;
            weight += alpha;
            // Only pixels at least half opaque widen the box, so a soft glow or shadow does not
            // shift the grid that is laid over it.
            if (p[3] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Leaves before the empty flag is cleared and before the division by weight. A picture made
    // only of faint pixels ends here too, although its weight is above 0.
    if (weight <= 0.0 || right < left)
        return look;
    look.empty = false;
    for (int k = 0; k < 3; ++k)
        look.colour[k] = sum[k] / weight;
    const double meanLuminance = 0.2126729 * look.colour[0] + 0.7151522 * look.colour[1] + 0.0721750 * look.colour[2];
    // The grid divides the box and not the whole picture, so transparent margins and the size of a
    // drawing have little effect on its mark.
    const double spanX = static_cast<double>(right - left + 1) / kMarkGrid;
    const double spanY = static_cast<double>(bottom - top + 1) / kMarkGrid;
    for (int cy = 0; cy < kMarkGrid; ++cy) {
        for (int cx = 0; cx < kMarkGrid; ++cx) {
            double cellAlpha = 0.0, cellLuminance = 0.0;
            int count = 0;
            const int x0 = left + static_cast<int>(cx * spanX);
            // A box narrower than kMarkGrid pixels makes spanX less than 1, and both ends of a
            // cell can round to the same column. The maximum keeps the cell one pixel wide, so
            // neighbouring cells may then read the same pixel; rows are treated alike.
            const int x1 = std::max(x0 + 1, left + static_cast<int>((cx + 1) * spanX));
            const int y0 = top + static_cast<int>(cy * spanY);
            const int y1 = std::max(y0 + 1, top + static_cast<int>((cy + 1) * spanY));
            for (int y = y0; y < y1 && y < pixels.height; ++y) {
                for (int x = x0; x < x1 && x < pixels.width; ++x) {
                    const auto& p = at(x, y);
                    const colourvision::LinearRgb c = linear(p);
                    cellAlpha += p[3] / 255.0;
                    cellLuminance += (0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2]) * (p[3] / 255.0);
                    ++count;
                }
            }
            std::uint8_t state = 0;
            // The states are 0 for a mostly transparent cell, 2 for one lighter than the picture's
            // mean and 1 for the rest. Because lightness is judged against the picture's own mean,
            // the same mark in another colour gives a similar grid. The coverage test comes first
            // and so rules out a division by a zero cellAlpha.
            if (count > 0 && cellAlpha / count >= 0.5)
                state = cellLuminance / cellAlpha > meanLuminance ? 2 : 1;
            look.mark[static_cast<std::size_t>(cy * kMarkGrid + cx)] = state;
        }
    }
    return look;
}

// The share is taken over cells that at least one picture covers, so shared empty corners do not
// make two marks look more alike. Cells 0, 1, 2, 0 against 0, 1, 1, 2 have three covered and two
// differing, which gives 0.67. Two blank grids give 0, meaning no difference.
double LookSignature::markDifference(const LookSignature& other) const
{
    int covered = 0, differing = 0;
    for (std::size_t i = 0; i < mark.size(); ++i) {
        if (mark[i] == 0 && other.mark[i] == 0)
            continue;
        ++covered;
        if (mark[i] != other.mark[i])
            ++differing;
    }
    return covered == 0 ? 0.0 : static_cast<double>(differing) / covered;
}

// The result points into pairs, so it is valid only while the report lives and its list is
// unchanged. It is null for an empty list, and the first of equal pairs wins.
const ColourVisionCheck::Pair* ColourVisionCheck::Report::smallest() const
{
    const Pair* found = nullptr;
    for (const Pair& pair : pairs)
        if (!found || pair.difference < found->difference)
            found = &pair;
    return found;
}

namespace {

// "{{x,y},{w,h}}" to four integers.
std::optional<std::array<int, 4>> frameRect(const std::string& text)
{
    // "{{2,4},{64,32}}" gives 2, 4, 64, 32. All four numbers must be read and both sizes must be
    // positive, otherwise there is no rectangle.
    std::array<int, 4> r{};
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r[0], &r[1], &r[2], &r[3]) != 4 || r[2] <= 0 || r[3] <= 0)
        return std::nullopt;
    return r;
}

// Every frame of the theme's sd sheets, read from their pictures.
class SheetFrames {
public:
    // Returns the fault as text, or an empty string on success. It stops at the first sheet that
    // fails.
    std::string load(const pe::Value& theme, const std::vector<std::string>& roots)
    {
        for (const pe::Value& sheet : theme["Textures"].asArray()) {
            std::string plist;
            for (const std::string& root : roots) {
                const std::string candidate = root + "/sd/" + sheet.asText() + ".plist";
                // The first root that has the sheet wins, so the order of the roots is their
                // priority.
                if (std::filesystem::is_regular_file(candidate)) {
                    plist = candidate;
                    break;
                }
            }
            if (plist.empty())
                return "the sprite sheet " + sheet.asText() + " is not built for sd";
            const pe::Value description = pe::PlistReader::readFile(plist);
            // The description names its picture relative to its own folder.
            const std::string picture =
                (std::filesystem::path(plist).parent_path() / description["metadata"]["textureFileName"].asText())
                    .string();
            cairo_surface_t* surface = cairo_image_surface_create_from_png(picture.c_str());
            // On failure cairo returns an error surface and not null, so the status has to be
            // asked, and that surface is destroyed like a good one.
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(surface);
                return "the sheet picture " + picture + " cannot be read";
            }
            // Cairo asks for a flush before its pixel memory is read directly.
            cairo_surface_flush(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const int width = cairo_image_surface_get_width(surface);
            const int height = cairo_image_surface_get_height(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            for (const auto& [name, frame] : description["frames"].asDictionary()) {
                const std::optional<std::array<int, 4>> rect = frameRect(frame["frame"].asText());
                // A frame that is rotated or reaches past the picture is left out. If the theme
                // uses it, check reports it as a frame found in no sheet.
                if (!rect || frame["rotated"].asBool() || (*rect)[0] + (*rect)[2] > width
                    || (*rect)[1] + (*rect)[3] > height)
                    continue;
                FramePixels pixels;
                pixels.width = (*rect)[2];
                pixels.height = (*rect)[3];
                pixels.rgba.reserve(static_cast<std::size_t>(pixels.width * pixels.height));
                for (int y = 0; y < pixels.height; ++y) {
                    // Rows are stride bytes apart, which can be more than four times the width, so
                    // the row is found in bytes before it is read as 32-bit pixels.
                    const auto* row = reinterpret_cast<const std::uint32_t*>(data + (y + (*rect)[1]) * stride);
                    for (int x = 0; x < pixels.width; ++x) {
                        const std::uint32_t argb = row[x + (*rect)[0]];
                        const std::uint32_t a = argb >> 24;
                        // Cairo stores colours multiplied by alpha, while the signature needs them
                        // straight. Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 +
                        // 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero.
                        const auto channel = [a](std::uint32_t premultiplied) {
                            return static_cast<std::uint8_t>(
                                a == 0 ? 0 : std::min(255u, (premultiplied * 255 + a / 2) / a));
                        };
                        pixels.rgba.push_back({channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF),
                                               channel(argb & 0xFF), static_cast<std::uint8_t>(a)});
                    }
                }
                // Frames of all sheets share one map, so a name that appears again in a later
                // sheet replaces the earlier look.
                m_looks[name] = LookSignature::of(pixels);
            }
            cairo_surface_destroy(surface);
        }
        return {};
    }

    // Null for an unknown name and also for a picture with nothing solid in it. The pointer goes
    // into the map, so it must not outlive this object.
    const LookSignature* find(const std::string& name) const
    {
        const auto found = m_looks.find(name);
        return found == m_looks.end() || found->second.empty ? nullptr : &found->second;
    }

private:
    std::map<std::string, LookSignature> m_looks;
};

} // namespace

ColourVisionCheck::Report ColourVisionCheck::check(const std::string& themeFile,
                                                   const std::vector<std::string>& assetRoots)
{
    Report report;
    // The property-list reader takes a relative name as a name on its search paths.
    std::error_code ignored;
    const pe::Value theme = pe::PlistReader::readFile(std::filesystem::absolute(themeFile, ignored).string());
    if (!theme.isDictionary()) {
        report.fault = "the theme file cannot be read";
        return report;
    }
    SheetFrames frames;
    if (std::string fault = frames.load(theme, assetRoots); !fault.empty()) {
        report.fault = fault;
        return report;
    }
    const pe::Value game = theme["Game"];
    // The look points into frames, so these entries must stay local to this function; the report
    // receives only labels and numbers.
    struct Named {
        std::string label;
        const LookSignature* look;
    };
    std::vector<Named> coins, powered;
    // Keeps the first missing frame as the fault and lets the search go on, so later misses do not
    // overwrite it.
    const auto lookOf = [&frames, &report](const std::string& frame) -> const LookSignature* {
        const LookSignature* look = frames.find(frame);
        if (!look && report.fault.empty())
            report.fault = "sprite frame " + frame + " is in no sd sheet of this theme";
        return look;
    };
    int index = 0;
    for (const pe::Value& look : game["Coin"]["Sprites"].asArray()) {
        // The index advances even when the sprite is missing, so a label always gives the position
        // in the theme's list, counted from 0.
        const std::string label = "coin look " + std::to_string(index++);
        if (const LookSignature* coin = lookOf(look["Sprite"].asText()))
            coins.push_back({label, coin});
        // A powered sprite is optional: an empty name is skipped and is not a fault.
        if (!look["PoweredSprite"].asText().empty())
            if (const LookSignature* lit = lookOf(look["PoweredSprite"].asText()))
                powered.push_back({label + " powered", lit});
    }
    const LookSignature* cell = lookOf(game["Cell"]["Sprite"].asText());
    // Stops before comparing, so a report with a missing frame has a fault and no pairs.
    if (!report.fault.empty())
        return report;
    const auto compare = [&report](const Named& first, const Named& second) {
        Pair pair{first.label, second.label};
        pair.difference = colourvision::smallestDifference(first.look->colour, second.look->colour, &pair.vision);
        pair.markDifference = first.look->markDifference(*second.look);
        report.pairs.push_back(pair);
    };
    // Starting j after i takes each pair once and leaves out a coin against itself.
    for (std::size_t i = 0; i < coins.size(); ++i)
        for (std::size_t j = i + 1; j < coins.size(); ++j)
            compare(coins[i], coins[j]);
    // A powered coin is compared with the other powered ones, with every plain coin including its
    // own, and with the empty cell. Three looks that all have a powered sprite give 3 plain pairs,
    // then 3 + 9 + 3 here, 18 in all.
    for (std::size_t i = 0; i < powered.size(); ++i) {
        for (std::size_t j = i + 1; j < powered.size(); ++j)
            compare(powered[i], powered[j]);
        for (const Named& coin : coins)
            compare(powered[i], coin);
        if (cell)
            compare(powered[i], {"the plain cell", cell});
    }
    return report;
}

} // namespace assets
