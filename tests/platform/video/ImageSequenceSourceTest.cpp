// Tests of image-sequence videos: frames read from files in name order, and refusal of bad sequences.
#include "platform/video/ImageSequenceSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

// A binary PPM whose every pixel is (r, g, b).
std::string Ppm(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // The header is plain text and the pixel data is raw bytes, three to a pixel with no alpha and
  // no row padding. A 3x2 image is therefore the text "P6", "3 2" and "255" on three lines,
  // followed by 18 bytes.
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) {
    out.push_back(static_cast<char>(r));
    out.push_back(static_cast<char>(g));
    out.push_back(static_cast<char>(b));
  }
  return out;
}

// capture_ is built from log_, so log_ has to stay declared before it.
class ImageSequenceSourceTest : public ::testing::Test {
 protected:
  Log log_;
  LogCapture capture_{log_};
  test::TempDir dir_;
};

TEST_F(ImageSequenceSourceTest, FolderFramesPlayInNameOrder) {
  // Written out of order, with a file that is not an image.
  dir_.Write("frame_002.ppm", Ppm(3, 2, 20, 0, 0));
  dir_.Write("frame_000.ppm", Ppm(3, 2, 0, 0, 0));
  // The upper-case extension must be accepted too, or the count of 3 below fails.
  dir_.Write("frame_001.PPM", Ppm(3, 2, 10, 0, 0));
  dir_.Write("notes.txt", "not a frame");
  auto source = ImageSequenceSource::OpenFolder(dir_.Path().string(), 12.0f, log_);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->FrameCount(), 3);
  EXPECT_FLOAT_EQ(source->FrameRate(), 12.0f);
  EXPECT_EQ(source->Width(), 3);
  EXPECT_EQ(source->Height(), 2);
  std::vector<std::uint8_t> rgba;
  for (int f = 0; f < 3; ++f) {
    ASSERT_TRUE(source->Render(f, rgba));
    ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
    // Red was written as ten times the number in the file name, so 0, 10, 20 here proves name
    // order rather than the order of writing.
    EXPECT_EQ(rgba[0], f * 10);
    EXPECT_EQ(rgba[rgba.size() - 1], 255);  // opaque alpha added to RGB files
  }
  EXPECT_FALSE(source->Render(3, rgba));
}

TEST_F(ImageSequenceSourceTest, BadSequencesAreRefusedWithAReason) {
  std::string a = dir_.Write("a.ppm", Ppm(4, 4, 1, 2, 3));
  std::string b = dir_.Write("b.ppm", Ppm(5, 4, 1, 2, 3));
  std::string junk = dir_.Write("junk.png", "definitely not a png");
  struct Case {
    std::vector<std::string> paths;
    float fps;
    const char* message;
  };
  // The first image sets the size the others must match: a is 4x4, so b is the one reported, as
  // 5x4.
  const Case cases[] = {
      {{a, b}, 10.0f, "is 5x4, the sequence is 4x4"},
      {{a, junk}, 10.0f, "cannot read image"},
      {{a, dir_ / "missing.png"}, 10.0f, "cannot read image"},
      {{}, 10.0f, "at least one image"},
      {{a}, 0.0f, "frame rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Two cases expect the same message, so an entry left by an earlier one could hide a missing
    // report.
    capture_.Clear();
    EXPECT_FALSE(ImageSequenceSource::Open(c.paths, c.fps, log_));
    EXPECT_TRUE(capture_.Contains(c.message));
  }
  capture_.Clear();
  EXPECT_FALSE(ImageSequenceSource::OpenFolder(dir_ / "nowhere", 10.0f, log_));
  EXPECT_TRUE(capture_.Contains("cannot list"));
}

TEST_F(ImageSequenceSourceTest, AFrameReplacedByAnotherSizeIsNotDrawn) {
  std::string path = dir_.Write("f.ppm", Ppm(2, 2, 9, 9, 9));
  auto source = ImageSequenceSource::Open({path}, 10.0f, log_);
  ASSERT_TRUE(source);
  // The source already opened at 2x2. Render has to notice that the file now holds 8x8 and refuse
  // it, instead of returning a buffer of an unexpected size.
  dir_.Write("f.ppm", Ppm(8, 8, 9, 9, 9));
  std::vector<std::uint8_t> rgba;
  EXPECT_FALSE(source->Render(0, rgba));
}

}  // namespace
}  // namespace mc
