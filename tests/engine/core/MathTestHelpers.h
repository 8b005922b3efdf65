// Tolerant comparisons shared by the math value type tests.
#ifndef TARN_TESTS_CORE_MATH_TEST_HELPERS_H
#define TARN_TESTS_CORE_MATH_TEST_HELPERS_H

#include "engine/core/vector3d.h"

#include <gtest/gtest.h>

namespace tarn {
namespace test {

inline void expectNear(const core::vector3df& expected, const core::vector3df& actual, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_CORE_MATH_TEST_HELPERS_H
