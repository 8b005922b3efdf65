// The null driver's texture cache at 1,000 and 10,000 named textures: adding them, each
// with a name of its own in a scattered order (so that each lands somewhere inside the
// list kept sorted by name), and removing them again one by one. The ratio lines set
// 10,000 against 1,000: work linear in the textures reads 10.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/video/ITexture.h"

using namespace tarn;

namespace {

class CTexturesBench : public bench::CNullDriverFixture
{
public:
    explicit CTexturesBench(s64 count) : CNullDriverFixture(core::dimension2d<s32>(64, 64))
    {
        // 7,919 is prime, so stepping by it modulo the count visits every number once.
        for (s64 i = 0; i < count; ++i)
            Names.push_back("texture" + std::to_string(i * 7919 % count));
    }

    void addTextures()
    {
        Added.clear();
        for (const std::string& name : Names)
            Added.push_back(Driver->addTexture(core::dimension2d<s32>(1, 1), name.c_str()));
    }

    void removeTextures()
    {
        for (video::ITexture* texture : Added)
            Driver->removeTexture(texture);
    }

    std::vector<std::string> Names;
    std::vector<video::ITexture*> Added;
};

void BM_AddTextures(benchmark::State& state)
{
    CTexturesBench bench(state.range(0));
    for (auto _ : state) {
        bench.addTextures();
        state.PauseTiming();
        bench.Driver->removeAllTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddTextures)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_RemoveTextures(benchmark::State& state)
{
    CTexturesBench bench(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench.addTextures();
        state.ResumeTiming();
        bench.removeTextures();
    }
}
BENCHMARK(BM_RemoveTextures)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_AddTextures/10000", "BM_AddTextures/1000",
                                  "adding 10,000 named textures / 1,000 (linear in the textures: 10)"},
                                 {"BM_RemoveTextures/10000", "BM_RemoveTextures/1000",
                                  "removing 10,000 named textures / 1,000 (linear in the textures: 10)"}},
                                bench::ManyShortRepetitions);
}
