/*
 * Measures the detmath functions against the standard math library, counting errors in
 * representable values so that one small limit serves tiny and huge results alike. The kUnary
 * table feeds both the random sweep and the special-value test, while Atan2 and Pow, which take
 * two arguments, have their own. In the special-value tests SameResult judges NaN and zero, which
 * need an exact match, and UlpDistance judges ordinary results. The last test mainly checks the
 * functions against each other through identities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/DetMath.h"

namespace twintilt {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Distance in representable values; signed zeros are one value apart, which a sign check catches.
std::int64_t UlpDistance(double a, double b) {
    // Read as integers, the bits of positive doubles rise with the value, but those of negative
    // ones run backwards, so they are mirrored. The smallest negative value maps to -1 and the
    // smallest positive to 1. Both zeros map to 0, so the sign of a zero has to be checked by
    // SameResult.
    auto ordered = [](double v) {
        std::int64_t i = 0;
        std::memcpy(&i, &v, sizeof i);
        return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

std::int64_t UlpDistance(float a, float b) {
    // Same mirroring on 32 bits. The result is widened before the subtraction, so values at
    // opposite ends of the float range cannot overflow it.
    auto ordered = [](float v) {
        std::int32_t i = 0;
        std::memcpy(&i, &v, sizeof i);
        return static_cast<std::int64_t>(i < 0 ? std::numeric_limits<std::int32_t>::min() - i : i);
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Same value, same sign of zero, or both NaN.
bool SameResult(double a, double b) {
    // NaN is unequal even to itself, so it has to be settled before the comparison below.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // 0.0 == -0.0 is true, so only the sign bit tells them apart.
    return a == b && std::signbit(a) == std::signbit(b);
}

// One function with the range to sweep. For a logarithmic row low and high must both be positive,
// because their logarithms are taken; the negative half comes from flipping the sign.
struct Unary {
    const char* name;
    double (*ours)(double);
    float (*oursFloat)(float);
    double (*library)(double);
    double low, high;
    bool logarithmic;  // sample |x| evenly in magnitude, both signs, instead of x evenly
};

// Plain wrappers give each library function one double signature whose address can go into the
// table.
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double LibTan(double x) { return std::tan(x); }
double LibAsin(double x) { return std::asin(x); }
double LibAcos(double x) { return std::acos(x); }
double LibAtan(double x) { return std::atan(x); }
double LibExp(double x) { return std::exp(x); }
double LibExp2(double x) { return std::exp2(x); }
double LibLog(double x) { return std::log(x); }

// Each detmath name stands twice because the field's type picks the overload, double first and
// then float. The exponential ranges reach the limits of double: 2^-1074 is its smallest positive
// value and 2^1023 its largest power of two.
const Unary kUnary[] = {
    {"sin", detmath::Sin, detmath::Sin, LibSin, -10.0, 10.0, false},
    {"sin", detmath::Sin, detmath::Sin, LibSin, 1e-12, 1e300, true},
    {"cos", detmath::Cos, detmath::Cos, LibCos, -10.0, 10.0, false},
    {"cos", detmath::Cos, detmath::Cos, LibCos, 1e-12, 1e300, true},
    {"tan", detmath::Tan, detmath::Tan, LibTan, -10.0, 10.0, false},
    {"tan", detmath::Tan, detmath::Tan, LibTan, 1e-12, 1e300, true},
    {"asin", detmath::Asin, detmath::Asin, LibAsin, -1.0, 1.0, false},
    {"acos", detmath::Acos, detmath::Acos, LibAcos, -1.0, 1.0, false},
    {"atan", detmath::Atan, detmath::Atan, LibAtan, 1e-300, 1e300, true},
    {"exp", detmath::Exp, detmath::Exp, LibExp, -745.0, 709.0, false},
    {"exp", detmath::Exp, detmath::Exp, LibExp, -1.0, 1.0, false},
    {"exp2", detmath::Exp2, detmath::Exp2, LibExp2, -1074.0, 1023.0, false},
    {"log", detmath::Log, detmath::Log, LibLog, 0.5, 2.0, false},
    {"log", detmath::Log, detmath::Log, LibLog, 1e-320, 1e308, true},
};

TEST(DetMathTest, EachFunctionIsWithinAFewUlpOfTheLibraryOverItsRange) {
    for (const Unary& f : kUnary) {
        // Seeding anew for each row makes its samples independent of the other rows, so a failure
        // repeats when rows are added or moved.
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::int64_t worstDouble = 0;
        std::int64_t worstFloat = 0;
        int compared = 0;
        for (int i = 0; i < 20000; ++i) {
            double x = f.low + unit(rng) * (f.high - f.low);
            // An even spread over 1e-300 to 1e300 would almost never give a small value. Spreading
            // the logarithm does: a draw of 0.5 gives a magnitude of about 1.
            if (f.logarithmic) {
                const double magnitude =
                    std::exp(std::log(f.low) + unit(rng) * (std::log(f.high) - std::log(f.low)));
                x = i % 2 == 0 ? magnitude : -magnitude;
            }
            const double expected = f.library(x);
            // Outside the function's domain only NaN is right, and such a sample is not counted.
            // For the wide log row the odd samples are negative, which leaves exactly 10000 of
            // 20000, just enough for the check below.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(f.ours(x))) << f.name << "(" << x << ")";
                continue;
            }
            ++compared;
            worstDouble = std::max(worstDouble, UlpDistance(f.ours(x), expected));
            // The float form against the library's double result rounded once.
            const auto xf = static_cast<float>(x);
            // The reference is computed from xf, not x, so rounding the input does not count as an
            // error.
            worstFloat =
                std::max(worstFloat, UlpDistance(f.oursFloat(xf), static_cast<float>(f.library(xf))));
        }
        // A sweep that met NaNs only (a range computed wrong) would prove nothing; log's negative
        // half is NaN on purpose.
        EXPECT_GE(compared, 10000) << f.name << " over [" << f.low << ", " << f.high << "]";
        EXPECT_LE(worstDouble, 6) << f.name << " over [" << f.low << ", " << f.high << "]";
        EXPECT_LE(worstFloat, 1) << f.name << " over [" << f.low << ", " << f.high << "]";
    }
}

TEST(DetMathTest, ArgumentsNearAMultipleOfAQuarterTurnKeepTheirSmallRemainder) {
    // The reduction cancels nearly everything here: an error in it shows as a remainder far off.
    std::vector<double> near;
    // The product is rounded, so x misses the true multiple by a little, and that miss is the
    // answer: for k = 2, sin(x) is about 1.2e-16, not 0. The next double up gives a second,
    // different remainder.
    for (double k : {1.0, 2.0, 3.0, 4.0, 1e3, 12345.0, 6e5, 1e6, 3e9, 1e15, 7e20}) {
        near.push_back(k * (kPi / 2));
        near.push_back(std::nextafter(k * (kPi / 2), kInf));
    }
    // Floats widen to double exactly, so the cast in the loop below gets the same float back. The
    // last one is the largest finite float.
    for (float f : {3.14159274f, 6.28318548f, 1.57079637f, 80000.0f * 3.14159274f, 1e30f, 3.4028235e38f}) {
        near.push_back(f);
    }
    for (double x : near) {
        EXPECT_LE(UlpDistance(detmath::Sin(x), std::sin(x)), 4) << x;
        EXPECT_LE(UlpDistance(detmath::Cos(x), std::cos(x)), 4) << x;
        const auto xf = static_cast<float>(x);
        EXPECT_LE(UlpDistance(detmath::Sin(xf), static_cast<float>(std::sin(static_cast<double>(xf)))), 1)
            << x;
    }
}

TEST(DetMathTest, SpecialValuesBehaveAsTheLibrarysDo) {
    const double inputs[] = {0.0,  -0.0,  kPi,  -kPi,  kPi / 2, 1.0,   -1.0,   1.5,    1e-300,  5e-324,
                             1e22, 1e308, kInf, -kInf, kNaN,    710.0, -746.0, 1024.0, -1075.0, -2.0};
    // Every function gets every input, also those outside its domain, such as asin(1.5) or
    // log(-2). Some inputs lie just past a limit: exp(710) and exp2(1024) overflow to infinity,
    // exp(-746) and exp2(-1075) underflow to 0.
    for (const Unary& f : kUnary) {
        for (double x : inputs) {
            const double ours = f.ours(x);
            const double expected = f.library(x);
            if (std::isnan(expected) || std::isinf(expected) || expected == 0.0) {
                EXPECT_TRUE(SameResult(ours, expected)) << f.name << "(" << x << ") = " << ours;
            } else {
                EXPECT_LE(UlpDistance(ours, expected), 6) << f.name << "(" << x << ")";
            }
        }
    }
}

TEST(DetMathTest, Atan2FollowsTheLibraryOnEveryQuadrantZeroAndInfinity) {
    // All 121 pairs are tried. The sign of a zero picks the result, as atan2(0, -1) is pi and
    // atan2(-0.0, -1) is -pi, and 1e300 over 1e-310 is a quotient too large for a double.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 3.0, -0.25, 1e-310, 1e300, kInf, -kInf, kNaN};
    for (double y : values) {
        for (double x : values) {
            const double ours = detmath::Atan2(y, x);
            const double expected = std::atan2(y, x);
            // Infinity needs no case here, since the result never leaves -pi to pi.
            if (std::isnan(expected) || expected == 0.0) {
                EXPECT_TRUE(SameResult(ours, expected)) << "atan2(" << y << ", " << x << ") = " << ours;
            } else {
                EXPECT_LE(UlpDistance(ours, expected), 4) << "atan2(" << y << ", " << x << ")";
            }
        }
    }
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (int i = 0; i < 20000; ++i) {
        const double y = coordinate(rng);
        const double x = coordinate(rng);
        // ASSERT stops at the first bad pair instead of reporting thousands.
        ASSERT_LE(UlpDistance(detmath::Atan2(y, x), std::atan2(y, x)), 6) << y << ", " << x;
    }
}

TEST(DetMathTest, PowFollowsTheLibraryOnSpecialCasesAndIsExactForIntegerPowers) {
    constexpr float kInfF = std::numeric_limits<float>::infinity();
    constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,  -0.0f, 1.0f,  -1.0f, 2.0f,   -2.0f, 3.0f,   -3.0f, 0.5f,
                            -0.5f, 2.5f,  -2.5f, 1e30f, 1e-30f, kInfF, -kInfF, kNaNF};
    for (float x : values) {
        for (float y : values) {
            const float ours = detmath::Pow(x, y);
            const float expected = std::pow(x, y);
            // The pairs include a negative base with a fractional power, which gives NaN, and
            // pow(NaN, 0) and pow(1, NaN), which are both 1 and so take the other branch.
            if (std::isnan(expected) || std::isinf(expected) || expected == 0.0f) {
                EXPECT_TRUE(SameResult(ours, expected)) << "pow(" << x << ", " << y << ") = " << ours;
            } else {
                EXPECT_LE(UlpDistance(ours, expected), 1) << "pow(" << x << ", " << y << ")";
            }
        }
    }
    // The timer's largest number is built from powers of ten: they must come out exact.
    for (int k = -10; k <= 10; ++k) {
        // 10^10 still fits a float exactly, as its odd factor 5^10 = 9765625 is below 2^24.
        // Negative powers have no exact binary form and must equal the library's float.
        EXPECT_EQ(detmath::Pow(10.0f, static_cast<float>(k)), std::pow(10.0f, static_cast<float>(k))) << k;
    }
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<float> base(0.0f, 30.0f);
    // 30^20 is about 3.5e29 and fits a float. A base near 0 with a large negative power can reach
    // infinity, which lies one step above the largest float, so the distance still works.
    std::uniform_real_distribution<float> power(-20.0f, 20.0f);
    for (int i = 0; i < 20000; ++i) {
        const float x = base(rng);
        const float y = power(rng);
        ASSERT_LE(UlpDistance(detmath::Pow(x, y), static_cast<float>(std::pow(double{x}, double{y}))), 1)
            << x << "^" << y;
    }
}

TEST(DetMathTest, IdentitiesHoldWithoutTheLibrary) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> angle(-1000.0, 1000.0);
    for (int i = 0; i < 5000; ++i) {
        const double x = angle(rng);
        const double s = detmath::Sin(x);
        const double c = detmath::Cos(x);
        EXPECT_NEAR(s * s + c * c, 1.0, 4e-16) << x;
        // Sine must be odd and cosine even to the last bit, with no tolerance.
        EXPECT_TRUE(SameResult(detmath::Sin(-x), -s)) << x;
        EXPECT_TRUE(SameResult(detmath::Cos(-x), c)) << x;
        // Both sides bring x into one turn around 0: for x = 10 that is 10 - 4 pi, about -2.566.
        // The tolerance leaves room for 2 * kPi being rounded, an error that grows with the up to
        // 159 turns taken off.
        EXPECT_NEAR(detmath::Atan2(s, c), std::remainder(x, 2 * kPi), 1e-12) << x;
        // Keeps v between 0.001 and about 100, so Log gets a positive argument; dividing by v
        // below makes the error relative.
        const double v = std::fabs(x) / 10.0 + 1e-3;
        EXPECT_NEAR(detmath::Exp(detmath::Log(v)) / v, 1.0, 1e-15) << v;
    }
    // Exact cases: whole powers of two and the ends of the inverse functions.
    for (int n = -1074; n <= 1023; n += 37)
        EXPECT_EQ(detmath::Exp2(static_cast<double>(n)), std::ldexp(1.0, n)) << n;
    EXPECT_EQ(detmath::Log(1.0), 0.0);
    EXPECT_EQ(detmath::Exp(0.0), 1.0);
    EXPECT_EQ(detmath::Acos(1.0), 0.0);
    // The f suffix picks the float overloads, whose end values must equal the library's float
    // results exactly.
    EXPECT_EQ(detmath::Acos(-1.0f), std::acos(-1.0f));
    EXPECT_EQ(detmath::Asin(1.0f), std::asin(1.0f));
}

}  // namespace
}  // namespace twintilt
