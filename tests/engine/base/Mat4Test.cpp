/*
 * Checks matrices by sending points through them and by comparing their 16 entries. A table of
 * transforms covers the inverse, and the other tests fix the conventions callers depend on: angles
 * in degrees, the direction of turning, the order of products, and when a matrix counts as planar
 * or as having depth.
 */
#include "engine/base/Mat4.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pe::test {
namespace {

void expectNear(Vec3 a, Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A transform and its name, so that a test's name is the name, not the
// matrix's 64 bytes.
struct InverseCase {
    const char* name;
    Mat4 transform;
};

void PrintTo(const InverseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Mat4InverseTest : public ::testing::TestWithParam<InverseCase> {};

TEST_P(Mat4InverseTest, InverseUndoesTheTransform)
{
    const Mat4 m = GetParam().transform;
    const Vec3 p{3.0f, -7.0f, 2.5f};
    // Checked twice: one point is sent there and back, and the product with the inverse must match
    // the identity, which covers directions the single point might miss.
    expectNear(m.inverse().transformPoint(m.transformPoint(p)), p);
    const Mat4 product = m * m.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Mat4().m[i], 1e-4f); // translations of a few hundred points
    }
}

std::string inverseCaseName(const ::testing::TestParamInfo<InverseCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Mat4InverseTest,
    ::testing::Values(InverseCase{"Identity", Mat4()}, InverseCase{"Translation", Mat4::translation(10, -4, 3)},
                      InverseCase{"Scaling", Mat4::scaling(2, 0.5f)},
                      InverseCase{"TurnedAndMoved", Mat4::rotationZ(33) * Mat4::translation(5, 5)},
                      InverseCase{"TiltedCard", Mat4::translation(160, 240) * Mat4::rotationY(70) * Mat4::rotationX(-20)
                                                    * Mat4::scaling(1.5f, 3)}),
    inverseCaseName);

TEST(Mat4Test, RotationsTurnCounterClockwiseAboutTheirAxis)
{
    // Quarter turns take x to y, y to z and z to x. In the product below, the turn gives (0, 1, 0)
    // and the move then (10, 1, 0); the other order would give (0, 11, 0).
    expectNear(Mat4::rotationZ(90).transformPoint(Vec3{1, 0, 0}), {0, 1, 0});
    expectNear(Mat4::rotationX(90).transformPoint(Vec3{0, 1, 0}), {0, 0, 1});
    expectNear(Mat4::rotationY(90).transformPoint(Vec3{0, 0, 1}), {1, 0, 0});
    // Products apply the right-hand factor first.
    expectNear((Mat4::translation(10, 0) * Mat4::rotationZ(90)).transformPoint(Vec3{1, 0, 0}), {10, 1, 0});
}

TEST(Mat4Test, PlanarProductAgreesWithTheFullOne)
{
    const Mat4 a = Mat4::translation(20, -5) * Mat4::rotationZ(-30) * Mat4::scaling(2, 0.5f);
    const Mat4 b = Mat4::translation(-3, 8) * Mat4::rotationZ(75) * Mat4::scaling(-1, 3);
    // The short product is meant for planar factors, so the comparison makes sense only if both
    // qualify.
    ASSERT_TRUE(a.isPlanar());
    ASSERT_TRUE(b.isPlanar());
    const Mat4 fast = Mat4::multiplyPlanar(a, b);
    const Mat4 full = a * b;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(fast.m[i], full.m[i], 1e-5f) << i;
    }
    EXPECT_FALSE(Mat4::rotationY(20).isPlanar());
    EXPECT_FALSE(Mat4::translation(0, 0, 1).isPlanar());
}

TEST(Mat4Test, SingularMatrixInvertsToIdentity)
{
    // A zero scale in x loses that coordinate for good, so no inverse exists, and callers get the
    // identity back.
    const Mat4 flat = Mat4::scaling(0, 1);
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.inverse(), Mat4());
}

TEST(Mat4Test, DepthOnlyWithTurnsOutOfThePlane)
{
    EXPECT_FALSE(Mat4::rotationZ(30).hasDepth());
    // A shift along z is not depth, although a matrix with one does not count as planar.
    EXPECT_FALSE(Mat4::translation(0, 0, 40).hasDepth());
    EXPECT_FALSE(Mat4::rotationY(0).hasDepth());
    EXPECT_TRUE(Mat4::rotationY(10).hasDepth());
    EXPECT_TRUE(Mat4::rotationX(-10).hasDepth());
    EXPECT_FALSE(Mat4::rotationY(180).hasDepth()); // turned over, flat again
}

} // namespace
} // namespace pe::test
