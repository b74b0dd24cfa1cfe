// Disposing an FB ad object from inside one of its own callbacks waits for the next frame,
// whether or not an ad sandbox runs; anywhere else it goes at once.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "ads/fb_release.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/adnet/audience_network.h"
#include "platform/core/engine.h"

using namespace sky;

namespace {
struct ReleaseCase {
  const char* what;
  bool withSandbox;
  enum class From { OwnCallback, OtherAdsCallback, Outside } from;
  bool disposedAtOnce;
};

// Named in the test's name, not dumped as bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.what; }

class FbRelease : public ::testing::TestWithParam<ReleaseCase> {};
}  // namespace

TEST_P(FbRelease, DisposesOutsideTheAdsOwnCallback) {
  const ReleaseCase& c = GetParam();
  Engine engine;
  if (c.withSandbox) engine.addService(std::make_shared<AdSandbox>(engine));
  auto ad = fban::InterstitialAd::create("fb-inter");
  auto other = fban::InterstitialAd::create("fb-other");
  const void* running = c.from == ReleaseCase::From::OwnCallback        ? ad.get()
                        : c.from == ReleaseCase::From::OtherAdsCallback ? other.get()
                                                                        : nullptr;
  {
    fbrelease::CallbackScope scope(running);
    fbrelease::release(engine.scriptApi(), ad);
  }
  EXPECT_EQ(ad->disposed(), c.disposedAtOnce);
  EXPECT_FALSE(other->disposed());
  engine.runFrame();
  EXPECT_TRUE(ad->disposed());
  EXPECT_FALSE(other->disposed());
  // The posted disposal holds the ad no longer than its frame.
  std::weak_ptr<fban::InterstitialAd> watch = ad;
  ad.reset();
  EXPECT_TRUE(watch.expired());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FbRelease,
    ::testing::Values(
        ReleaseCase{"OwnCallbackWithoutSandbox", false, ReleaseCase::From::OwnCallback, false},
        ReleaseCase{"OwnCallbackWithSandbox", true, ReleaseCase::From::OwnCallback, false},
        ReleaseCase{"OtherAdsCallback", true, ReleaseCase::From::OtherAdsCallback, true},
        ReleaseCase{"Outside", false, ReleaseCase::From::Outside, true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& i) { return std::string(i.param.what); });
