// SdlAudioDevice: opens the mixer's output and renders our voices in its music hook.
#include "platform/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>

#include "platform/runtime/Log.h"

namespace mc {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sound is off for this run");
    return nullptr;
  }
  // No format changes allowed: SDL converts for the card, so the hook always writes stereo float at our rate.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, kChannels, 1024, nullptr, 0) != 0) {
    log.Warning(std::string("Audio: cannot open the sound device (") + Mix_GetError() +
                "); sound is off for this run");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  Mix_HookMusic(&SdlAudioDevice::Fill, device.get());
  const char* driver = SDL_GetCurrentAudioDriver();
  log.Info(std::string("Audio: sound device open (") + (driver ? driver : "unknown driver") + ", " +
           std::to_string(kSampleRate) + " Hz stereo)");
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Unhooking takes the device lock, so no callback is running into this object once it returns.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kChannels);
  device->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace mc
