// A test program whose one test passes. TARN_FIXTURE_END=destructor then crashes it in a static
// destructor, =exit-handler aborts it in an exit handler: both after its tests passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

bool endsBy(const char* way)
{
    const char* end = std::getenv("TARN_FIXTURE_END");
    return end && std::strcmp(end, way) == 0;
}

struct SCrashingDestructor {
    ~SCrashingDestructor()
    {
        if (endsBy("destructor"))
            __builtin_trap();
    }
} crashingDestructor;

TEST(WineRunFixture, Passes)
{
    if (endsBy("exit-handler"))
        std::atexit([] { std::abort(); });
}

} // namespace
