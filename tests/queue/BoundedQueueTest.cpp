/*
 * Exercises BoundedQueue, a fixed-capacity FIFO of void pointers. Its Push and Pop take a wait
 * limit in milliseconds, and 0 means wait without limit. Integers are carried through the pointers
 * with AsItem and AsValue so that order can be checked. The tests cover order across wrap-around,
 * time-outs that leave both the queue and the caller's slot unchanged, and a blocked push released
 * by a pop. They also cover several producers and consumers delivering every item exactly once and
 * in per-producer order.
 */
#include "Common/src/lib/BoundedQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Round-trips an integer through void*; the tests start their values at 1, so no item equals
// nullptr.
void* AsItem(uintptr_t value) { return reinterpret_cast<void*>(value); }
uintptr_t AsValue(void* item) { return reinterpret_cast<uintptr_t>(item); }

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(BoundedQueue, KeepsOrderAcrossSeveralWraps)
{
    BoundedQueue queue(4);
    uintptr_t next = 1;
    uintptr_t expected = 1;
    // Uneven push/pop runs move both indexes round the ring several times.
    for (int round = 0; round < 12; ++round) {
        // Runs of 1, 2, 3 and 4, repeated three times, push 30 items through a capacity of 4, so
        // both indexes wrap several times; next ends at 31, above the 12 required.
        const int pushes = 1 + round % 4;
        for (int i = 0; i < pushes; ++i)
            ASSERT_TRUE(queue.Push(AsItem(next++), 10));
        for (int i = 0; i < pushes; ++i) {
            void* item = nullptr;
            ASSERT_TRUE(queue.Pop(&item, 10));
            EXPECT_EQ(AsValue(item), expected++);
        }
    }
    EXPECT_GT(next, 3u * queue.GetCapacity());
}

TEST(BoundedQueue, FullQueueBoundedPushTimesOutAndChangesNothing)
{
    BoundedQueue queue(4);
    for (uintptr_t v = 1; v <= 4; ++v)
        ASSERT_TRUE(queue.Push(AsItem(v), 10));

    const auto start = Clock::now();
    // With a 50 ms limit the push must give up after about that long, allowing slack for
    // scheduling, and return false.
    EXPECT_FALSE(queue.Push(AsItem(99), 50));
    const long waited = ElapsedMs(start);
    EXPECT_GE(waited, 45);
    EXPECT_LT(waited, 1000);

    for (uintptr_t v = 1; v <= 4; ++v) {
        void* item = nullptr;
        ASSERT_TRUE(queue.Pop(&item, 10));
        EXPECT_EQ(AsValue(item), v);
    }
    // Seeded with 7; after the four pops the queue must be empty, so this Pop has to fail.
    void* item = AsItem(7);
    EXPECT_FALSE(queue.Pop(&item, 10)) << "the refused item must not have been stored";
}

TEST(BoundedQueue, EmptyQueueBoundedPopTimesOutAndLeavesThePlace)
{
    BoundedQueue queue(2);
    // The 42 must survive the time-out, which shows that Pop writes its out-parameter only on
    // success.
    void* item = AsItem(42);
    const auto start = Clock::now();
    EXPECT_FALSE(queue.Pop(&item, 500));
    const long waited = ElapsedMs(start);
    EXPECT_GE(waited, 490);
    EXPECT_LT(waited, 2000);
    EXPECT_EQ(AsValue(item), 42u);
}

TEST(BoundedQueue, UnboundedPushWaitsUntilAPopFreesASlot)
{
    BoundedQueue queue(1);
    ASSERT_TRUE(queue.Push(AsItem(1), 0));

    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        EXPECT_TRUE(queue.Push(AsItem(2), 0));
        pushed = true;
    });
    // 100 ms gives the producer time to block; pushed still being false shows that a zero limit
    // waits instead of failing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(pushed.load()) << "push with limit 0 must wait while the queue is full";

    void* item = nullptr;
    ASSERT_TRUE(queue.Pop(&item, 0));
    EXPECT_EQ(AsValue(item), 1u);
    // The pop freed the only slot, so the producer's push can complete and the thread can be
    // joined.
    producer.join();
    EXPECT_TRUE(pushed.load());
    ASSERT_TRUE(queue.Pop(&item, 100));
    EXPECT_EQ(AsValue(item), 2u);
}

TEST(BoundedQueue, ManyProducersAndConsumersDeliverEveryItemExactlyOnce)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 3;
    constexpr uintptr_t kPerProducer = 20000;
    BoundedQueue queue(8);

    // Indexed by value 1 to 80000, with slot 0 unused; each slot counts how often that value was
    // delivered.
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer + 1);
    std::atomic<uintptr_t> received{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (uintptr_t i = 1; i <= kPerProducer; ++i)
                ASSERT_TRUE(queue.Push(AsItem(p * kPerProducer + i), 0));
        });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back([&] {
            void* item = nullptr;
            // Per-producer order must hold for every consumer too.
            std::vector<uintptr_t> lastFrom(kProducers, 0);
            // Consumers poll with a 20 ms limit so that each one rechecks the shared total and
            // leaves once all 80000 items are received, even while the queue is empty.
            while (received.load() < kProducers * kPerProducer) {
                if (!queue.Pop(&item, 20))
                    continue;
                const uintptr_t value = AsValue(item);
                seen[value]++;
                // Producer p sends p*20000+1 to (p+1)*20000, so (value-1)/20000 recovers p: value
                // 20000 gives 0, and 20001 gives 1.
                const uintptr_t producer = (value - 1) / kPerProducer;
                EXPECT_GT(value, lastFrom[producer]);
                lastFrom[producer] = value;
                received++;
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(received.load(), kProducers * kPerProducer);
    for (uintptr_t v = 1; v <= kProducers * kPerProducer; ++v)
        ASSERT_EQ(seen[v].load(), 1) << "item " << v;
}

} // namespace
