// Start-up, the headless frame loop and shutdown.
#include "app/App.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DataDir.h"
#include "app/FrameLoop.h"
#include "app/ScriptPlayer.h"
#include "app/SettingsFile.h"
#include "app/Systems.h"
#include "app/Trace.h"
#include "content/Scenes.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/InputBindings.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Window.h"
#include "platform/render/WindowLoop.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

constexpr int kBadInput = 2;
constexpr int kStartupFailure = 1;

volatile std::sig_atomic_t g_stop_signal = 0;

void OnStopSignal(int signal) { g_stop_signal = signal; }

// An unbounded run ends on Ctrl-C or a termination request with the usual shutdown.
class StopSignals {
 public:
  StopSignals() {
    g_stop_signal = 0;
    previous_int_ = std::signal(SIGINT, OnStopSignal);
    previous_term_ = std::signal(SIGTERM, OnStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, previous_int_);
    std::signal(SIGTERM, previous_term_);
  }
  int Received() const { return g_stop_signal; }

 private:
  void (*previous_int_)(int);
  void (*previous_term_)(int);
};

// The button and axis names a script may use: the built-in bindings and those the settings file adds.
ScriptNames AppScriptNames(const SettingsMap& settings) {
  ScriptNames names;
  const InputBindings defaults = InputBindings::Defaults();
  for (const ButtonBinding& b : defaults.Buttons()) names.buttons.insert(b.name);
  for (const AxisBinding& a : defaults.Axes()) names.axes.insert(a.name);
  for (const auto& [key, value] : settings) {
    if (key.rfind("bind.", 0) == 0) names.buttons.insert(key.substr(5));
    if (key.rfind("axis.", 0) == 0) names.axes.insert(key.substr(5));
  }
  return names;
}

// Messages about an input file start with "FILE:" (and the line), the form editors jump to.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return code;
}

}  // namespace

int RunApp(int argc, char** argv) {
  OptionsResult parsed = ParseOptions(argc, argv);
  if (parsed.exit_code) {
    std::fputs(parsed.message.c_str(), *parsed.exit_code == 0 ? stdout : stderr);
    return *parsed.exit_code;
  }
  return RunWithOptions(std::move(parsed.options));
}

int RunWithOptions(AppOptions options) {
  // Everything that can be wrong with the input is checked before the engine exists.
  std::string error;
  SettingsMap settings;
  if (!options.settings_file.empty()) {
    auto loaded = LoadSettingsFile(options.settings_file, error);
    if (!loaded) return Fail(kBadInput, error);
    settings = std::move(*loaded);
  }
  std::vector<ScriptCommand> script;
  if (!options.script_file.empty()) {
    const ScriptNames names = AppScriptNames(settings);
    auto loaded = LoadScriptFile(options.script_file, error, &names);
    if (!loaded) return Fail(kBadInput, error);
    script = std::move(*loaded);
  }
  auto data_dir = ResolveDataDir(options.data_dir, error);
  if (!data_dir) return Fail(kStartupFailure, "mechcity: " + error);

  std::ofstream trace_file;
  std::ostream* trace_out = nullptr;
  if (options.trace_file == "-") {
    trace_out = &std::cout;
  } else if (!options.trace_file.empty()) {
    trace_file.open(options.trace_file, std::ios::trunc);
    if (!trace_file) return Fail(kBadInput, options.trace_file + ": cannot open trace file for writing");
    trace_out = &trace_file;
  }

  // Held for the whole run and released after the engine (and its store) are gone.
  DataDirLock data_lock;
  // The window goes last: GL objects are freed with the engine's systems, while its context still exists.
  Window window;
  Engine engine(EngineOptions{options.seed, options.headless});
  Log& log = engine.GetLog();
  log.AddSink(ConsoleSink(LogLevel::Info));
  const std::string log_path = (std::filesystem::path(*data_dir) / "mechcity.log").string();
  auto file_sink = std::make_shared<FileSink>(log_path);
  if (file_sink->IsOpen())
    log.AddSink([file_sink](const LogRecord& record) { (*file_sink)(record); });
  // Declared after the engine so that it detaches before the engine goes.
  std::optional<Trace> trace;
  if (trace_out) trace.emplace(engine, *trace_out);

  log.Info("mechcity starting (seed " + std::to_string(options.seed) + ", data dir " + *data_dir + ")");
  if (!file_sink->IsOpen()) log.Warning("Cannot open log file " + log_path + "; logging to the console only");

  // One copy of the game writes a data folder; a second one shows the saved progress but saves nothing, so
  // the two cannot overwrite each other's totals.
  const std::string prefs_path = (std::filesystem::path(*data_dir) / "prefs.db").string();
  std::string lock_error;
  if (data_lock.Acquire(*data_dir, lock_error) || !data_lock.HeldElsewhere()) {
    if (!data_lock.Held()) log.Warning("Data folder " + *data_dir + " cannot be locked (" + lock_error + ")");
    engine.Prefs().Open(prefs_path);
  } else {
    log.Warning("Data folder " + *data_dir + " is in use (" + lock_error +
                "); this copy shows the saved progress but will not save any");
    engine.Prefs().OpenReadOnly(prefs_path, "another copy of the game is running");
  }
  ApplySettings(settings, engine.GetSettings());
  engine.GetSettings().Set("data_dir", *data_dir);
  std::shared_ptr<RenderDevice> device;
  if (!options.headless && window.Open(WindowOptions{}, log)) device = GlRenderDevice::Create(window, log);
  if (!options.headless && !device) log.Warning("No window could be opened; running without one");
  if (!device) device = std::make_shared<NullRenderDevice>();
  InstallSystems(engine, device);
  RegisterRunState(engine);
  RegisterScenes(engine);
  if (!engine.HasScene(options.scene)) {
    log.Error("Scene index " + std::to_string(options.scene) + " is not registered");
    return kBadInput;
  }
  engine.LoadScene(options.scene);

  ScriptPlayer player(engine, std::move(script));
  if (!options.frames && !player.HasQuit())
    log.Warning("No --frames and no quit in the script: running until interrupted");

  StopSignals signals;
  FrameLoop loop(engine, static_cast<float>(options.fixed_dt), &player, trace ? &*trace : nullptr,
                 options.screenshots);
  auto more_frames = [&] { return (!options.frames || loop.FramesRun() < *options.frames) && !signals.Received(); };
  if (window.IsOpen()) {
    DesktopInput* desktop = engine.GetSystem<DesktopInput>();
    WindowLoopOptions loop_options;
    if (options.fixed_dt_given) loop_options.fixed_dt = static_cast<float>(options.fixed_dt);
    RunWindowLoop(
        window,
        [&](float dt) {
          if (desktop) desktop->SetWindowSize(window.Size(), window.DrawableSize());
          return loop.Step(dt) && more_frames();
        },
        [&](const SDL_Event& event) {
          if (desktop) desktop->HandleEvent(event);
        },
        loop_options);
  } else {
    while (more_frames())
      if (!loop.Step()) break;
  }

  for (const ScreenshotRequest& shot : loop.PendingScreenshots())
    log.Warning("Screenshot " + shot.path + " not taken: the run ended before frame " + std::to_string(shot.frame));
  if (signals.Received()) log.Warning("Stopped by signal " + std::to_string(signals.Received()));
  log.Info("mechcity finished after " + std::to_string(loop.FramesRun()) + " frames");
  return signals.Received() ? 128 + signals.Received() : 0;
}

}  // namespace mc
