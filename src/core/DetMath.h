#pragma once

// The simulation's own transcendental functions. The C library's differ between platforms in their
// last bits, so a native and a browser run of the same seed would drift apart; these use only
// + - * /, sqrt and exact operations (floor, bit manipulation), so every IEEE build without
// floating-point contraction gives the same bits. Each works in double; the float forms round that
// once, which keeps them within an ulp of the exact value. Special values follow the C library:
// NaN in gives NaN out, sin/cos/tan of an infinity and asin/acos outside [-1, 1] give NaN, atan2 and
// pow treat signed zeros and infinities as it does.
namespace twintilt::detmath {

[[nodiscard]] double Sin(double x);
[[nodiscard]] double Cos(double x);
[[nodiscard]] double Tan(double x);
[[nodiscard]] double Asin(double x);
[[nodiscard]] double Acos(double x);
[[nodiscard]] double Atan(double x);
[[nodiscard]] double Atan2(double y, double x);
[[nodiscard]] double Exp(double x);
[[nodiscard]] double Exp2(double x);
[[nodiscard]] double Log(double x);
// Float only: the double product y * log(x) is exact enough for a float result, not for a double one.
[[nodiscard]] float Pow(float x, float y);

[[nodiscard]] inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
[[nodiscard]] inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
[[nodiscard]] inline float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
[[nodiscard]] inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
[[nodiscard]] inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
[[nodiscard]] inline float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
[[nodiscard]] inline float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
[[nodiscard]] inline float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
[[nodiscard]] inline float Exp2(float x) { return static_cast<float>(Exp2(static_cast<double>(x))); }
[[nodiscard]] inline float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }

}  // namespace twintilt::detmath
