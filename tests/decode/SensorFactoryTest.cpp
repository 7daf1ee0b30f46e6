// The factory's SIDs that are ignored or unknown, the quantity names and the
// ownership of measure lists. The unknown-SID registry lives as long as the
// process: every test here uses SIDs of its own.

#include "Common/src/lib/LogCapture.h"
#include "decode/Sensor.h"
#include "decode/SensorFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Same timestamp for every sensor built here, so the tests vary only the station and the SID.
constexpr uint32_t kTime = 1700000000;
const uint8_t kTwoBytes[] = {0x12, 0x34};

// Wraps the raw result of CreateSensor in a unique_ptr, so any object returned is deleted after
// the comparison and the check against nullptr reads directly. The index argument is always 0.
std::unique_ptr<Sensor> Create(unsigned station, unsigned sid)
{
    return std::unique_ptr<Sensor>(CreateSensor(station, sid, 0, kTime, kTwoBytes, sizeof kTwoBytes));
}

// The exact error text the factory logs for an unregistered SID, e.g. SID 14 gives "Unknown sensor
// (SID=14)".
std::string UnknownMessage(unsigned sid)
{
    return "Unknown sensor (SID=" + std::to_string(sid) + ")";
}

TEST(SensorFactoryTest, IgnoredSidsGiveNothingAndSayNothing)
{
    // Each ignored SID is tried on two stations. Both calls must return null and the capture must
    // stay empty, which is what separates ignored from unknown.
    const unsigned ignored[] = {0,   11,  13,  18,  24,  109, 110, 115, 116, 117, 118, 119, 120, 121,
                                122, 124, 125, 126, 127, 128, 129, 150};
    LogCapture log;
    for (unsigned sid : ignored) {
        EXPECT_EQ(Create(1, sid), nullptr) << "SID " << sid;
        EXPECT_EQ(Create(2, sid), nullptr) << "SID " << sid;
    }
    EXPECT_TRUE(log.GetEntries().empty());
}

// The registry is keyed by SID alone. The repeat on station 1 and the call on station 2 add no
// entry, so exactly one error is expected. SID 14 is used by no other test here.
TEST(SensorFactoryTest, UnknownSidIsReportedOnceForAllStations)
{
    LogCapture log;
    EXPECT_EQ(Create(1, 14), nullptr);
    EXPECT_EQ(Create(1, 14), nullptr);
    EXPECT_EQ(Create(2, 14), nullptr);
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.Count('e', "Unknown sensor (SID=14)"), 1u);
}

TEST(SensorFactoryTest, NeighboursOfCatalogueAndIgnoredSidsAreUnknown)
{
    // Beside ignored ranges, above the highest catalogue SID, and up to the
    // highest SID a two-byte header can carry.
    const unsigned unknown[] = {15, 23, 26, 130, 149, 151, 160, 1000, 5119};
    // A fresh capture for each SID checks its count of one in isolation; the second call for the
    // same SID must stay silent.
    for (unsigned sid : unknown) {
        LogCapture log;
        EXPECT_EQ(Create(1, sid), nullptr);
        EXPECT_EQ(Create(1, sid), nullptr);
        ASSERT_EQ(log.GetEntries().size(), 1u) << "SID " << sid;
        EXPECT_EQ(log.Count('e', UnknownMessage(sid)), 1u);
    }
}

// 8 threads each make 200 calls with one unseen SID. Exactly one of the 1600 calls may log, so the
// registry's check-and-insert must not let two threads both report.
TEST(SensorFactoryTest, UnknownSidIsReportedOnceFromManyThreads)
{
    constexpr unsigned kSid = 4242;
    constexpr int kThreads = 8;
    LogCapture log;
    // Every thread spins on this flag until all are started, so their calls overlap as much as
    // possible.
    std::atomic<bool> go{false};
    std::atomic<int> nonNull{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < 200; ++i)
                if (Create(static_cast<unsigned>(t), kSid))
                    ++nonNull;
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nonNull.load(), 0);
    EXPECT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.Count('e', UnknownMessage(kSid)), 1u);
}

// Codes 0 to 27 have names. Any other code, including negatives, 28, INT_MIN and INT_MAX, must
// give "Unknown", so the lookup must bound both sides.
TEST(SensorValueTest, QuantityNames)
{
    const struct
    {
        int code;
        const char* name;
    } names[] = {
        {0, "TempAir"},       {1, "TempGnd"},       {2, "TempWat"},    {3, "HumAir"},     {4, "VaporPress"},
        {5, "SolRad"},        {6, "WindDir"},       {7, "WindSpeed"},  {8, "WindAvgSpeed"}, {9, "WindMinSpeed"},
        {10, "WindMaxSpeed"}, {11, "RainLvl"},      {12, "MoisGnd"},   {13, "PotGnd"},    {14, "CondGnd"},
        {15, "CondWat"},      {16, "Counter"},      {17, "AtmPres"},   {18, "CO2Air"},    {19, "OzAir"},
        {20, "Luminosity"},   {21, "Distance"},     {22, "Quality"},   {23, "VWC"},       {24, "Voltage"},
        {25, "Current"},      {26, "Space"},        {27, "Depth"},
        // Codes without a name.
        {28, "Unknown"},      {-1, "Unknown"},      {1000, "Unknown"}, {INT_MIN, "Unknown"}, {INT_MAX, "Unknown"},
    };
    for (const auto& entry : names) {
        SensorValue value;
        value.mQuantity = entry.code;
        EXPECT_STREQ(value.GetQuantityName(), entry.name) << "code " << entry.code;
    }
}

// A measure that counts its destructions, to see what freeing a list frees.
class CountedSensor final : public Sensor
{
public:
    // Holds a reference to the caller's counter, which must outlive the object. The overrides
    // return neutral values because these tests only watch destruction.
    explicit CountedSensor(int& deleted)
        : Sensor(0, 0)
        , mDeleted(deleted)
    {
    }
    ~CountedSensor() override { ++mDeleted; }
    unsigned GetValueCount() const override { return 0; }
    unsigned GetSid() const override { return 0; }
    const char* GetShortName() const override { return ""; }
    const char* GetLongName() const override { return ""; }

private:
    int& mDeleted;
};

TEST(SensorListTest, FreeSensorListDeletesEveryNode)
{
    int deleted = 0;
    // Three nodes chained by mNext; FreeSensorList must walk the chain and delete each node, so
    // the counter ends at 3. A null head must do nothing.
    Sensor* head = new CountedSensor(deleted);
    head->mNext = new CountedSensor(deleted);
    head->mNext->mNext = new CountedSensor(deleted);
    FreeSensorList(head);
    EXPECT_EQ(deleted, 3);
    FreeSensorList(nullptr);
}

// Deleting one node must not follow mNext: the count goes to 1 and the second node, still owned by
// the unique_ptr, is counted only on reset.
TEST(SensorListTest, DeletingANodeLeavesTheRestOfTheList)
{
    int deleted = 0;
    Sensor* head = new CountedSensor(deleted);
    std::unique_ptr<Sensor> rest(new CountedSensor(deleted));
    head->mNext = rest.get();
    delete head;
    EXPECT_EQ(deleted, 1);
    rest.reset();
    EXPECT_EQ(deleted, 2);
}

TEST(SensorListTest, RealMeasuresOfAnyValidityFreeCleanly)
{
    // Valid and invalid objects together; the sanitizer build checks that
    // nothing leaks or is freed twice.
    const uint8_t te5[] = {0x03, 0x90, 0x04, 0xCE, 0x02, 0xC1};
    // SID 9 with the six-byte payload gives a valid measure; the same payload cut to 2 bytes still
    // yields an object, but one marked invalid.
    Sensor* head = CreateSensor(1, 9, 0, kTime, te5, sizeof te5);
    ASSERT_NE(head, nullptr);
    head->mNext = CreateSensor(1, 9, 0, kTime, te5, 2);
    ASSERT_NE(head->mNext, nullptr);
    EXPECT_TRUE(head->mValid);
    EXPECT_FALSE(head->mNext->mValid);
    FreeSensorList(head);
}

} // namespace
