// The executable in a real window under a virtual display: the playground scene renders, the UI sits on
// top, and a scripted click on a HUD button shows in the screenshot.

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "tests/app/ChildEnv.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  // (x, y) from the top-left.
  std::array<int, 3> At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0; }

TEST(AppWindow, PlaygroundRendersWithHudAndTakesScriptedInput) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  std::string script = dir.Write("play.script", "0.1 click BeepButton\n");
  std::string shot = dir / "shot.png";
  std::string command = test::WithoutLeakCheck() + "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(MC_BINARY_DIR) +
                        "/mechcity' --scene 100 --frames 60 --fixed-dt 0.0166667 --data-dir '" + (dir / "data") +
                        "' --script '" + script + "' --screenshot '60:" + shot + "' >'" + (dir / "out.txt") +
                        "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  Pixels image;
  ASSERT_TRUE(image.Load(shot)) << "no screenshot at " << shot;
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  auto sky = image.At(40, 110);
  EXPECT_GT(sky[2], sky[0] + 40) << "blue sky at the top";
  auto ground = image.At(200, 600);
  EXPECT_GT(ground[1], ground[2]) << "green ground at the bottom";
  auto button = image.At(1120, 664);
  EXPECT_GT(button[0], 200) << "the orange HUD button over the scene";
  EXPECT_LT(button[2], 90);
  // The click turned the box green (from orange-red).
  auto box = image.At(640, 400);
  EXPECT_GT(box[1], box[0] + 40) << "box recoloured by the scripted click";
}

}  // namespace
}  // namespace mc
