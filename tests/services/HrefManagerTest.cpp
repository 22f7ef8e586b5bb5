// Link clicks in rich text: the first entry of a name opens, unknown names and unsafe addresses do not.
#include "services/HrefManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "services/GameLinks.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

class HrefManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    GameLinks::launcher = [this](const std::vector<std::string>& argv) {
      opened_.push_back(argv.back());
      return true;
    };
    GameObject& o = world_.Create("Terms");
    text_ = &o.AddComponent<Text>();
    text_->SetText("see <link=\"privacy\">privacy</link>");
    links_ = &o.AddComponent<HrefManager>();
    links_->hyperLinkDetails = {{"privacy", "https://example.invalid/first"},
                                {"privacy", "https://example.invalid/second"},
                                {"evil", "file:///etc/passwd"}};
    world_.Step();
  }
  void TearDown() override { GameLinks::launcher = nullptr; }

  test::HeadlessWorld world_;
  Text* text_ = nullptr;
  HrefManager* links_ = nullptr;
  std::vector<std::string> opened_;
};

TEST_F(HrefManagerTest, AClickedLinkOpensTheFirstAddressOfItsName) {
  text_->OnLinkClicked.Raise("privacy");
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.invalid/first"}));
  EXPECT_TRUE(world_.log.Contains("Click on the privacy"));
  links_->OnHrefClick("unknown");
  links_->OnHrefClick("evil");  // only http and https addresses are opened
  EXPECT_EQ(opened_.size(), 1u);
  // Disabled, it no longer listens.
  links_->SetEnabled(false);
  text_->OnLinkClicked.Raise("privacy");
  EXPECT_EQ(opened_.size(), 1u);
  links_->SetEnabled(true);
  text_->OnLinkClicked.Raise("privacy");
  EXPECT_EQ(opened_.size(), 2u);
}

}  // namespace
}  // namespace mc
