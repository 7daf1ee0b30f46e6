/*
 * Runs many stations at once: RunLoad starts one thread per station, each calling RunStation with
 * its own copy of the plan and a consecutive ID, and hands it a callback that parks the thread at
 * the StartGate. Once every thread has been joined, the time since the gate opened becomes
 * elapsedSeconds, and AddUp folds the per-station outcomes into totals and one latency summary.
 */
#include "tools/station/cli/LoadRunner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Holds the stations back until all of them are ready, so that the batches
// of every station run at the same time and the clock starts once.
class StartGate
{
public:
    explicit StartGate(unsigned expected)
        : mWaiting(expected)
    {
    }

    void ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The last arrival records the opening time and wakes the rest; earlier arrivals wait.
        if (--mWaiting == 0) {
            mOpenedAt = Clock::now();
            mOpened.notify_all();
            return;
        }
        // The predicate guards against spurious wake-ups: a thread resumes only once the count has
        // reached 0.
        mOpened.wait(lock, [this] { return mWaiting == 0; });
    }

    Clock::time_point OpenedAt()
    {
        // Locked because the time is written by whichever thread arrived last.
        std::lock_guard<std::mutex> lock(mMutex);
        return mOpenedAt;
    }

private:
    std::mutex mMutex;
    std::condition_variable mOpened;
    unsigned mWaiting;
    Clock::time_point mOpenedAt;
};

void AddUp(LoadResult& result, unsigned batchesPerStation)
{
    std::vector<double> latencies;
    for (const StationOutcome& outcome : result.outcomes) {
        result.batchesSent += outcome.batchesSent;
        result.acks += outcome.acks;
        result.nacks += outcome.nacks;
        result.unanswered += outcome.unanswered;
        result.ackedValues += outcome.ackedValues;
        // A station counts as failed unless every batch of its own was ACKed.
        if (!outcome.AllAcknowledged(batchesPerStation))
            ++result.failedStations;
        // Latencies of all stations are pooled before the percentiles are taken, so they describe
        // every ACK rather than an average over stations.
        latencies.insert(latencies.end(), outcome.ackLatenciesMs.begin(), outcome.ackLatenciesMs.end());
    }
    result.ackLatencyMs = SummariseLatencies(std::move(latencies));
}

} // namespace

bool LoadResult::AllAcknowledged(unsigned batchesPerStation) const
{
    // Needs at least one station and an ACK for every planned batch: 4 stations of 5 batches need
    // exactly 20.
    return !outcomes.empty() && failedStations == 0 && acks == outcomes.size() * batchesPerStation;
}

LoadResult RunLoad(const LoadPlan& plan, StationEvents& events)
{
    LoadResult result;
    // Sized before any thread starts and never resized, so each thread can write its own element
    // through a reference without a lock.
    result.outcomes.resize(plan.stations);
    StartGate gate(plan.stations);
    {
        std::vector<std::thread> threads;
        threads.reserve(plan.stations);
        for (unsigned i = 0; i < plan.stations; ++i) {
            // Copied per thread, so each thread carries its own station ID.
            StationPlan station = plan.station;
            station.stationId = static_cast<uint16_t>(plan.station.stationId + i);
            threads.emplace_back([station, &events, &gate, &outcome = result.outcomes[i]] {
                outcome = RunStation(station, events, [&gate] { gate.ArriveAndWait(); });
            });
        }
        // Every thread is joined before result is read, which makes their writes to outcomes
        // visible here.
        for (std::thread& thread : threads)
            thread.join();
    }
    result.elapsedSeconds = std::chrono::duration<double>(Clock::now() - gate.OpenedAt()).count();
    AddUp(result, plan.station.batches);
    return result;
}
