#ifndef TARN_GAME_UTYPES_H
#define TARN_GAME_UTYPES_H

#include <cstdint>
#include <string>

// The decimal digits of value, with a leading '-' when negative.
std::string IntToText(int32_t value);

// Arc cosine in radians, as atan2(sqrt((1 + x)(1 - x)), x).
long double ArcCos(long double x);

#endif // TARN_GAME_UTYPES_H
