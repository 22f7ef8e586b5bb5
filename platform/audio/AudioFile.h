// AudioFile: reads WAV and Ogg Vorbis files into clips, with or without an open sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace mc {

class Log;

class AudioFile {
 public:
  // Files larger than this are refused before they are read.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // The format is taken from the file's first bytes; null and a log line when it cannot be read.
  static AudioClipPtr Load(const std::string& path, Log& log);
  static AudioClipPtr FromMemory(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log);

 private:
  static AudioClipPtr DecodeWav(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log);
  static AudioClipPtr DecodeOgg(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log);
};

}  // namespace mc
