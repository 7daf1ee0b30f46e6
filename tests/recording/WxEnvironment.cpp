#include <gtest/gtest.h>
#include <wx/init.h>

#include <memory>

namespace {

// The writers are toolkit threads, which need the toolkit initialised.
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { mInitializer = std::make_unique<wxInitializer>(); ASSERT_TRUE(mInitializer->IsOk()); }
    void TearDown() override { mInitializer.reset(); }

private:
    std::unique_ptr<wxInitializer> mInitializer;
};

const ::testing::Environment* const gWxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
