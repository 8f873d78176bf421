#include "core/DetMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Fast-math would change the bits from build to build (contraction is turned off for every unit
// in the top CMakeLists).
#ifdef __FAST_MATH__
#error "the deterministic functions must not be built with fast-math"
#endif

namespace twintilt::detmath {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPiOver2Hi = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have 33 bits, so their products with a quadrant count below
// 2^20 are exact.
constexpr double kPiOver2Part1 = 0x1.921fb544p+0;
constexpr double kPiOver2Part2 = 0x1.0b4611a6p-34;
constexpr double kPiOver2Part3 = 0x1.3198a2e037073p-69;
constexpr double kCodyWaiteLimit = 0x1p20;

// ln 2 in two parts; the first has 42 bits, so its product with any binary exponent is exact.
constexpr double kLn2Hi = 0x1.62e42fefa38p-1;
constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// Below this the first correction term of sin, tan, asin and atan is under half an ulp.
constexpr double kTiny = 0x1p-27;

// The binary digits of 2/pi, 32 to a word, most significant first: enough for the largest double.
constexpr std::array<std::uint32_t, 40> kTwoOverPiBits = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// The factorials up to 22! are exact in double, so each of these is the correctly rounded 1/n!.
constexpr double InverseFactorial(int n) {
    double factorial = 1.0;
    for (int k = 2; k <= n; ++k) factorial *= k;
    return 1.0 / factorial;
}

// (-1)^k / (2k+1)! for k = 1..8, the sine's terms after x.
constexpr auto kSinTerms = [] {
    std::array<double, 8> terms{};
    for (int k = 1; k <= 8; ++k) terms[k - 1] = (k % 2 == 0 ? 1.0 : -1.0) * InverseFactorial(2 * k + 1);
    return terms;
}();

// (-1)^k / (2k)! for k = 1..9, the cosine's terms after 1.
constexpr auto kCosTerms = [] {
    std::array<double, 9> terms{};
    for (int k = 1; k <= 9; ++k) terms[k - 1] = (k % 2 == 0 ? 1.0 : -1.0) * InverseFactorial(2 * k);
    return terms;
}();

// 1 / k! for k = 0..13.
constexpr auto kExpTerms = [] {
    std::array<double, 14> terms{};
    for (int k = 0; k <= 13; ++k) terms[k] = InverseFactorial(k);
    return terms;
}();

// 1 / (2k+1) for k = 0..11, with alternating signs for atan and without for atanh.
constexpr auto kAtanTerms = [] {
    std::array<double, 12> terms{};
    for (int k = 0; k <= 11; ++k) terms[k] = (k % 2 == 0 ? 1.0 : -1.0) / (2 * k + 1);
    return terms;
}();
constexpr auto kAtanhTerms = [] {
    std::array<double, 12> terms{};
    for (int k = 0; k <= 11; ++k) terms[k] = 1.0 / (2 * k + 1);
    return terms;
}();

std::uint64_t BitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// 2^k for a k within the normal exponents.
double PowerOfTwo(int k) { return FromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// v * 2^n in two exact steps, so a result that overflows or falls below the normal range rounds once.
double Scale(double v, int n) {
    const int half = n / 2;
    return v * PowerOfTwo(half) * PowerOfTwo(n - half);
}

struct Reduced {
    int quadrant = 0;  // how many quarter turns were taken off, modulo 4
    double r = 0.0;    // what is left, within about [-pi/4, pi/4]
};

// Bits [low, low + 63] of a little-endian 256-bit number.
std::uint64_t Bits64(const std::array<std::uint32_t, 8>& number, int low) {
    const auto word = static_cast<std::size_t>(low / 32);
    const int shift = low % 32;
    const std::uint64_t pair = number[word] | (static_cast<std::uint64_t>(number[word + 1]) << 32);
    if (shift == 0) return pair;
    const std::uint64_t third = word + 2 < number.size() ? number[word + 2] : 0;
    return (pair >> shift) | (third << (64 - shift));
}

// Reduction of a large argument with the exact product of its 53-bit integer mantissa and a 192-bit
// window of 2/pi's digits: the digits before the window only add multiples of 4 quarter turns, and
// those after it change the result below 2^-130.
Reduced ReduceLarge(double ax) {
    const std::uint64_t bits = BitsOf(ax);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int exponent = static_cast<int>(bits >> 52) - 1075;  // ax = mantissa * 2^exponent
    const int firstDigit = std::max(1, exponent - 1);          // digits count from 2^-1

    std::array<std::uint32_t, 6> window{};  // little-endian
    const int start = firstDigit - 1;
    const auto word = static_cast<std::size_t>(start / 32);
    const int shift = start % 32;
    for (std::size_t k = 0; k < window.size(); ++k) {
        const std::uint32_t high = kTwoOverPiBits[word + k];
        const std::uint32_t low = kTwoOverPiBits[word + k + 1];
        window[window.size() - 1 - k] = shift == 0 ? high : (high << shift) | (low >> (32 - shift));
    }

    const std::array<std::uint32_t, 2> factor = {static_cast<std::uint32_t>(mantissa),
                                                 static_cast<std::uint32_t>(mantissa >> 32)};
    std::array<std::uint32_t, 8> product{};
    for (std::size_t i = 0; i < factor.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < window.size(); ++j) {
            const std::uint64_t t =
                static_cast<std::uint64_t>(factor[i]) * window[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + window.size()] = static_cast<std::uint32_t>(carry);
    }

    // product * 2^-point is ax * 2/pi less a multiple of 4.
    const int point = firstDigit + 191 - exponent;
    auto bitAt = [&](int index) {
        return static_cast<int>((product[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u);
    };
    int quadrant = bitAt(point) | (bitAt(point + 1) << 1);
    std::uint64_t high = Bits64(product, point - 64);
    std::uint64_t low = Bits64(product, point - 128);

    // A fraction of a half or more counts as the next quarter turn less the rest.
    const bool negative = (high >> 63) != 0;
    if (negative) {
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
        ++quadrant;
    }
    if (high == 0 && low == 0) return {quadrant & 3, 0.0};
    int leading = 0;
    if (high == 0) {
        high = low;
        low = 0;
        leading = 64;
    }
    const int zeros = std::countl_zero(high);
    if (zeros > 0) {
        high = (high << zeros) | (low >> (64 - zeros));
        low <<= zeros;
    }
    leading += zeros;

    // The fraction as a double-double, times pi/2.
    const double fractionHi = static_cast<double>(high >> 11) * PowerOfTwo(-53 - leading);
    const double fractionLo = (static_cast<double>(high & 0x7FF) + static_cast<double>(low >> 11) * 0x1p-53) *
                              PowerOfTwo(-64 - leading);
    const double r = fractionHi * kPiOver2Hi + (fractionHi * kPiOver2Lo + fractionLo * kPiOver2Hi);
    return {quadrant & 3, negative ? -r : r};
}

// ax (finite, >= 0) less the nearest multiple of pi/2.
Reduced ReduceHalfPi(double ax) {
    if (ax <= kPiOver4) return {0, ax};
    if (ax >= kCodyWaiteLimit) return ReduceLarge(ax);
    const double n = std::floor(ax * kTwoOverPi + 0.5);
    const double a = ax - n * kPiOver2Part1;  // exact
    const double b = n * kPiOver2Part2;       // exact
    // a - b with its rounding error kept (two-sum), as r may be far smaller than either.
    const double difference = a - b;
    const double aPart = difference + b;
    const double bPart = difference - aPart;
    const double error = (a - aPart) + (-b - bPart);
    return {static_cast<int>(n) & 3, difference + (error - n * kPiOver2Part3)};
}

// Taylor series on [-pi/4, pi/4]: the first term left out is below 2^-60 of the result.
double SinKernel(double r) {
    const double z = r * r;
    double p = kSinTerms.back();
    for (std::size_t k = kSinTerms.size() - 1; k-- > 0;) p = kSinTerms[k] + z * p;
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = kCosTerms.back();
    for (std::size_t k = kCosTerms.size() - 1; k-- > 0;) p = kCosTerms[k] + z * p;
    return 1.0 + z * p;
}

// e^r for |r| <= ln(2)/2; the first term left out is below 2^-57.
double ExpKernel(double r) {
    double p = kExpTerms.back();
    for (std::size_t k = kExpTerms.size() - 1; k-- > 0;) p = kExpTerms[k] + r * p;
    return p;
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return x - x;
    const double ax = std::fabs(x);
    if (ax < kTiny) return x;
    const Reduced reduced = ReduceHalfPi(ax);
    double v = 0.0;
    switch (reduced.quadrant) {
        case 0:
            v = SinKernel(reduced.r);
            break;
        case 1:
            v = CosKernel(reduced.r);
            break;
        case 2:
            v = -SinKernel(reduced.r);
            break;
        default:
            v = -CosKernel(reduced.r);
            break;
    }
    return x < 0.0 ? -v : v;
}

double Cos(double x) {
    if (!std::isfinite(x)) return x - x;
    const Reduced reduced = ReduceHalfPi(std::fabs(x));
    switch (reduced.quadrant) {
        case 0:
            return CosKernel(reduced.r);
        case 1:
            return -SinKernel(reduced.r);
        case 2:
            return -CosKernel(reduced.r);
        default:
            return SinKernel(reduced.r);
    }
}

double Tan(double x) {
    if (!std::isfinite(x)) return x - x;
    const double ax = std::fabs(x);
    if (ax < kTiny) return x;
    const Reduced reduced = ReduceHalfPi(ax);
    const double s = SinKernel(reduced.r);
    const double c = CosKernel(reduced.r);
    const double v = reduced.quadrant % 2 == 0 ? s / c : -c / s;
    return x < 0.0 ? -v : v;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    const double ax = std::fabs(x);
    if (ax < kTiny) return x;
    const bool inverted = ax > 1.0;
    double t = inverted ? 1.0 / ax : ax;
    // atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), twice: t ends below tan(pi/16), where the series
    // needs twelve terms.
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double p = kAtanTerms.back();
    for (std::size_t k = kAtanTerms.size() - 1; k-- > 0;) p = kAtanTerms[k] + z * p;
    double a = 4.0 * t * p;
    if (inverted) a = (kPiOver2Hi - a) + kPiOver2Lo;
    return x < 0.0 ? -a : a;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool xNegative = std::signbit(x);
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double a = 0.0;
    if (ay == 0.0) {
        a = xNegative ? kPiHi : 0.0;
    } else if (std::isinf(ay) && std::isinf(ax)) {
        a = xNegative ? kThreePiOver4 : kPiOver4;
    } else if (ax == 0.0 || std::isinf(ay)) {
        a = kPiOver2Hi;
    } else if (std::isinf(ax)) {
        a = xNegative ? kPiHi : 0.0;
    } else {
        a = Atan(ay / ax);
        if (xNegative) a = (kPiHi - a) + kPiLo;
    }
    return std::signbit(y) ? -a : a;
}

double Asin(double x) {
    if (std::isnan(x)) return x;
    const double ax = std::fabs(x);
    if (ax > 1.0) return kNaN;
    if (ax < kTiny) return x;
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.0) return kNaN;
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    // Past these the result is out of range whatever the rounding; Scale overflows or underflows
    // nearer ones correctly.
    if (x > 710.0) return kInfinity;
    if (x < -746.0) return 0.0;
    const double n = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - n * kLn2Hi) - n * kLn2Lo;
    return Scale(ExpKernel(r), static_cast<int>(n));
}

double Exp2(double x) {
    if (std::isnan(x)) return x;
    if (x > 1025.0) return kInfinity;
    if (x < -1080.0) return 0.0;
    const double n = std::floor(x + 0.5);
    return Scale(ExpKernel((x - n) * kLn2), static_cast<int>(n));
}

double Log(double x) {
    if (std::isnan(x) || x == kInfinity) return x;
    if (x < 0.0) return kNaN;
    if (x == 0.0) return -kInfinity;
    int exponent = 0;
    if (x < std::numeric_limits<double>::min()) {
        x *= 0x1p54;
        exponent = -54;
    }
    const std::uint64_t bits = BitsOf(x);
    exponent += static_cast<int>(bits >> 52) - 1023;
    double m = FromBits((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > kSqrt2) {
        m *= 0.5;
        ++exponent;
    }
    // log m = 2 atanh(s) with |s| <= 0.1716; m - 1 is exact.
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = kAtanhTerms.back();
    for (std::size_t k = kAtanhTerms.size() - 1; k-- > 0;) p = kAtanhTerms[k] + z * p;
    const double logM = 2.0 * s * p;
    const double e = exponent;
    return e * kLn2Hi + (e * kLn2Lo + logM);
}

float Pow(float base, float power) {
    const double x = base;
    const double y = power;
    if (y == 0.0 || x == 1.0) return 1.0f;
    if (std::isnan(x) || std::isnan(y)) return static_cast<float>(x + y);
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) return 1.0f;
        return (ax < 1.0) == (y > 0.0) ? 0.0f : std::numeric_limits<float>::infinity();
    }
    const bool integer = std::floor(y) == y;
    const bool odd = integer && std::fmod(y, 2.0) != 0.0;
    const double sign = odd && std::signbit(x) ? -1.0 : 1.0;
    if (ax == 0.0 || std::isinf(ax)) {
        // 0^y and inf^y: zero or infinity, keeping the base's sign for odd powers.
        const bool large = (ax == 0.0) == (y < 0.0);
        return static_cast<float>(sign * (large ? kInfinity : 0.0));
    }
    if (x < 0.0 && !integer) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sign * Exp(y * Log(ax)));
}

}  // namespace twintilt::detmath
