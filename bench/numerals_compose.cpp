// Redrawing a number from digit sprites, as the rolling score and gold counters do every few frames:
// one compose of a seven-digit value into a holder, its old digits released at the end of each
// iteration as at the end of a frame. No asset root: the glyph image is missing, so the time is the
// composer's and the sprites', not the decoder's.
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "ui/Numerals.h"

namespace {

void BM_ComposeSevenDigits(benchmark::State& state) {
    engine::Ptr<engine::Node> holder{engine::Node::create()};
    int value = 1234567;
    for (auto _ : state) {
        numerals::compose(numerals::Layout::CurScore, holder.get(), value);
        value = value == 9999999 ? 1000000 : value + 1;
        engine::AutoreleasePool::drain();
    }
    benchmark::DoNotOptimize(holder->getChildrenCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeSevenDigits);

}  // namespace
