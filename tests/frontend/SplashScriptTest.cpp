// The scene loader: its timed lines, the cosmetic bar, the asynchronous load and its one-time start.
#include "frontend/SplashScript.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

constexpr int kSplashScriptTarget = 7;
constexpr float kDt = 0.05f;

class SplashScriptTest : public testing::Test {
 protected:
  SplashScriptTest() {
    world_.engine.RegisterScene(kSplashScriptTarget, "Target", [this](Scene&) { ++target_builds_; });
    GameObject& lines = world_.Create("Lines");
    lines_ = &lines.AddComponent<Text>();
    GameObject& percent = world_.Create("Percent");
    percent_ = &percent.AddComponent<Text>();
    GameObject& bar = world_.Create("Bar");
    bar_ = &bar.AddComponent<Image>();
    bar_->SetType(Image::Type::Filled);
    bar_->SetFillAmount(0.0f);
    // A loader overlay: hidden until a caller sets its target and shows it.
    overlay_ = &world_.Create("LoadingOverlay");
    overlay_->SetActive(false);
    splash_ = &overlay_->AddComponent<SplashScript>();
    splash_->timepassStrings = lines_->RefTo(lines_);
    splash_->percentLoadedText = percent_->RefTo(percent_);
    splash_->fillBar = bar_->RefTo(bar_);
  }

  void Show() {
    splash_->DefaultSceneIndex = kSplashScriptTarget;
    overlay_->SetActive(true);
  }
  // The first frame after Show, where the sequence starts.
  void StepFirstFrame() {
    world_.Step();
    start_ = world_.engine.GetTime().GameTime();
  }
  double Since() const { return world_.engine.GetTime().GameTime() - start_; }
  void StepTo(double seconds) {
    while (Since() < seconds - 1e-6) world_.Step();
  }
  // Steps to the frame in which the load is asked for; the loader and its texts live until it activates.
  std::shared_ptr<SceneLoad> StepToLoad() {
    while (!splash_->LoadOperation() && Since() < 10.0) world_.Step();
    return splash_->LoadOperation();
  }
  std::string Line() const { return lines_->GetText(); }
  int GameStartAds() { return world_.engine.Prefs().GetInt(PlayerPrefsKeys::kGameStartAds); }

  int target_builds_ = 0;
  double start_ = 0.0;
  test::HeadlessWorld world_{kDt};
  Text* lines_ = nullptr;
  Text* percent_ = nullptr;
  Image* bar_ = nullptr;
  GameObject* overlay_ = nullptr;
  SplashScript* splash_ = nullptr;
};

TEST_F(SplashScriptTest, LinesFollowTheScriptAndTheLoadStartsAfterSixPointThreeSeconds) {
  Show();
  StepFirstFrame();
  EXPECT_EQ(Line(), "ROBOTS READY TO FIGHT");

  // Each change is checked one frame before and one frame after its time.
  struct Change {
    double at;
    const char* before;
    const char* after;
  };
  const Change changes[] = {
      {1.3, "ROBOTS READY TO FIGHT", "ARE YOU READY?"},
      {3.3, "ARE YOU READY?", "WAR HAS BEEN BEGAN"},
      {4.3, "WAR HAS BEEN BEGAN", "WAR HAS BEEN BEGAN"},  // the app-open ad step changes no line
  };
  for (const Change& c : changes) {
    StepTo(c.at - kDt);
    EXPECT_EQ(Line(), c.before) << "just before " << c.at << " s";
    EXPECT_EQ(splash_->LoadOperation(), nullptr) << "load started before " << c.at << " s";
    EXPECT_EQ(GameStartAds(), 0);
    StepTo(c.at + kDt);
    EXPECT_EQ(Line(), c.after) << "just after " << c.at << " s";
  }
  StepTo(6.3 - kDt);
  EXPECT_EQ(splash_->LoadOperation(), nullptr);
  std::shared_ptr<SceneLoad> load = StepToLoad();
  ASSERT_NE(load, nullptr);
  EXPECT_NEAR(Since(), 6.3, 1e-4);
  EXPECT_EQ(Line(), SplashScript::kCarTagline);
  EXPECT_EQ(load->Index(), kSplashScriptTarget);
  EXPECT_EQ(GameStartAds(), 1);

  world_.Step(3);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(world_.engine.ActiveScene()->Index(), kSplashScriptTarget);
  EXPECT_EQ(target_builds_, 1);
}

TEST_F(SplashScriptTest, TheBarFillsInFiveSecondsWhateverTheLoadDoes) {
  Show();
  world_.Step(50);  // 2.5 s
  EXPECT_NEAR(bar_->FillAmount(), 0.5f, 1e-4f);
  EXPECT_EQ(percent_->GetText(), "50%");
  world_.Step(1);
  EXPECT_EQ(percent_->GetText(), "51%");  // the ceiling: 50.99 % reads 51 %
  world_.Step(60);                        // 5.55 s, the load still waits for the script
  EXPECT_FLOAT_EQ(bar_->FillAmount(), 1.0f);
  EXPECT_EQ(percent_->GetText(), "100%");
  EXPECT_EQ(splash_->LoadOperation(), nullptr);
}

TEST_F(SplashScriptTest, ShowingTheOverlayAgainFromThePauseScreenDoesNotRestartIt) {
  world_.engine.SetTimeScale(0.0f);  // the pause screen stops time; the loader starts it again
  Show();
  StepFirstFrame();
  EXPECT_FLOAT_EQ(world_.engine.GetTime().TimeScale(), 1.0f);
  StepTo(2.0);
  EXPECT_EQ(Line(), "ARE YOU READY?");

  Show();  // a second press of the same button
  world_.Step();
  EXPECT_EQ(Line(), "ARE YOU READY?");
  std::shared_ptr<SceneLoad> load = StepToLoad();
  ASSERT_NE(load, nullptr);
  EXPECT_NEAR(Since(), 6.3, 1e-4);
  world_.Step(3);
  EXPECT_EQ(world_.engine.ActiveScene()->Index(), kSplashScriptTarget);
  EXPECT_EQ(target_builds_, 1);
}

TEST_F(SplashScriptTest, MissingTextsAndBarAreSkipped) {
  splash_->timepassStrings.Reset();
  splash_->percentLoadedText.Reset();
  splash_->fillBar.Reset();
  Show();
  StepFirstFrame();
  ASSERT_NE(StepToLoad(), nullptr);
  EXPECT_FLOAT_EQ(splash_->Fill(), 1.0f);
  EXPECT_EQ(Line(), "");
  world_.Step(3);
  EXPECT_EQ(world_.engine.ActiveScene()->Index(), kSplashScriptTarget);
}

}  // namespace
}  // namespace mc
