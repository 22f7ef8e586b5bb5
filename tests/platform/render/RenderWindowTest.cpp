// Rendering through OpenGL for real: the test scene in a window (OpenGL 3.3 core and OpenGL ES 3.0),
// then a map camera drawing into a render texture that the overlay shows, with Dear ImGui UI on top.
// The drawing runs in a child run of this test binary: on the display in $DISPLAY, or else on a private
// Xvfb display (Mesa's software OpenGL) started once for the whole test run; without either the tests
// skip. The child writes a screenshot and this process checks its pixels.
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <SDL.h>
#include <imgui.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "content/RenderTestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/GuiComponent.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Window.h"
#include "platform/render/WindowLoop.h"
#include "tests/platform/render/RenderWorld.h"

extern char** environ;

namespace mc::test {
namespace {

constexpr const char* kChildVariable = "MC_RENDER_CHILD";
constexpr const char* kShotVariable = "MC_RENDER_SHOT";
constexpr const char* kGlesVariable = "MC_RENDER_GLES";
constexpr const char* kScaleVariable = "MC_RENDER_SCALE";
constexpr int kSkipCode = 77;    // the child found no usable window or context
constexpr int kPassedCode = 43;  // the child ran its test and it passed (a filter that ran nothing gives 0)
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kTestSceneIndex = 90;

bool InChild() { return std::getenv(kChildVariable) != nullptr; }

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string paths = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= paths.size()) {
    std::size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    std::filesystem::path candidate = std::filesystem::path(paths.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// An Xvfb server of our own, started on first use and stopped when the test run ends (or dies).
class PrivateDisplay {
 public:
  static const std::string& Name() {
    static PrivateDisplay display;
    return display.name_;
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  PrivateDisplay() {
    if (!OnPath("Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  pid_t pid_ = -1;
  std::string name_;
};

struct ChildRun {
  bool started = false;
  int code = -1;
  std::string note;
};

// Runs the current test again in a child process, with the given variables set.
ChildRun RunCurrentTestInChild(const std::vector<std::string>& variables) {
  ChildRun run;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const char* given = std::getenv("DISPLAY");
  std::string display = given && *given ? given : PrivateDisplay::Name();
  if (display.empty()) {
    run.note = "no DISPLAY, and no Xvfb to make one";
    return run;
  }
  std::vector<std::string> args;
  args.insert(args.end(), {self, filter});
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // The child runs its one case whatever shard of the cases this process is running.
    const bool replaced = entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
                          entry.rfind("GTEST_", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  // The OpenGL driver's own allocations are not ours to account for.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  env.push_back("DISPLAY=" + display);
  env.push_back(std::string(kChildVariable) + "=1");
  env.insert(env.end(), variables.begin(), variables.end());

  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    run.note = std::string("cannot start ") + argv[0];
    return run;
  }
  run.started = true;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      run.note = "the drawing run took over a minute";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  glm::ivec3 At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

bool LoadPicture(const std::string& path, Picture& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (!data) return false;
  out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
  stbi_image_free(data);
  return true;
}

glm::ivec3 Bytes(const Vec3& c) { return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void ExpectColour(const Picture& p, int x, int y, const glm::ivec3& expected, int tolerance, const char* what) {
  glm::ivec3 got = p.At(x, y);
  EXPECT_LE(std::abs(got.r - expected.r), tolerance) << what << ": red " << got.r << " vs " << expected.r;
  EXPECT_LE(std::abs(got.g - expected.g), tolerance) << what << ": green " << got.g << " vs " << expected.g;
  EXPECT_LE(std::abs(got.b - expected.b), tolerance) << what << ": blue " << got.b << " vs " << expected.b;
}

// What the documented lighting gives a lit surface of the scene: colour x (ambient + sun x cos).
Vec3 LitColour(RenderWorld& world, const char* object, const Vec3& normal) {
  const Light* sun = world.engine.FindObject("Sun")->GetComponent<Light>();
  const MeshRenderer* r = world.engine.FindObject(object)->GetComponent<MeshRenderer>();
  float cosine = std::max(Dot(normal, -sun->GetTransform().Forward()), 0.0f);
  return Vec3(r->SharedMaterial()->Color()) * (world.render.Settings().ambient_light + sun->Radiance() * cosine);
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png")).string();
}

// ---- the child's side ----

// Shows the map camera's picture in the top left corner, with a label under it.
class MapPanel : public GuiComponent {
 public:
  void OnGui(Overlay& overlay) override {
    if (!map) return;
    overlay.DrawTexture({0, 0, 128, 128}, map->Texture());
    LabelStyle style;
    style.font_size = 20;
    style.color = {1, 1, 0, 1};
    overlay.DrawLabel({0, 132, 200, 24}, "MAP 12m.", style);
  }
  std::shared_ptr<RenderTexture> map;
};

struct ChildWindow {
  Log log;
  Window window;
  std::shared_ptr<GlRenderDevice> device;
};

// Opens the window and device; exits with the skip code when no window can be had at all.
void OpenWindow(ChildWindow& w, bool resizable = false) {
  w.log.AddSink(ConsoleSink(LogLevel::Warning));
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.resizable = resizable;
  options.gles = std::getenv(kGlesVariable) != nullptr;
  if (!w.window.Open(options, w.log)) {
    std::fflush(nullptr);
    std::_Exit(kSkipCode);
  }
}

void ChildDrawsTestScene() {
  ChildWindow w;
  OpenWindow(w);
  w.device = GlRenderDevice::Create(w.window, w.log);
  ASSERT_TRUE(w.device) << "the OpenGL device could not be made";
  ASSERT_EQ(w.device->FramebufferSize(), Vec2(kWidth, kHeight));
  {
    Engine engine(EngineOptions{1, false});
    if (const char* scale = std::getenv(kScaleVariable)) engine.GetSettings().Set(RenderSystem::kRenderScaleSetting, scale);
    engine.AddSystem<RenderSystem>(engine, w.device);
    if (const char* scale = std::getenv(kScaleVariable)) {
      EXPECT_FLOAT_EQ(w.device->RenderScale(), std::stof(scale));
    }
    engine.RegisterScene(kTestSceneIndex, "RenderTest", BuildRenderTestScene);
    engine.LoadScene(kTestSceneIndex);
    for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60.0f);
    ASSERT_TRUE(engine.Screenshot(std::getenv(kShotVariable)));
    EXPECT_EQ(w.device->UploadedMeshes(), 5u);  // shared primitives and the ground: one upload each
  }
}

void ChildDrawsMapThroughOverlayAndUi() {
  ChildWindow w;
  OpenWindow(w);
  w.device = GlRenderDevice::Create(w.window, w.log);
  ASSERT_TRUE(w.device);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int fw = 0, fh = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &fw, &fh);
  TextureId font = w.device->CreateTexture(fw, fh, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font)));
  io.DisplaySize = ImVec2(kWidth, kHeight);
  io.DeltaTime = 1.0f / 60.0f;
  io.IniFilename = nullptr;
  {
    Engine engine(EngineOptions{1, false});
    RenderSystem& render = engine.AddSystem<RenderSystem>(engine, w.device);
    engine.RegisterScene(kTestSceneIndex, "RenderTest", [](Scene& scene) {
      BuildRenderTestScene(scene);
      RenderSystem& rs = *scene.GetEngine().GetSystem<RenderSystem>();
      GameObject& map_object = scene.CreateObject("Map Camera");
      map_object.GetTransform().SetPosition({0, 50, 0});
      map_object.GetTransform().SetRotation(Euler(90, 0, 0));
      Camera& map = map_object.AddComponent<Camera>();
      map.SetOrthographic(true);
      map.SetOrthographicSize(-10.0f);  // the big map's way: the picture turns over
      map.SetClearFlags(CameraClear::SolidColor);
      map.SetBackgroundColor({0, 0, 0, 1});
      map.SetAllowFog(false);
      map.SetTargetTexture(rs.CreateRenderTexture(128, 128));
      scene.CreateObject("Map Panel").AddComponent<MapPanel>().map = map.TargetTexture();
    });
    engine.LoadScene(kTestSceneIndex);
    for (int i = 0; i < 3; ++i) {
      ImGui::NewFrame();
      ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(600, 10), ImVec2(630, 40), IM_COL32(255, 0, 255, 255));
      ImGui::Render();
      render.Device().DrawUi(*ImGui::GetDrawData());
      engine.Tick(1.0f / 60.0f);
    }
    ASSERT_TRUE(engine.Screenshot(std::getenv(kShotVariable)));
  }
  ImGui::DestroyContext();
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

void ChildDrivesTheWindow() {
  ChildWindow w;
  OpenWindow(w, true);
  w.device = GlRenderDevice::Create(w.window, w.log);
  ASSERT_TRUE(w.device);
  Engine engine(EngineOptions{1, false});
  engine.AddSystem<RenderSystem>(engine, w.device);
  engine.RegisterScene(kTestSceneIndex, "RenderTest", BuildRenderTestScene);
  engine.LoadScene(kTestSceneIndex);
  PixelImage image;
  auto frame_size = [&] {
    w.window.PumpEvents();
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(w.device->ReadPixels(image));
    return Vec2(static_cast<float>(image.width), static_cast<float>(image.height));
  };
  EXPECT_EQ(frame_size(), Vec2(kWidth, kHeight));

  // A resized window gets a frame of its new size, and cameras its new shape.
  w.window.SetSize(400, 300);
  EXPECT_EQ(frame_size(), Vec2(400, 300));
  EXPECT_FLOAT_EQ(Camera::Main(engine)->Aspect(), 400.0f / 300.0f);

  // F11 from the event queue goes fullscreen (the virtual screen is 1280 x 720), and comes back.
  int keys_seen = 0;
  PushKey(SDLK_F11);
  w.window.PumpEvents([&](const SDL_Event& e) { keys_seen += e.type == SDL_KEYDOWN; });
  EXPECT_EQ(keys_seen, 1);
  EXPECT_TRUE(w.window.IsFullscreen());
  Vec2 full = frame_size();
  EXPECT_EQ(full, w.window.DrawableSize());
  EXPECT_GE(full.x, 400.0f);
  w.window.ToggleFullscreen();
  EXPECT_FALSE(w.window.IsFullscreen());

  // The loop runs frames with the fixed step until a frame says stop, and ends on a quit request.
  std::vector<float> steps;
  WindowLoopOptions loop;
  loop.fixed_dt = 0.05f;
  std::int64_t frames = RunWindowLoop(
      w.window,
      [&](float dt) {
        steps.push_back(dt);
        engine.Tick(dt);
        return steps.size() < 3;
      },
      {}, loop);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(steps, (std::vector<float>{0.05f, 0.05f, 0.05f}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(RunWindowLoop(w.window, [&](float) { return true; }), 0);
  EXPECT_TRUE(w.window.QuitRequested());
}

template <class F>
void RunChild(F&& body) {
  body();
  // Straight out: the driver's threads and atexit work are not part of the test.
  std::fflush(nullptr);
  std::_Exit(::testing::Test::HasFailure() ? 1 : kPassedCode);
}

// ---- the parent's side ----

// Runs the current test's child; false when it did not run to the end (skip_note says why when that is
// no fault: no display, no such context).
bool RunChildToTheEnd(bool gles, const std::vector<std::string>& variables, std::string& skip_note) {
  std::vector<std::string> all = variables;
  if (gles) all.push_back(std::string(kGlesVariable) + "=1");
  ChildRun run = RunCurrentTestInChild(all);
  if (!run.started) {
    skip_note = run.note;
    return false;
  }
  if (run.code == kSkipCode) {
    skip_note = std::string("no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " window on this display";
    return false;
  }
  EXPECT_EQ(run.code, kPassedCode) << run.note;
  return run.code == kPassedCode;
}

class RenderWindowTest : public ::testing::TestWithParam<bool> {
 protected:
  // Runs the child; false (after a failure, or with skip_note set) when there is no picture to check.
  bool Draw(const std::string& shot, const std::vector<std::string>& more = {}) {
    std::vector<std::string> variables = more;
    variables.push_back(std::string(kShotVariable) + "=" + shot);
    if (!RunChildToTheEnd(GetParam(), variables, skip_note)) return false;
    EXPECT_TRUE(LoadPicture(shot, picture)) << shot;
    std::filesystem::remove(shot);
    return picture.width == kWidth && picture.height == kHeight;
  }
  Picture picture;
  std::string skip_note;
};

// The test scene's picture against the values the same scene gives headless.
void ExpectTestScenePicture(const Picture& picture) {
  RenderWorld world;
  world.engine.RegisterScene(kTestSceneIndex, "RenderTest", BuildRenderTestScene);
  world.engine.LoadScene(kTestSceneIndex);
  const Camera* camera = Camera::Main(world.engine);
  ASSERT_TRUE(camera);
  ExpectColour(picture, kWidth / 2, 2, Bytes(Vec3(camera->BackgroundColor())), 2, "sky at the top");
  ExpectColour(picture, kWidth / 2, kHeight - 3, Bytes(LitColour(world, "Ground", axis::Up)), 3,
               "ground at the bottom");
  ExpectColour(picture, kWidth / 2, kHeight / 2, Bytes(LitColour(world, "Box", -axis::Forward)), 3,
               "box front at the centre");
  // The box's top, lit more steeply than its front, a little above the centre.
  Vec3 top_point{0.0f, 2.0f, -0.3f};
  Vec3 screen = camera->WorldToScreenPoint(top_point);
  int sx = static_cast<int>(screen.x * kWidth / 1280.0f),
      sy = kHeight - 1 - static_cast<int>(screen.y * kHeight / 720.0f);
  ExpectColour(picture, sx, sy, Bytes(LitColour(world, "Box", axis::Up)), 3, "box top");
}

TEST_P(RenderWindowTest, TestSceneShowsSkyGroundAndTheLitBox) {
  if (InChild()) return RunChild(ChildDrawsTestScene);
  std::string shot = TempPath(GetParam() ? "render-test-es" : "render-test");
  if (!Draw(shot, {std::string(kScaleVariable) + "=1"})) {
    if (!skip_note.empty()) GTEST_SKIP() << skip_note;
    return;
  }
  ExpectTestScenePicture(picture);
}

// Drawn at a smaller size and stretched, the scene still fills the window with the same colours in the
// same places.
TEST_P(RenderWindowTest, TestSceneAtReducedRenderScaleFillsTheWindow) {
  if (InChild()) return RunChild(ChildDrawsTestScene);
  for (const char* scale : {"0.5", "0.85"}) {
    SCOPED_TRACE(scale);
    std::string shot = TempPath(GetParam() ? "render-scaled-es" : "render-scaled");
    if (!Draw(shot, {std::string(kScaleVariable) + "=" + scale})) {
      if (!skip_note.empty()) GTEST_SKIP() << skip_note;
      return;
    }
    ExpectTestScenePicture(picture);
  }
}

TEST_P(RenderWindowTest, MapCameraThroughRenderTextureOverlayAndUi) {
  if (InChild()) return RunChild(ChildDrawsMapThroughOverlayAndUi);
  std::string shot = TempPath(GetParam() ? "render-map-es" : "render-map");
  if (!Draw(shot)) {
    if (!skip_note.empty()) GTEST_SKIP() << skip_note;
    return;
  }
  RenderWorld world;
  world.engine.RegisterScene(kTestSceneIndex, "RenderTest", BuildRenderTestScene);
  world.engine.LoadScene(kTestSceneIndex);
  // 128 pixels show 20 m: 6.4 px a metre around (64, 64). The negative size turns the map over, so the
  // sphere at x -4, z 2 shows right of and below the middle.
  ExpectColour(picture, 64, 64, Bytes(LitColour(world, "Box", axis::Up)), 3, "box top in the map's middle");
  // (Beside a tessellated pole the normals lean a few degrees, hence the wider margin.)
  ExpectColour(picture, 89, 76, Bytes(LitColour(world, "Sphere", axis::Up)), 9, "sphere's top, turned over");
  ExpectColour(picture, 64 - 26, 64 - 13, Bytes(LitColour(world, "Ground", axis::Up)), 3, "ground where it is not");
  // The UI's rectangle, and the label's yellow glyphs under the map.
  ExpectColour(picture, 615, 25, {255, 0, 255}, 1, "UI rectangle");
  int yellow = 0;
  for (int y = 132; y < 156; ++y)
    for (int x = 0; x < 120; ++x) {
      glm::ivec3 c = picture.At(x, y);
      yellow += c.r > 200 && c.g > 200 && c.b < 80;
    }
  EXPECT_GT(yellow, 40) << "label pixels";
}

TEST(RenderWindow, ResizesTogglesFullscreenPumpsEventsAndRunsItsLoop) {
  if (InChild()) return RunChild(ChildDrivesTheWindow);
  std::string skip_note;
  if (!RunChildToTheEnd(false, {}, skip_note) && !skip_note.empty()) GTEST_SKIP() << skip_note;
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderWindowTest, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? std::string("OpenGLES3") : std::string("OpenGL33");
});

}  // namespace
}  // namespace mc::test
