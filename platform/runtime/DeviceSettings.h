// Device settings the game changes at run time: the screen sleep timeout and the target frame rate.
#pragma once

namespace mc {

class DeviceSettings {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit DeviceSettings(bool headless) : headless_(headless) {}

  // kNeverSleep keeps the screen on while the game runs; kSystemSetting gives the choice back.
  void SetSleepTimeout(int timeout);
  int SleepTimeout() const { return sleep_timeout_; }
  // Frames per second the game asks for; 0 or less means as fast as the display allows.
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  int TargetFrameRate() const { return target_frame_rate_; }

 private:
  bool headless_;
  int sleep_timeout_ = kSystemSetting;
  int target_frame_rate_ = -1;
};

}  // namespace mc
