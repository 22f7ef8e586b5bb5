// The plain loader: load at start or on demand, and a filler that follows the real load.
#include "frontend/Loading.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

constexpr int kTarget = 4;
constexpr int kOther = 6;

class LoadingTest : public testing::Test {
 protected:
  LoadingTest() {
    world_.engine.RegisterScene(kTarget, "Target", [this](Scene&) { ++target_builds_; });
    world_.engine.RegisterScene(kOther, "Other", [this](Scene&) { ++other_builds_; });
    GameObject& filler = world_.Create("Filler");
    filler_ = &filler.AddComponent<Image>();
    filler_->SetFillAmount(0.0f);
    GameObject& object = world_.Create("Loader");
    object.SetActive(false);
    loading_ = &object.AddComponent<Loading>();
    loading_->DefaultSceneIndex = kTarget;
    loading_->LoadingFiller = filler_->RefTo(filler_);
    object_ = &object;
  }
  int ActiveIndex() const { return world_.engine.ActiveScene()->Index(); }

  int target_builds_ = 0;
  int other_builds_ = 0;
  test::HeadlessWorld world_;
  Image* filler_ = nullptr;
  Loading* loading_ = nullptr;
  GameObject* object_ = nullptr;
};

TEST_F(LoadingTest, LoadsAtStartAndTheFillerFollowsTheLoad) {
  loading_->LoadDefaultScene = true;
  object_->SetActive(true);
  world_.Step();  // asked for before the first frame, built at its end
  ASSERT_TRUE(loading_->IsLoading);
  std::shared_ptr<SceneLoad> load = loading_->LoaderSync;
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->Index(), kTarget);
  EXPECT_FLOAT_EQ(filler_->FillAmount(), 0.0f);  // read before the build
  load->SetAllowActivation(false);               // hold the built scene to watch the filler
  world_.Step(2);
  EXPECT_FLOAT_EQ(filler_->FillAmount(), 0.9f);
  EXPECT_EQ(ActiveIndex(), -1);

  load->SetAllowActivation(true);
  world_.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(ActiveIndex(), kTarget);
  EXPECT_EQ(target_builds_, 1);
}

TEST_F(LoadingTest, WithoutLoadAtStartItWaitsForACallAndLoadsItsOwnIndexWhateverIsPassed) {
  object_->SetActive(true);
  world_.Step(3);
  EXPECT_FALSE(loading_->IsLoading);
  EXPECT_EQ(loading_->LoaderSync, nullptr);
  EXPECT_EQ(target_builds_, 0);

  loading_->InitiateLoading(kOther);
  loading_->InitiateLoading();  // a second call while loading keeps the first load
  ASSERT_NE(loading_->LoaderSync, nullptr);
  EXPECT_EQ(loading_->LoaderSync->Index(), kTarget);
  world_.Step(3);
  EXPECT_EQ(ActiveIndex(), kTarget);
  EXPECT_EQ(target_builds_, 1);
  EXPECT_EQ(other_builds_, 0);
}

}  // namespace
}  // namespace mc
