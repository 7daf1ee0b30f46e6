// The link's per-byte work beside plain memory copies, and the writer inbox's
// hand-over rate between two threads.
#include "Common/src/lib/BoundedQueue.h"
#include "bench/RatioReporter.h"
#include "link/Crc16.h"

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Both byte benchmarks use this size, so their bytes_per_second rates cover the same amount of
// data per iteration.
constexpr size_t kBufferSize = 100000; // one full receive buffer

// Fills the buffer with a fixed pattern derived from the index and cut to 8 bits; each benchmark
// builds it outside its timed loop.
std::vector<uint8_t> MakeBuffer()
{
    std::vector<uint8_t> buffer(kBufferSize);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i * 131 + 7);
    return buffer;
}

void BM_Crc16(benchmark::State& state)
{
    const std::vector<uint8_t> buffer = MakeBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16(buffer.data(), static_cast<uint32_t>(buffer.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_Crc16);

void BM_MemcpyBaseline(benchmark::State& state)
{
    const std::vector<uint8_t> buffer = MakeBuffer();
    std::vector<uint8_t> target(kBufferSize);
    for (auto _ : state) {
        std::memcpy(target.data(), buffer.data(), buffer.size());
        // ClobberMemory makes the copied bytes count as visible writes, so the memcpy is not
        // removed.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_MemcpyBaseline);

// Push/pop pairs between a producer (the benchmark thread) and one consumer.
void BM_BoundedQueuePairs(benchmark::State& state)
{
    BoundedQueue queue(static_cast<uint32_t>(state.range(0)));
    // The sentinel's address is unique, so it cannot be confused with the token the benchmark
    // pushes.
    static char sentinel;
    std::thread consumer([&] {
        void* item = nullptr;
        for (;;) {
            queue.Pop(&item, 0);
            if (item == &sentinel)
                return;
        }
    });
    char token = 0;
    for (auto _ : state)
        queue.Push(&token, 0);
    // The sentinel is pushed after the timed loop to end the consumer. The join must happen before
    // the queue leaves scope, because the lambda holds the queue by reference.
    queue.Push(&sentinel, 0);
    consumer.join();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
// Real time is used because the work is split across two threads; the benchmark thread's CPU time
// alone would leave out the consumer.
BENCHMARK(BM_BoundedQueuePairs)->Arg(64)->Arg(512)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
        r.PrintRatio("CRC-16 throughput / memcpy of the same buffer", "BM_Crc16", "BM_MemcpyBaseline",
                     "bytes_per_second");
        // The "/real_time" suffix matches the names the library gives benchmarks run with
        // UseRealTime.
        std::printf("%-58s %10.3g pairs/s (capacity 64), %.3g (capacity 512)\n", "BoundedQueue push/pop between two threads",
                    r.Rate("BM_BoundedQueuePairs/64/real_time", "items_per_second"),
                    r.Rate("BM_BoundedQueuePairs/512/real_time", "items_per_second"));
    });
}
