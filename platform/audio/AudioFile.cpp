// AudioFile: WAV through SDL's reader and format converter, Ogg Vorbis through stb_vorbis. Neither needs the
// audio subsystem, so headless runs and tests load the same files the game plays.
#include "platform/audio/AudioFile.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/runtime/Log.h"

namespace mc {

// Turns sound files into float clips. Load reads the whole file into memory and hands it to
// FromMemory, which picks a decoder by the leading bytes; each decoder converts to at most two
// channels and builds the clip. Failures handled along the way are logged and returned as null, so
// callers must check the result.
AudioClipPtr AudioFile::Load(const std::string& path, Log& log) {
  std::error_code ec;
  // The error_code overload reports a missing or unreadable path through ec instead of throwing.
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    log.Error("Audio: cannot read " + path + ": " + ec.message());
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    log.Error("Audio: " + path + " is too large (" + std::to_string(size) + " bytes)");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // Also fails when the file has become shorter since its size was taken, because read then
  // delivers fewer bytes than asked.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    log.Error("Audio: cannot read " + path);
    return nullptr;
  }
  return FromMemory(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), log);
}

AudioClipPtr AudioFile::FromMemory(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log) {
  // The WAV test below reads bytes 8 to 11, so 12 is the least size that keeps it inside the
  // buffer.
  if (!data || size < 12) {
    log.Error("Audio: " + name + " is not an audio file (too short)");
    return nullptr;
  }
  // Repeated because callers can come here without Load. The 64 MiB limit also keeps the size
  // casts to int in both decoders from overflowing.
  if (size > kMaxFileBytes) {
    log.Error("Audio: " + name + " is too large");
    return nullptr;
  }
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return DecodeWav(data, size, name, log);
  if (std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size, name, log);
  log.Error("Audio: " + name + " is neither WAV nor Ogg Vorbis");
  return nullptr;
}

AudioClipPtr AudioFile::DecodeWav(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close rw itself, on failure too, so it is not closed here.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
    log.Error("Audio: cannot decode WAV " + name + ": " + SDL_GetError());
    return nullptr;
  }
  // Keep the file's rate; more than two channels are mixed down to stereo.
  int channels = format.channels > 2 ? 2 : format.channels;
  SDL_AudioCVT cvt;
  // Source and target rate are the same, so only the sample format and the channel count can
  // change.
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, channels, format.freq) < 0) {
    log.Error("Audio: unsupported WAV format in " + name + ": " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size: 8-bit
  // samples becoming 32-bit floats need four times their length.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * cvt.len_mult);
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    log.Error("Audio: cannot convert WAV " + name + ": " + SDL_GetError());
    return nullptr;
  }
  // Without a conversion the bytes are already native floats and len_cvt is not filled in, so the
  // loaded length counts.
  std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  std::vector<float> samples(bytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return std::make_shared<AudioClip>(name, format.freq, channels, std::move(samples));
}

AudioClipPtr AudioFile::DecodeOgg(const std::uint8_t* data, std::size_t size, const std::string& name, Log& log) {
  int channels = 0;
  int rate = 0;
  short* pcm = nullptr;
  // The result counts frames per channel, and pcm is allocated by the decoder and must be freed
  // here on every path.
  int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &pcm);
  if (frames < 0 || !pcm || channels < 1 || rate <= 0) {
    free(pcm);
    log.Error("Audio: cannot decode Ogg Vorbis " + name);
    return nullptr;
  }
  // Surround files keep their front pair; the game's sounds are mono or stereo.
  int out_channels = channels > 2 ? 2 : channels;
  std::vector<float> samples(static_cast<std::size_t>(frames) * out_channels);
  // Reading steps by the file's channels, writing by the clip's: with six channels, frame 2
  // channel 1 goes from pcm[13] to samples[5]. Dividing by 32768 maps -32768 to -1 and 16384 to
  // 0.5.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < out_channels; ++c)
      samples[static_cast<std::size_t>(f) * out_channels + c] = pcm[static_cast<std::size_t>(f) * channels + c] / 32768.0f;
  free(pcm);
  return std::make_shared<AudioClip>(name, rate, out_channels, std::move(samples));
}

}  // namespace mc
