// GlRenderDevice: the OpenGL 3.3 core / OpenGL ES 3.0 device over a Window's context (functions through
// libepoxy). The frame is drawn into an off-screen picture, copied to the window at Present and kept
// for screenshots.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderView.h"

namespace mc {

class Log;
class Window;

class GlRenderDevice : public RenderDevice {
 public:
  // Needs the window's context current; null (with a log line) when the shaders or buffers cannot be
  // made. The window must outlive the device.
  static std::shared_ptr<GlRenderDevice> Create(Window& window, Log& log);
  ~GlRenderDevice() override;

  bool IsNull() const override { return false; }
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureId texture) override;
  Vec2 FramebufferSize() const override;
  void DrawUi(const ImDrawData& data) override;

  TextureId CreateRenderTarget(int width, int height) override;
  Vec2 TextureSize(TextureId texture) const override;
  void BeginFrame() override;
  void BeginView(const ViewSetup& view) override;
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) override;
  void DrawDynamic(const DynamicMesh& geometry, const Material& material) override;
  void EndView() override;
  void Present(const std::vector<OverlayQuad>& overlay) override;
  bool ReadPixels(PixelImage& out) override;
  void SetRenderScale(float scale) override;
  float RenderScale() const override { return render_scale_; }

  // Meshes with a copy on the GPU (for tests of the cache).
  std::size_t UploadedMeshes() const { return meshes_.size(); }
  // Draw calls of the last presented frame (batches count once).
  int DrawCalls() const { return last_draw_calls_; }

 private:
  struct Texture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;  // render targets only
    GLuint depth = 0;
  };
  struct MeshCopy {
    std::weak_ptr<const int> life;
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei index_count = 0;
  };
  struct UiBatch {
    Vec4 clip;  // x0, y0, x1, y1 in framebuffer pixels from the top left
    TextureId texture = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // A copy of UI geometry kept until Present, so the UI may hand it over at any time in the frame.
  struct UiList {
    std::vector<ImDrawVert> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    Vec2 origin{0.0f};
    Vec2 size{0.0f};
    Vec2 scale{1.0f};
  };
  struct SurfaceUniforms {
    GLint view_proj, texture, lit, light_dir, light_colour, ambient, point_count, point_pos, point_colour, point_range,
        eye, fog_colour, fog_params, progress, cutoff;
  };
  // One variant of the surface shader (see GlShaders.cpp), built on first use.
  struct SurfaceProgram {
    GlProgram program;
    SurfaceUniforms u{};
    std::uint64_t view_serial = 0;  // the view whose uniforms it holds
    bool failed = false;
  };
  // Per-instance attributes of the surface shader.
  struct Instance {
    Mat4 model;
    Vec4 tint;
    Vec3 emission;
    float unused = 0.0f;
  };
  // Material state shared by every instance of a batch.
  struct SurfaceState {
    GLuint texture = 0;
    bool lit = true;
    bool fogged = true;
    bool double_sided = false;
    float progress = -1.0f;
    float cutoff = -1.0f;
    BlendMode blend = BlendMode::Opaque;
    auto Key() const { return std::tie(texture, lit, fogged, double_sided, progress, cutoff); }
  };
  // Opaque draws wait until the view ends (or something must be drawn after them) and go out as
  // instanced batches of one mesh and one state.
  struct PendingDraw {
    GLuint vao;
    GLsizei index_count;
    SurfaceState state;
    Instance instance;
    std::size_t order = 0;  // place in the renderer's front-to-back order
  };
  struct PendingBatch {
    std::size_t first, last;  // range in the grouped pending draws
    std::size_t order;        // of its nearest draw
  };

  GlRenderDevice(Window& window, Log& log) : window_(window), log_(log) {}
  bool Init();
  bool MakeTarget(Texture& t, int width, int height);
  void FreeTexture(Texture& t);
  GLuint GlTexture(TextureId id) const;
  const MeshCopy* Upload(const Mesh& mesh);
  SurfaceState StateOf(const Material& material) const;
  void ApplyState(const SurfaceState& state);
  int VariantOf(const SurfaceState& state) const;
  SurfaceProgram* Surface(int variant);
  void LoadViewUniforms(SurfaceProgram& p);
  void FlushOpaque();
  void DrawPendingSky();
  void ClearFirstTarget();
  void DrawUiList(const UiList& list, int fb_width, int fb_height);
  void SweepMeshes();

  Window& window_;
  Log& log_;
  std::unordered_map<int, std::unique_ptr<SurfaceProgram>> surfaces_;
  SurfaceProgram* current_surface_ = nullptr;
  std::uint64_t view_serial_ = 0;
  Mat4 view_proj_{1.0f};
  Vec3 view_eye_{0.0f};
  Lighting view_lighting_;
  GlProgram sky_;
  GlProgram screen_;
  GLint sky_inv_view_proj_ = -1, sky_zenith_ = -1, sky_horizon_ = -1, sky_ground_ = -1;
  GLint screen_projection_ = -1, screen_texture_ = -1;
  GLuint white_ = 0;
  GLuint empty_vao_ = 0;
  GLuint dynamic_vao_ = 0, dynamic_vertices_ = 0, dynamic_indices_ = 0;
  GLuint ui_vao_ = 0, ui_vertices_ = 0, ui_indices_ = 0;
  GLuint instances_ = 0;
  std::vector<PendingDraw> pending_;
  std::vector<Instance> instance_scratch_;
  std::vector<PendingBatch> batch_scratch_;
  Texture frame_;
  bool frame_drawn_ = false;
  // The screen cameras' picture when drawn at less than full size; stretched into frame_ at Present.
  Texture scene_;
  float render_scale_ = 1.0f;

  std::unordered_map<TextureId, Texture> textures_;
  TextureId next_texture_ = 1;
  std::unordered_map<const Mesh*, MeshCopy> meshes_;
  std::int64_t frames_ = 0;
  std::vector<UiList> pending_ui_;
  bool in_view_ = false;
  // The view's sky waits for its opaque surfaces, so the depth test leaves it only the uncovered pixels.
  bool sky_pending_ = false;
  bool first_clear_pending_ = false;
  SkyColours sky_colours_;
  bool view_ccw_ = false;
  int view_fog_mode_ = 0;
  int draw_calls_ = 0;
  int last_draw_calls_ = 0;
};

}  // namespace mc
