// Many stations at once: every acknowledged value reaches its station's file
// exactly once and in the order sent.
#include "tests/service/ServiceFixture.h"

#include <thread>

namespace {

// Forty stations each send 5 batches of 3 packets with 4 values each, so 60 values per station.
constexpr int kStations = 40;
constexpr int kBatches = 5;
constexpr int kPacketsPerBatch = 3;
constexpr int kValuesPerPacket = 4;

class ManyStationsTest : public ServiceFixture
{
};

TEST_F(ManyStationsTest, EveryAcknowledgedValueIsWrittenOnceInOrder)
{
    // Each thread writes only its own vector, and the joins below come before any reads, so no
    // lock is needed.
    std::vector<std::vector<int>> acknowledged(kStations);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s)
        stations.emplace_back([&, s] {
            // Ids 100 to 139 give every station its own data file.
            const uint16_t id = static_cast<uint16_t>(100 + s);
            StationClient client;
            // A failed connect or handshake leaves the vector empty, which the size check below
            // reports.
            if (!client.Connect("127.0.0.1", Port()) || !client.Handshake(id, 15, Key()))
                return;
            uint16_t next = 0;
            for (int b = 0; b < kBatches; ++b) {
                std::vector<std::vector<uint8_t>> bodies;
                std::vector<int> values;
                for (int p = 0; p < kPacketsPerBatch; ++p) {
                    std::vector<uint16_t> counts;
                    for (int v = 0; v < kValuesPerPacket; ++v) {
                        // Values count up from 0 across all batches, so line i of the file must
                        // hold value i.
                        counts.push_back(next);
                        values.push_back(next++);
                    }
                    bodies.push_back(CounterPacket(id, 1400000000 + b, counts));
                }
                if (!client.SendBatch(bodies) || client.ReadReply(10000) != StationClient::Reply::Ack)
                    return;
                // Values are recorded only after the ACK, since only acknowledged values are
                // required on disk.
                acknowledged[s].insert(acknowledged[s].end(), values.begin(), values.end());
            }
            client.SendHangUp();
            client.WaitForClose(5000);
        });
    for (auto& t : stations)
        t.join();

    StopService();
    for (int s = 0; s < kStations; ++s) {
        EXPECT_EQ(acknowledged[s].size(), size_t(kBatches * kPacketsPerBatch * kValuesPerPacket)) << "station " << s;
        const auto lines = StationLines(100 + s);
        ASSERT_EQ(lines.size(), acknowledged[s].size()) << "station " << 100 + s;
        for (size_t i = 0; i < lines.size(); ++i) {
            char expected[32];
            // "%8.3f" right-aligns to eight characters, so 7 becomes "   7.000", the form the
            // value column takes.
            std::snprintf(expected, sizeof expected, "%8.3f", double(acknowledged[s][i]));
            ASSERT_EQ(ValueColumn(lines[i]), expected) << "station " << 100 + s << " line " << i;
        }
    }
}

} // namespace
