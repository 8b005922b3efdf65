#include "game/UTypes.h"

#include <cmath>

std::string IntToText(int32_t value)
{
    return std::to_string(value);
}

long double ArcCos(long double x)
{
    return std::atan2(std::sqrt((1.0L + x) * (1.0L - x)), x);
}
