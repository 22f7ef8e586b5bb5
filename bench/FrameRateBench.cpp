// Frame rate of the real gameplay scene (scene 5) in a 1280x720 window through OpenGL, with the robot
// walking the streets among the soldiers, and where a frame's time goes. Needs a display: run under
//   LP_NUM_THREADS=4 taskset -c 0-3 xvfb-run -a -s "-screen 0 1280x720x24" ./build/mechcity_bench
//       --benchmark_filter=FrameRate
// (Mesa's software renderer on four cores stands in for a weak phone GPU); skipped without one.
//
// The split of a frame, in milliseconds of wall time:
//   sim_ms      physics, updates, sequences, animation, late updates and end-of-frame clean-up
//   ui_ms       canvas layout and draw data, the overlay components' OnGui and their quads
//   submit_ms   the render system's cameras: culling, sorting and the device's draw calls
//   present_ms  the UI and overlay draws, the copy to the window and the swap, which waits for the
//               rasteriser to finish the frame
//   cpu_ms_all_threads  processor time of the whole process a frame, the rasteriser's threads included
// and the memory: rss_mb resident at the end of the walk, peak_rss_mb the process's peak (goal: under 300 MB;
// run the benchmark alone to read it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Systems.h"
#include "bench/BenchMemory.h"
#include "content/GameplayScene.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace mc {
namespace {

using FrameRateClock = std::chrono::steady_clock;

constexpr float kFrameRateDt = 1.0f / 60.0f;
// Fixed, so every run draws the same stretch of the walk (a minimum time would walk further on a faster
// machine and see other streets).
constexpr int kFrameRateFrames = 600;
constexpr int kFrameRateWarmUp = 60;

// Moments within one frame, stamped by the probes below.
struct FrameRateStamps {
  FrameRateClock::time_point render_pass, begin_frame, last_end_view, render_pass_done, end_of_frame,
      present_begin, present_end;
};

// Forwards to the real device and stamps the calls that bound the renderer's own work.
class FrameRateTimedDevice : public RenderDevice {
 public:
  FrameRateTimedDevice(std::shared_ptr<GlRenderDevice> inner, FrameRateStamps& stamps)
      : inner_(std::move(inner)), stamps_(stamps) {}
  bool IsNull() const override { return false; }
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
    return inner_->CreateTexture(width, height, rgba);
  }
  void UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override {
    inner_->UpdateTexture(texture, width, height, rgba);
  }
  void DestroyTexture(TextureId texture) override { inner_->DestroyTexture(texture); }
  Vec2 FramebufferSize() const override { return inner_->FramebufferSize(); }
  void DrawUi(const ImDrawData& data) override { inner_->DrawUi(data); }
  TextureId CreateRenderTarget(int width, int height) override { return inner_->CreateRenderTarget(width, height); }
  Vec2 TextureSize(TextureId texture) const override { return inner_->TextureSize(texture); }
  void BeginFrame() override {
    stamps_.begin_frame = FrameRateClock::now();
    stamps_.last_end_view = stamps_.begin_frame;
    inner_->BeginFrame();
  }
  void BeginView(const ViewSetup& view) override { inner_->BeginView(view); }
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) override {
    inner_->DrawMesh(mesh, model, material);
  }
  void DrawDynamic(const DynamicMesh& geometry, const Material& material) override {
    inner_->DrawDynamic(geometry, material);
  }
  void EndView() override {
    inner_->EndView();
    stamps_.last_end_view = FrameRateClock::now();
  }
  void Present(const std::vector<OverlayQuad>& overlay) override {
    stamps_.present_begin = FrameRateClock::now();
    inner_->Present(overlay);
    stamps_.present_end = FrameRateClock::now();
  }
  bool ReadPixels(PixelImage& out) override { return inner_->ReadPixels(out); }
  void SetRenderScale(float scale) override { inner_->SetRenderScale(scale); }
  float RenderScale() const override { return inner_->RenderScale(); }

 private:
  std::shared_ptr<GlRenderDevice> inner_;
  FrameRateStamps& stamps_;
};

// Added before every other system: its render pass marks the end of the simulation, its end of frame
// the start of the renderer's.
class FrameRateFirstProbe : public EngineSystem {
 public:
  explicit FrameRateFirstProbe(FrameRateStamps& stamps) : stamps_(stamps) {}
  void RenderPass() override { stamps_.render_pass = FrameRateClock::now(); }
  void EndOfFrame() override { stamps_.end_of_frame = FrameRateClock::now(); }

 private:
  FrameRateStamps& stamps_;
};

// Added after every other system: its render pass marks the end of the overlay components' drawing.
class FrameRateLastProbe : public EngineSystem {
 public:
  explicit FrameRateLastProbe(FrameRateStamps& stamps) : stamps_(stamps) {}
  void RenderPass() override { stamps_.render_pass_done = FrameRateClock::now(); }

 private:
  FrameRateStamps& stamps_;
};

double FrameRateMs(FrameRateClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of every thread of the process (the rasteriser's included), in milliseconds: less
// swayed than wall time when other work shares the cores.
double FrameRateProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_FrameRate_Gameplay_1280x720_OpenGL(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under xvfb-run -a -s \"-screen 0 1280x720x24\")");
    return;
  }
  Log log;
  Window window;
  WindowOptions options;
  options.vsync = false;
  options.resizable = false;
  if (!window.Open(options, log)) {
    state.SkipWithError("no OpenGL 3.3 window on this display");
    return;
  }
  std::shared_ptr<GlRenderDevice> gl = GlRenderDevice::Create(window, log);
  if (!gl) {
    state.SkipWithError("the OpenGL device could not be made");
    return;
  }
  FrameRateStamps stamps;
  double sim = 0.0, ui = 0.0, submit = 0.0, present = 0.0;
  int draw_calls = 0;
  double cpu_all = 0.0;
  float render_scale = 1.0f;
  {
    const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench-fps").string();
    std::filesystem::create_directories(data_dir);
    Engine engine(EngineOptions{1, false});
    engine.GetSettings().Set("data_dir", data_dir);
    // 0: the default render scale; otherwise this percentage.
    if (state.range(0) > 0)
      engine.GetSettings().Set(RenderSystem::kRenderScaleSetting, std::to_string(state.range(0) / 100.0));
    engine.AddSystem<FrameRateFirstProbe>(stamps);
    InstallSystems(engine, std::make_shared<FrameRateTimedDevice>(gl, stamps));
    engine.AddSystem<FrameRateLastProbe>(stamps);
    engine.RegisterScene(5, "Gameplay", BuildGameplayScene);
    engine.LoadScene(5);
    render_scale = gl->RenderScale();
    for (int i = 0; i < kFrameRateWarmUp; ++i) engine.Tick(kFrameRateDt);  // start-up, landing
    // The soldiers join in and shoot; a dead robot would stop the walk.
    if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerInvincible = true;
    engine.Input().SetAxis("Vertical", 1.0f);
    int frames = 0;
    const double cpu_start = FrameRateProcessCpuMs();
    for (auto _ : state) {
      const FrameRateClock::time_point start = FrameRateClock::now();
      engine.Tick(kFrameRateDt);
      const FrameRateClock::time_point end = FrameRateClock::now();
      sim += FrameRateMs(stamps.render_pass - start) + FrameRateMs(end - stamps.present_end);
      ui += FrameRateMs(stamps.begin_frame - stamps.render_pass) +
            FrameRateMs(stamps.render_pass_done - stamps.last_end_view) +
            FrameRateMs(stamps.present_begin - stamps.end_of_frame);
      submit += FrameRateMs(stamps.last_end_view - stamps.begin_frame);
      present += FrameRateMs(stamps.present_end - stamps.present_begin);
      draw_calls += gl->DrawCalls();
      ++frames;
      // Back and forth along the street, turning a little, so the view keeps changing.
      if (frames % 300 == 0) engine.Input().SetAxis("Vertical", (frames / 300) % 2 ? -1.0f : 1.0f);
      engine.Input().SetAxis("Horizontal", (frames / 150) % 2 ? 0.2f : -0.2f);
    }
    cpu_all = FrameRateProcessCpuMs() - cpu_start;
    state.counters["rss_mb"] = BenchResidentMb();
  }
  state.counters["peak_rss_mb"] = BenchPeakResidentMb();
  const double n = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["sim_ms"] = sim / n;
  state.counters["ui_ms"] = ui / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["present_ms"] = present / n;
  state.counters["draw_calls"] = draw_calls / n;
  state.counters["cpu_ms_all_threads"] = cpu_all / n;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel("1280x720, render scale " + std::to_string(render_scale).substr(0, 4) +
                 ", LP_NUM_THREADS=" + std::string(threads ? threads : "unset"));
}
BENCHMARK(BM_FrameRate_Gameplay_1280x720_OpenGL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kFrameRateFrames)
    ->ArgName("render_scale_pct")
    ->Arg(0)    // the game's default
    ->Arg(50);  // a quarter of the pixels, stretched

}  // namespace
}  // namespace mc
