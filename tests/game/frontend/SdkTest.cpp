// The publisher bridge's own rules: the channel mapping, the OPPO interstitial, requests without a
// Java side, and the callback proxy dropping unknown numbers.
#include <vector>

#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SimulatedJavaBridge.h"
#include "game/ads/NativeCallback.h"
#include "game/ads/Sdk.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;
using QX::AdState;
using QX::Channel;
using QX::Sdk;

namespace {

// Drives the static Sdk calls against a simulated Java side, checking both what the caller's
// handler receives and which request goes out. A launch with "android-sim" provides the bridge
// behind Sim(), so that launch has to come first; its preset integer result is the channel number
// the Sdk reads. A plain Launch() has no Java side, and handlers are then answered with ERROR
// before the call returns. The NativeCallback test needs no engine and feeds result numbers in
// directly.
class Bridge : public FrontendScene {
 protected:
  eng::SimulatedJavaBridge& Sim() { return *eng::PlatformSystem::Get().simulator(); }
};

TEST_F(Bridge, ChannelMapsOneAndTwoAndEverythingElseToNo) {
  Launch(RealContent(), "android-sim");
  const struct {
    int java;
    Channel channel;
  } cases[] = {{0, Channel::NO}, {1, Channel::MI}, {2, Channel::OPPO}, {3, Channel::NO}, {-1, Channel::NO}};
  for (const auto& c : cases) {
    Sim().SetIntResult(c.java);
    EXPECT_EQ(Sdk::getChannel(), c.channel) << c.java;
  }
  // The channel query goes out under the same Java method name as showMoreGame, so the name alone
  // does not tell the two apart in the request list.
  EXPECT_EQ(Sim().requests().back().method, "jumpLeisureSubject");
}

TEST_F(Bridge, OnOppoTheInterstitialSucceedsWithoutCallingJava) {
  Launch(RealContent(), "android-sim");
  // The result 2 maps to OPPO, where showInter answers SUCC itself. The channel query may still
  // reach Java, so the loop rules out only the showInter request.
  Sim().SetIntResult(2);
  std::vector<AdState> got;
  Sdk::showInter([&](AdState s) { got.push_back(s); });
  EXPECT_EQ(got, std::vector<AdState>{AdState::SUCC});
  for (const eng::JavaRequest& r : Sim().requests()) EXPECT_NE(r.method, "showInter");

  Sim().SetIntResult(1);
  Sdk::showInter([&](AdState s) { got.push_back(s); });
  EXPECT_EQ(Sim().requests().back().method, "showInter");
  EXPECT_EQ(got.size(), 1u) << "no answer until the SDK reports";
}

TEST_F(Bridge, WithoutAJavaSideHandlersGetErrorAndPlainCallsDoNothing) {
  Launch();
  std::vector<AdState> got;
  auto record = [&](AdState s) { got.push_back(s); };
  Sdk::showVideo(record);
  Sdk::showBanner(record);
  Sdk::showInter(record);
  Sdk::showInterVideo(record);
  Sdk::showBanner();
  Sdk::hideBanner();
  Sdk::showPrivacy();
  Sdk::showMoreGame();
  Sdk::clickBtnToAd();
  // Four requests carried a handler, so exactly four errors arrive; the plain calls add none.
  EXPECT_EQ(got, std::vector<AdState>(4, AdState::ERROR));
  EXPECT_EQ(Sdk::getChannel(), Channel::NO);
}

TEST_F(Bridge, PlainRequestsReachJavaWithTheirMethodNames) {
  Launch(RealContent(), "android-sim");
  Sdk::hideBanner();
  Sdk::hideInter();
  Sdk::showPrivacy();
  Sdk::showMoreGame();
  Sdk::clickBtnToAd();
  Sdk::showBanner();
  std::vector<std::string> methods;
  // The "+cb" suffix marks a request with a callback; showBanner() carries one even when called
  // without a handler.
  for (const eng::JavaRequest& r : Sim().requests()) methods.push_back(r.method + (r.hasCallback() ? "+cb" : ""));
  EXPECT_EQ(methods, (std::vector<std::string>{"hideBanner", "hideInter", "showPrivacy", "jumpLeisureSubject",
                                               "clickBtnToAd", "showBanner+cb"}));
}

TEST(NativeCallback, PassesTheFiveStatesAndDropsOtherNumbers) {
  std::vector<AdState> got;
  QX::NativeCallback cb;
  cb.onResult(1);  // no listener yet: nothing
  cb.setListener([&](AdState s) { got.push_back(s); });
  // The numbers 0 to 4 map in order to ERROR, SUCC, SHOW, CLOSE and CLICK, while 5, -1 and 100
  // vanish. The early onResult(1) is not kept for later, or a second SUCC would lead the list.
  for (int n : {0, 1, 2, 3, 4, 5, -1, 100}) cb.onResult(n);
  EXPECT_EQ(got, (std::vector<AdState>{AdState::ERROR, AdState::SUCC, AdState::SHOW, AdState::CLOSE, AdState::CLICK}));
  EXPECT_STREQ(cb.interfaceName(), "com.qx.Interface.NativeCallback");
}

}  // namespace
