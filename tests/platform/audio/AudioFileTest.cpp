// Tests of reading audio files: WAV round trips in several sample formats, and refusal of bad files.
#include "platform/audio/AudioFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "tests/app/TempDir.h"

namespace mc {
namespace {

// Builds small WAV files byte by byte, writes them to a temporary directory and checks what the
// loader makes of them. The helpers append little-endian fields to a string, and a complete file
// is a 44-byte header followed by raw sample data. Good files must give a clip with the right
// name, rate, channels and sample values, while bad ones must give null and a log message that
// names the reason. The fixture captures the log so that both silence and messages can be checked.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
// Low byte first, as RIFF requires: 22050 is 0x5622 and is stored as 22 56 00 00.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A canonical RIFF/WAVE file: format 1 is integer PCM, 3 is float.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header. The 36 is "WAVE" (4), the fmt chunk with its
  // header (8 + 16) and the data chunk's header (8).
  Put32(out, static_cast<std::uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, static_cast<std::uint16_t>(format));
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, multiplied before dividing by 8: 22050 * 1 * 16 / 8 = 44100. The next field
  // is the size of one frame, 4 bytes for 16-bit stereo.
  Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(out, static_cast<std::uint16_t>(bits));
  out += "data";
  Put32(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

std::string Pcm16(const std::vector<std::int16_t>& values) {
  std::string out;
  // The cast to unsigned keeps the two's complement bits, so -16384 is written as 0xC000.
  for (std::int16_t v : values) Put16(out, static_cast<std::uint16_t>(v));
  return out;
}

class AudioFileTest : public ::testing::Test {
 protected:
  // Must stay above capture_, which is constructed from it and is destroyed first.
  Log log_;
  LogCapture capture_{log_};
  test::TempDir dir_;
};

TEST_F(AudioFileTest, SixteenBitMonoRoundTrip) {
  const std::vector<std::int16_t> values = {0, 16384, -16384, 32767, -32768, 8192};
  std::string path = dir_.Write("blip.wav", Wav(1, 1, 22050, 16, Pcm16(values)));
  AudioClipPtr clip = AudioFile::Load(path, log_);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "blip");
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_EQ(clip->Channels(), 1);
  ASSERT_EQ(clip->FrameCount(), values.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, which is why a
  // tolerance is used.
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(clip->Sample(i), values[i] / 32768.0f, 1e-4) << i;
  EXPECT_NEAR(clip->Duration(), 6.0 / 22050, 1e-9);
  EXPECT_NEAR(clip->Peak(), 1.0f, 1e-4);
}

TEST_F(AudioFileTest, StereoEightBitAndFloatFilesKeepTheirChannelsAndRate) {
  {
    // Interleaved left/right: left rises, right is negative.
    std::string path = dir_.Write("st.wav", Wav(1, 2, 11025, 16, Pcm16({1000, -1000, 2000, -2000, 3000, -3000})));
    AudioClipPtr clip = AudioFile::Load(path, log_);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 11025);
    ASSERT_EQ(clip->FrameCount(), 3u);
    EXPECT_NEAR(clip->Sample(2, 0), 3000 / 32768.0f, 1e-4);
    EXPECT_NEAR(clip->Sample(2, 1), -3000 / 32768.0f, 1e-4);
  }
  {
    // 8-bit WAV is unsigned with 128 as silence.
    std::string path = dir_.Write("u8.wav", Wav(1, 1, 8000, 8, std::string("\x80\xff\x00\xc0", 4)));
    AudioClipPtr clip = AudioFile::Load(path, log_);
    ASSERT_TRUE(clip);
    // The explicit length of 4 keeps the zero byte, which would otherwise end the string. Each
    // byte b reads as about (b - 128) / 128, so 0xc0 gives 64 / 128 = 0.5 and 0xff gives 0.992,
    // within the tolerance of 1.
    ASSERT_EQ(clip->FrameCount(), 4u);
    EXPECT_NEAR(clip->Sample(0), 0.0f, 1e-2);
    EXPECT_NEAR(clip->Sample(1), 1.0f, 1e-2);
    EXPECT_NEAR(clip->Sample(2), -1.0f, 1e-2);
    EXPECT_NEAR(clip->Sample(3), 0.5f, 1e-2);
  }
  {
    std::vector<float> values = {0.25f, -0.75f, 0.5f};
    // Copies the floats as they lie in memory, so this relies on a little-endian host with 32-bit
    // IEEE floats.
    std::string data(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    std::string path = dir_.Write("f32.wav", Wav(3, 1, 48000, 32, data));
    AudioClipPtr clip = AudioFile::Load(path, log_);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->FrameCount(), 3u);
    EXPECT_FLOAT_EQ(clip->Sample(1), -0.75f);
  }
  EXPECT_FALSE(capture_.Contains("Audio:"));
}

TEST_F(AudioFileTest, UnreadableFilesGiveNullAndSayWhy) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  std::string broken_fmt = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3}));
  // Offset 20 is the low byte of the format field: 12 bytes of RIFF header, then 8 of fmt chunk
  // header. The file still looks like a WAV and fails only at decoding.
  broken_fmt[20] = 0x55;  // an unknown format tag
  const Case cases[] = {
      {"text.wav", "this is not a sound file at all", "neither WAV nor Ogg Vorbis"},
      {"short.wav", "RIFF", "too short"},
      {"fmt.wav", broken_fmt, "cannot decode WAV"},
      {"bad.ogg", std::string("OggS") + std::string(200, '\x01'), "cannot decode Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier case could satisfy the check.
    capture_.Clear();
    EXPECT_FALSE(AudioFile::Load(dir_.Write(c.name, c.bytes), log_));
    EXPECT_TRUE(capture_.Contains(c.message));
  }
  capture_.Clear();
  EXPECT_FALSE(AudioFile::Load(dir_ / "missing.wav", log_));
  EXPECT_TRUE(capture_.Contains("cannot read"));
}

}  // namespace
}  // namespace mc
