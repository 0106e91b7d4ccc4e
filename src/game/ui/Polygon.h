#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace pe {
class ClippingNode;
class DrawNode;
} // namespace pe

// Geometry of the board's and the dialogs' shapes; no state.
namespace Polygon {

// `count` points on the circle around center, starting straight above it and
// going counter-clockwise in steps of 60 degrees whatever the count (six make
// a pointed-top hexagon).
std::vector<pe::Vec2> getPolygonPoints(const pe::Vec2& center, float radius, unsigned count);

// Even-odd rule, single precision. A point on a right or top edge counts as
// inside, one on a left or bottom edge as outside.
bool pointInPoints(const pe::Vec2& point, std::vector<pe::Vec2> points);

// Overwrites points[startIndex] .. points[startIndex + segments - 1] with the
// cubic Bezier p0..p3 sampled at t = 0, 1/segments, ...; p3 itself is never
// written. A list too short for that is left alone (with a log line).
void appendCubicBezier(int startIndex, std::vector<pe::Vec2>& points, const pe::Vec2& p0, const pe::Vec2& p1,
                       const pe::Vec2& p2, const pe::Vec2& p3, unsigned segments);

// The outline of a (0, 0)..size rectangle with corners of `radius`, each
// corner a Bezier of `segments` samples (at least 1): 4 * segments + 1
// points, counter-clockwise from (0, radius), the last equal to the first.
std::vector<pe::Vec2> getRoundedRectPoints(const pe::Size& size, float radius, int segments);

// A drawing node holding the rounded rectangle filled with fillColor. The
// border is not drawn: both border arguments are accepted and have no effect.
pe::DrawNode* createRoundedRectNode(const pe::Size& size, float radius, int segments, const pe::Color4F& fillColor,
                                    float borderWidth, const pe::Color4F& borderColor);

// A clipping node that cuts its children to the rounded rectangle. The last
// argument is accepted and has no effect.
pe::ClippingNode* createRoundedRectMaskedNode(const pe::Size& size, float radius, int segments, float unused);

} // namespace Polygon
