// OpenGL drawing: textures and render targets, mesh uploads, views, streamed geometry, UI and overlay.
#include "platform/render/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlShaders.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Mesh.h"
#include "platform/render/Window.h"
#include "platform/runtime/Log.h"

namespace mc {

namespace {

// Draws each frame into an off-screen picture and copies that to the window at the end. BeginFrame
// sizes the targets, BeginView sets up one camera, DrawMesh queues opaque draws that FlushOpaque
// sorts and instances, and EndView flushes what is left and adds the sky. DrawUi only stores
// converted lists; Present stretches a reduced scene over the frame, paints UI and overlay on top
// and swaps. Surface shaders are built on first use, one per variant, and take the view's uniforms
// again once view_serial_ has moved on. A current OpenGL context is needed throughout.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 colour;
  Vec2 uv;
};

// A dead mesh's buffers can therefore linger for up to this many frames, unless a new mesh at the
// same address takes them over first.
constexpr std::int64_t kSweepInterval = 120;  // frames between drops of dead meshes' copies

// Acts on whichever texture is bound. The minifying filter has to be set: OpenGL's default expects
// mipmaps, and a texture with only level 0 would count as incomplete.
void SetTextureParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Packs with red in the lowest byte, the order in which ScreenAttributes reads the four bytes on a
// little-endian machine. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Opaque red
// becomes 0xFF0000FF.
ImU32 PackColour(const Vec4& c) {
  auto byte = [](float v) { return static_cast<ImU32>(Clamp01(v) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Records the layout in the bound vertex array, taking the bound GL_ARRAY_BUFFER as the source, so
// both must be bound beforehand. The colour bytes are normalised, so 255 reaches the shader as
// 1.0.
void ScreenAttributes() {
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
}

}  // namespace

// Returns null when Init fails; the half-built device is then destroyed on the way out, and Init
// has already logged the reason.
std::shared_ptr<GlRenderDevice> GlRenderDevice::Create(Window& window, Log& log) {
  std::shared_ptr<GlRenderDevice> device(new GlRenderDevice(window, log));
  if (!device->Init()) return nullptr;
  return device;
}

bool GlRenderDevice::Init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on an error, and building a std::string from a null pointer is
  // undefined, hence the question marks.
  log_.Info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
  const std::string& prefix = window_.GlslPrefix();
  std::string error;
  if (!sky_.Build(prefix, gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky", error) ||
      !screen_.Build(prefix, gl_shaders::kScreenVertex, gl_shaders::kScreenFragment, "screen", error)) {
    log_.Error("Cannot build the shaders: " + error);
    return false;
  }
  // The plainest surface variant is built up front, so a driver that cannot build any fails here.
  if (!Surface(0)) return false;
  // Locations stay fixed for as long as a program is not linked again, so they are looked up once
  // instead of at each draw.
  sky_inv_view_proj_ = sky_.Uniform("u_inv_view_proj");
  sky_zenith_ = sky_.Uniform("u_zenith");
  sky_horizon_ = sky_.Uniform("u_horizon");
  sky_ground_ = sky_.Uniform("u_ground");
  screen_projection_ = screen_.Uniform("u_projection");
  screen_texture_ = screen_.Uniform("u_texture");

  // One white pixel that GlTexture hands out for id 0 and for unknown ids. VariantOf compares
  // against it to choose the shader without texturing.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetTextureParameters();

  glGenBuffers(1, &instances_);
  // The core profile refuses to draw without a vertex array bound, so the sky, which reads no
  // vertex buffers, gets an empty one.
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &dynamic_vao_);
  glGenBuffers(1, &dynamic_vertices_);
  glGenBuffers(1, &dynamic_indices_);
  // The vertex array remembers the index buffer and each attribute's source buffer, so DrawDynamic
  // only has to refill them. The GL_ARRAY_BUFFER binding itself is not remembered and is made
  // again there.
  glBindVertexArray(dynamic_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamic_vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamic_indices_);
  // Attributes 1 and 4 to 9 stay disabled in this vertex array, which makes them read the constant
  // values that DrawDynamic sets with glVertexAttrib.
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                        reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                        reinterpret_cast<void*>(offsetof(DynamicVertex, colour)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                        reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));

  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_vertices_);
  glGenBuffers(1, &ui_indices_);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_indices_);
  ScreenAttributes();
  // Unbound so that a later index buffer binding cannot change the UI's vertex array by accident.
  glBindVertexArray(0);

  // A window may report a zero size, for instance while minimised, and a target needs at least one
  // pixel each way.
  Vec2 size = FramebufferSize();
  if (!MakeTarget(frame_, std::max(static_cast<int>(size.x), 1), std::max(static_cast<int>(size.y), 1))) {
    log_.Error("Cannot create the frame buffer");
    return false;
  }
  // OpenGL keeps an error flag until it is read, so this one check covers the whole setup above.
  GLenum gl_error = glGetError();
  if (gl_error != GL_NO_ERROR) {
    log_.Error("OpenGL error " + std::to_string(gl_error) + " while setting up the renderer");
    return false;
  }
  return true;
}

// The context must still be current here. The textures_ map holds plain textures and created
// render targets, while frame_ and scene_ live outside it and are freed separately.
GlRenderDevice::~GlRenderDevice() {
  for (auto& [id, t] : textures_) FreeTexture(t);
  for (auto& [mesh, copy] : meshes_) {
    glDeleteVertexArrays(1, &copy.vao);
    glDeleteBuffers(1, &copy.vertices);
    glDeleteBuffers(1, &copy.indices);
  }
  FreeTexture(frame_);
  FreeTexture(scene_);
  glDeleteTextures(1, &white_);
  GLuint arrays[] = {empty_vao_, dynamic_vao_, ui_vao_};
  glDeleteVertexArrays(3, arrays);
  GLuint buffers[] = {dynamic_vertices_, dynamic_indices_, ui_vertices_, ui_indices_, instances_};
  glDeleteBuffers(5, buffers);
}

// ---- textures ----

TextureId GlRenderDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  // The 0 returned for an empty size still works in later draws, because GlTexture maps it to the
  // white pixel.
  if (width <= 0 || height <= 0) return 0;
  Texture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  SetTextureParameters();
  TextureId id = next_texture_++;
  textures_[id] = t;
  return id;
}

void GlRenderDevice::UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) {
  auto it = textures_.find(texture);
  // Render targets are refused: giving the colour texture a new size here would leave its depth
  // buffer at the old one.
  if (it == textures_.end() || it->second.framebuffer || width <= 0 || height <= 0) return;
  Texture& t = it->second;
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An unchanged size reuses the existing storage. Otherwise the storage is replaced under the
  // same texture name, so the TextureId that callers hold stays valid.
  if (width == t.width && height == t.height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    t.width = width;
    t.height = height;
  }
}

// Ids come from a counter that only goes up, so an old id does not turn into another texture. UI
// lists still waiting for Present hold ids, not GL names, and draw with the white pixel once the
// id is gone.
void GlRenderDevice::DestroyTexture(TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  FreeTexture(it->second);
  textures_.erase(it);
}

// Overwrites the names in t without freeing them, so callers pass an empty or freed Texture. The
// new pixels are undefined until something clears or draws them. Framebuffer 0 is bound on return,
// whatever was bound before.
bool GlRenderDevice::MakeTarget(Texture& t, int width, int height) {
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SetTextureParameters();
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // This also zeroes the width and height, so when the frame's own target fails, the next
  // BeginFrame sees a different size and tries again.
  if (!complete) FreeTexture(t);
  return complete;
}

// Plain textures have no framebuffer or depth buffer, so those names are 0 and skipped. The reset
// at the end makes a second call harmless.
void GlRenderDevice::FreeTexture(Texture& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = Texture{};
}

// Targets share the ids and the map of plain textures, so a material or the UI can show one by its
// id. A non-zero framebuffer is what tells them apart in BeginView and UpdateTexture.
TextureId GlRenderDevice::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  Texture t;
  if (!MakeTarget(t, width, height)) {
    log_.Error("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " render target");
    return 0;
  }
  TextureId id = next_texture_++;
  textures_[id] = t;
  return id;
}

Vec2 GlRenderDevice::TextureSize(TextureId texture) const {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return Vec2(0.0f);
  return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
}

// Falls back to the white pixel, so a draw whose texture was destroyed shows its plain colour.
GLuint GlRenderDevice::GlTexture(TextureId id) const {
  if (id == 0) return white_;
  auto it = textures_.find(id);
  return it == textures_.end() ? white_ : it->second.texture;
}

Vec2 GlRenderDevice::FramebufferSize() const { return window_.DrawableSize(); }

// ---- meshes ----

const GlRenderDevice::MeshCopy* GlRenderDevice::Upload(const Mesh& mesh) {
  // A mesh seen for the first time gets an empty entry with vao 0. The pointer returned leads into
  // the map and holds until SweepMeshes erases the entry.
  MeshCopy& copy = meshes_[&mesh];
  // A copy whose life token expired belonged to an earlier mesh at the same address.
  bool fresh = copy.vao == 0 || copy.life.expired();
  // The version alone is not enough: a new mesh at a reused address could happen to have the same
  // number, which is why fresh is tested too.
  if (!fresh && copy.version == mesh.Version()) return &copy;
  if (copy.vao == 0) {
    glGenVertexArrays(1, &copy.vao);
    glGenBuffers(1, &copy.vertices);
    glGenBuffers(1, &copy.indices);
    glBindVertexArray(copy.vao);
    // Attributes 4 to 7 are the model matrix's columns, 8 the tint and 9 the emission. A divisor
    // of 1 moves them on once per instance instead of once per vertex. Their pointers are set in
    // FlushOpaque, because they change with each batch.
    for (GLuint a = 4; a < 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  // An expired entry keeps its GL objects and is merely refilled, so from here on it belongs to
  // the new mesh.
  copy.life = mesh.Life();
  copy.version = mesh.Version();
  const std::size_t n = mesh.VertexCount();
  std::vector<MeshVertex> vertices(n);
  // Missing normals, colours or texture coordinates get neutral values, so one vertex layout
  // serves all meshes. A stream that is present must have an entry for each position, since it is
  // indexed by the same i.
  for (std::size_t i = 0; i < n; ++i) {
    vertices[i].position = mesh.Positions()[i];
    vertices[i].normal = mesh.Normals().empty() ? axis::Up : mesh.Normals()[i];
    vertices[i].colour = mesh.Colours().empty() ? Vec4(1.0f) : mesh.Colours()[i];
    vertices[i].uv = mesh.Uvs().empty() ? Vec2(0.0f) : mesh.Uvs()[i];
  }
  // Must come before the buffers: the index buffer binding and the attribute pointers below are
  // stored in whichever vertex array is bound.
  glBindVertexArray(copy.vao);
  glBindBuffer(GL_ARRAY_BUFFER, copy.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  copy.index_count = static_cast<GLsizei>(mesh.Indices().size());
  return &copy;
}

// Frees the copies of meshes that no longer exist. erase returns the next entry, so the iterator
// moves on by hand only when nothing was removed.
void GlRenderDevice::SweepMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.life.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- frame and views ----

void GlRenderDevice::SetRenderScale(float scale) {
  // At full scale the scene picture is not needed and its memory is given back. For smaller scales
  // BeginFrame makes or resizes it.
  render_scale_ = std::clamp(scale, 0.25f, 1.0f);
  if (render_scale_ >= 1.0f) FreeTexture(scene_);
}

void GlRenderDevice::BeginFrame() {
  // Counting up before the test puts the first sweep in frame 120, not in the very first frame.
  if (++frames_ % kSweepInterval == 0) SweepMeshes();
  Vec2 size = FramebufferSize();
  int w = std::max(static_cast<int>(size.x), 1), h = std::max(static_cast<int>(size.y), 1);
  if (w != frame_.width || h != frame_.height) {
    FreeTexture(frame_);
    if (!MakeTarget(frame_, w, h))
      log_.Error("Cannot resize the frame buffer to " + std::to_string(w) + "x" + std::to_string(h));
  }
  if (render_scale_ < 1.0f) {
    // Rounded to nearest: a 1366x768 frame at 0.75 gives 1024.5 by 576, hence a 1025x576 scene.
    const int sw = std::max(static_cast<int>(std::lround(static_cast<float>(w) * render_scale_)), 1);
    const int sh = std::max(static_cast<int>(std::lround(static_cast<float>(h) * render_scale_)), 1);
    if (sw != scene_.width || sh != scene_.height) {
      FreeTexture(scene_);
      if (!MakeTarget(scene_, sw, sh)) {
        log_.Error("Cannot create the " + std::to_string(sw) + "x" + std::to_string(sh) +
                   " scene buffer; drawing at full size");
        // Stays at full size until SetRenderScale is called again, so a failing target is not
        // tried and logged each frame.
        render_scale_ = 1.0f;
      }
    }
  }
  // glClear obeys the colour mask, so a channel left switched off would keep last frame's values.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The clear waits for the first screen camera: one that clears the whole picture itself makes it needless.
  first_clear_pending_ = true;
}

// Does its work at most once a frame: from BeginView when the first screen camera does not clear
// everything itself, or from Present when no screen camera came at all.
void GlRenderDevice::ClearFirstTarget() {
  if (!first_clear_pending_) return;
  first_clear_pending_ = false;
  // With a scaled scene the stretched picture covers the whole frame, so only the scene needs clearing.
  const Texture& first = render_scale_ < 1.0f && scene_.framebuffer ? scene_ : frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, first.framebuffer);
  glViewport(0, 0, first.width, first.height);
  // The scissor rectangle and the depth mask both limit glClear, and an earlier view may have left
  // either one set.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Whatever no camera covers is black, as on a device.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Starts a camera and first closes one still open, so its queued draws land in its own target with
// its own uniforms.
void GlRenderDevice::BeginView(const ViewSetup& view) {
  if (in_view_) EndView();
  GLuint framebuffer = frame_.framebuffer;
  if (view.target) {
    auto it = textures_.find(view.target);
    // With an unknown target, or a texture that is not one, in_view_ stays false and DrawMesh and
    // DrawDynamic ignore what follows.
    if (it == textures_.end() || !it->second.framebuffer) return;
    framebuffer = it->second.framebuffer;
  }
  in_view_ = true;
  Rect viewport = view.viewport;
  if (!view.target && render_scale_ < 1.0f && scene_.framebuffer) {
    // The screen's cameras draw into the smaller scene picture, each over the same share of it.
    framebuffer = scene_.framebuffer;
    const float sx = static_cast<float>(scene_.width) / static_cast<float>(frame_.width);
    const float sy = static_cast<float>(scene_.height) / static_cast<float>(frame_.height);
    // The edges are rounded, not the sizes, so cameras that share an edge still meet without a
    // gap. A frame 101 wide at scale 0.5 has a scene 51 wide; an edge at 50 falls at 25.2 and
    // rounds to 25, so the two views take 0 to 25 and 25 to 51.
    const float x0 = std::round(viewport.x * sx), y0 = std::round(viewport.y * sy);
    const float x1 = std::round((viewport.x + viewport.width) * sx), y1 = std::round((viewport.y + viewport.height) * sy);
    viewport = {x0, y0, x1 - x0, y1 - y0};
  }
  GLint x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
  GLsizei w = static_cast<GLsizei>(viewport.width), h = static_cast<GLsizei>(viewport.height);
  if (!view.target && first_clear_pending_) {
    const Texture& first = framebuffer == scene_.framebuffer && scene_.framebuffer ? scene_ : frame_;
    // The full clear is skipped only if this camera wipes colour and depth over the whole target.
    // The left half of a 1920-wide split screen ends at 960, so there the whole target is cleared
    // first.
    const bool covers = x <= 0 && y <= 0 && x + w >= first.width && y + h >= first.height;
    if (covers && view.clear_colour && view.clear_depth)
      first_clear_pending_ = false;
    else
      ClearFirstTarget();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  // Clears reach only this camera's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // A blended draw may have switched depth writes off, and the depth clear below would then do
  // nothing.
  glDepthMask(GL_TRUE);
  GLbitfield clear = 0;
  if (view.clear_colour) {
    const Vec4& c = view.clear_colour_value;
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (view.clear_depth) clear |= GL_DEPTH_BUFFER_BIT;
  if (clear) glClear(clear);

  const Mat4 view_proj = view.projection * view.view;
  // Only noted here. The sky is drawn after the opaque surfaces, so pixels they cover are not
  // shaded twice.
  sky_pending_ = view.draw_sky;
  sky_colours_ = view.sky;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  view_ccw_ = view.front_face_ccw;
  glFrontFace(view_ccw_ ? GL_CCW : GL_CW);
  // Surface programs take these when first used in this view.
  ++view_serial_;
  // Another program, such as the sky's or the UI's, may be in use by now; null makes the next
  // ApplyState bind its own.
  current_surface_ = nullptr;
  view_proj_ = view_proj;
  view_eye_ = view.eye;
  view_lighting_ = view.lighting;
  view_fog_mode_ = static_cast<int>(view.lighting.fog_mode);
  glActiveTexture(GL_TEXTURE0);
}

// Gathers what decides a surface's shader and GL state. Colour and emission are left out on
// purpose: they travel per instance, so draws that differ only in them can share a batch.
GlRenderDevice::SurfaceState GlRenderDevice::StateOf(const Material& m) const {
  const MaterialShading& shading = m.Shading();
  SurfaceState state;
  state.texture = GlTexture(shading.texture);
  state.lit = m.Lit();
  state.fogged = m.Fogged();
  state.double_sided = m.DoubleSided();
  state.progress = shading.progress;
  state.cutoff = shading.cutoff;
  state.blend = m.Blend();
  return state;
}

namespace {

// Bits of the variant number, which is the key of surfaces_. A textured surface under fog mode 2
// has 1 + (2 << 4) = 33.
constexpr int kSurfaceTextured = 1 << 0;
constexpr int kSurfaceClip = 1 << 1;
constexpr int kSurfacePointLights = 1 << 2;
constexpr int kSurfaceTwoSided = 1 << 3;
constexpr int kSurfaceFogShift = 4;  // two bits of fog mode

}  // namespace

// Picks the cheapest shader that covers the state. The result also depends on the current view's
// lights and fog, so it holds only within that view. A lit, textured, double-sided surface with
// point lights and fog mode 1 gives 1 + 4 + 8 + 16 = 29.
int GlRenderDevice::VariantOf(const SurfaceState& state) const {
  int variant = 0;
  if (state.texture != white_) variant |= kSurfaceTextured;
  // A negative progress or cutoff means that the effect is off, so 0 already counts as on.
  if (state.progress >= 0.0f || state.cutoff >= 0.0f) variant |= kSurfaceClip;
  if (state.lit && view_lighting_.point_count > 0) variant |= kSurfacePointLights;
  if (state.lit && state.double_sided) variant |= kSurfaceTwoSided;
  // The view's fog, unless the material is one that fog leaves alone.
  if (state.fogged) variant |= (view_fog_mode_ & 3) << kSurfaceFogShift;
  return variant;
}

// Builds a variant the first time it is asked for and returns null if that failed. The slot owns
// its program through a pointer, so the address kept in current_surface_ stays valid as more
// variants are added.
GlRenderDevice::SurfaceProgram* GlRenderDevice::Surface(int variant) {
  std::unique_ptr<SurfaceProgram>& slot = surfaces_[variant];
  if (!slot) {
    slot = std::make_unique<SurfaceProgram>();
    // The defines follow the prefix, so #version stays in front. Variant 33 adds MC_TEXTURED 1 and
    // MC_FOG 2.
    std::string defines = window_.GlslPrefix();
    if (variant & kSurfaceTextured) defines += "#define MC_TEXTURED 1\n";
    if (variant & kSurfaceClip) defines += "#define MC_CLIP 1\n";
    if (variant & kSurfacePointLights) defines += "#define MC_POINT_LIGHTS 1\n";
    if (variant & kSurfaceTwoSided) defines += "#define MC_TWO_SIDED 1\n";
    if (int fog = (variant >> kSurfaceFogShift) & 3) defines += "#define MC_FOG " + std::to_string(fog) + "\n";
    std::string error;
    if (!slot->program.Build(defines, gl_shaders::kSurfaceVertex, gl_shaders::kSurfaceFragment,
                             "surface " + std::to_string(variant), error)) {
      log_.Error("Cannot build the shaders: " + error);
      // The failure is remembered, so a broken variant is compiled and logged once and not again
      // at each draw.
      slot->failed = true;
    } else {
      GLuint s = slot->program.Id();
      auto u = [&](const char* name) { return glGetUniformLocation(s, name); };
      // Filled by position, so this list must keep the field order of SurfaceUniforms. A uniform
      // that the variant does not use gets -1, which the glUniform calls silently ignore.
      slot->u = {u("u_view_proj"),    u("u_texture"),     u("u_lit"),         u("u_light_dir"),
                 u("u_light_colour"), u("u_ambient"),     u("u_point_count"), u("u_point_pos"),
                 u("u_point_colour"), u("u_point_range"), u("u_eye"),         u("u_fog_colour"),
                 u("u_fog_params"),   u("u_progress"),    u("u_cutoff")};
    }
  }
  return slot->failed ? nullptr : slot.get();
}

// glUniform writes to the program in use, so ApplyState binds p before calling this. Programs keep
// their uniform values, so one load per program and view is enough.
void GlRenderDevice::LoadViewUniforms(SurfaceProgram& p) {
  const SurfaceUniforms& su = p.u;
  const Lighting& l = view_lighting_;
  glUniformMatrix4fv(su.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj_));
  // This is the number of a texture unit, not a texture name; BeginView makes unit 0 the active
  // one.
  glUniform1i(su.texture, 0);
  glUniform3fv(su.light_dir, 1, glm::value_ptr(Normalized(l.light_direction)));
  glUniform3fv(su.light_colour, 1, glm::value_ptr(l.light_colour));
  glUniform3fv(su.ambient, 1, glm::value_ptr(l.ambient));
  glUniform3fv(su.eye, 1, glm::value_ptr(view_eye_));
  // The location is -1 in variants without point lights, which saves gathering the arrays for
  // nothing.
  if (su.point_count >= 0) {
    glUniform1i(su.point_count, l.point_count);
    Vec3 pos[Lighting::kMaxPointLights], col[Lighting::kMaxPointLights];
    float range[Lighting::kMaxPointLights];
    // Splits the lights into one array per property, as the uniforms are laid out. The arrays go
    // up at full length, with point_count telling how many entries are in use.
    for (int i = 0; i < Lighting::kMaxPointLights; ++i) {
      pos[i] = l.points[static_cast<std::size_t>(i)].position;
      col[i] = l.points[static_cast<std::size_t>(i)].colour;
      range[i] = l.points[static_cast<std::size_t>(i)].range;
    }
    glUniform3fv(su.point_pos, Lighting::kMaxPointLights, glm::value_ptr(pos[0]));
    glUniform3fv(su.point_colour, Lighting::kMaxPointLights, glm::value_ptr(col[0]));
    glUniform1fv(su.point_range, Lighting::kMaxPointLights, range);
  }
  glUniform3fv(su.fog_colour, 1, glm::value_ptr(l.fog_colour));
  glUniform3f(su.fog_params, l.fog_start, l.fog_end, l.fog_density);
  p.view_serial = view_serial_;
}

// Brings the program, its uniforms and the fixed GL state in line with state. Both callers rely on
// it before they draw.
void GlRenderDevice::ApplyState(const SurfaceState& state) {
  SurfaceProgram* program = Surface(VariantOf(state));
  // Variant 0 was already built in Init, so a surface whose own variant fails is still drawn, just
  // plainly.
  if (!program) program = Surface(0);
  if (!program) return;
  if (program != current_surface_) {
    glUseProgram(program->program.Id());
    current_surface_ = program;
  }
  // The serial differs when this program has not been used since the last BeginView, and its
  // camera, lights and fog are then out of date.
  if (program->view_serial != view_serial_) LoadViewUniforms(*program);
  glUniform1i(program->u.lit, state.lit ? 1 : 0);
  glUniform1f(program->u.progress, state.progress);
  glUniform1f(program->u.cutoff, state.cutoff);
  glBindTexture(GL_TEXTURE_2D, state.texture);
  if (state.double_sided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  switch (state.blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Colours mix by the source's alpha, while alpha itself adds up as coverage: 0.5 over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75. Depth writes are off so that this surface does not hide
      // blended ones drawn after it.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the colour scaled by its alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

// Draws and empties the queue. DrawMesh also sends single blended draws through here, so the queue
// then holds just that one.
void GlRenderDevice::FlushOpaque() {
  if (pending_.empty()) return;
  // Group by mesh and state; within a group the front-to-back order the renderer gave is kept.
  for (std::size_t i = 0; i < pending_.size(); ++i) pending_[i].order = i;
  // Equal draws must end up side by side to become one instanced call. The original position is
  // saved in order beforehand, because sorting by mesh and state loses it.
  std::stable_sort(pending_.begin(), pending_.end(), [](const PendingDraw& a, const PendingDraw& b) {
    if (a.vao != b.vao) return a.vao < b.vao;
    return a.state.Key() < b.state.Key();
  });
  // Instances are stored in sorted order, so a batch's range in pending_ is also its range in the
  // instance buffer. One upload serves all batches.
  instance_scratch_.clear();
  for (const PendingDraw& d : pending_) instance_scratch_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_scratch_.size() * sizeof(Instance)),
               instance_scratch_.data(), GL_STREAM_DRAW);
  batch_scratch_.clear();
  // Cuts the sorted queue into runs of the same mesh and state. Draws A, B, A sort to A, A, B with
  // orders 0, 2, 1, giving batches {0, 2, 0} and {2, 3, 1}; A's two instances go out first.
  for (std::size_t first = 0; first < pending_.size();) {
    std::size_t last = first + 1;
    std::size_t order = pending_[first].order;
    while (last < pending_.size() && pending_[last].vao == pending_[first].vao &&
           pending_[last].state.Key() == pending_[first].state.Key()) {
      order = std::min(order, pending_[last].order);
      ++last;
    }
    batch_scratch_.push_back({first, last, order});
    first = last;
  }
  // The batches go out in the order of their nearest draws, so near surfaces still hide far ones before
  // those are shaded.
  std::sort(batch_scratch_.begin(), batch_scratch_.end(),
            [](const PendingBatch& a, const PendingBatch& b) { return a.order < b.order; });
  for (const PendingBatch& batch : batch_scratch_) {
    // The first draw speaks for the whole batch, since mesh and state are the same throughout.
    const PendingDraw& d = pending_[batch.first];
    ApplyState(d.state);
    glBindVertexArray(d.vao);
    // glVertexAttribPointer captures the buffer bound at that moment, so the instance buffer must
    // be bound before the pointers move.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Instances of this batch start here: ES 3.0 has no base-instance draw, so the pointers move instead.
    const std::size_t base = batch.first * sizeof(Instance);
    // An attribute holds at most four floats, so the matrix takes four locations, one per column.
    // Column 2 goes to location 6, 32 bytes into the model.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glDrawElementsInstanced(GL_TRIANGLES, d.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.last - batch.first));
    ++draw_calls_;
  }
  pending_.clear();
}

void GlRenderDevice::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
  // Draws outside a view are dropped, as there is no camera or target to draw them with.
  if (!in_view_ || mesh.Indices().empty()) return;
  const MeshCopy* copy = Upload(mesh);
  const MaterialShading& shading = material.Shading();
  // Copies the GL names and the matrix, so the queue does not refer to the caller's material or
  // model.
  PendingDraw draw{copy->vao, copy->index_count, StateOf(material), Instance{model, shading.colour, shading.emission}};
  if (material.Blend() == BlendMode::Opaque) {
    pending_.push_back(draw);
    return;
  }
  // Blended surfaces go out one by one in the order given, after every opaque one before them and the sky.
  FlushOpaque();
  DrawPendingSky();
  // Sent through the queue as a batch of one, so blended surfaces share the instancing path
  // instead of needing their own.
  pending_.push_back(draw);
  FlushOpaque();
}

// Draws geometry rebuilt by the caller, at once and without instancing. The buffers are refilled
// at each call.
void GlRenderDevice::DrawDynamic(const DynamicMesh& geometry, const Material& material) {
  if (!in_view_ || geometry.indices.empty()) return;
  // Opaque meshes queued earlier must be in the depth buffer and the picture before this goes on
  // top.
  FlushOpaque();
  // Blended geometry needs the sky behind it to mix with. Opaque geometry can go first, because
  // the sky later fills only the pixels left uncovered.
  if (material.Blend() != BlendMode::Opaque) DrawPendingSky();
  SurfaceState state = StateOf(material);
  // Strips face the camera from either side.
  state.double_sided = true;
  ApplyState(state);
  glBindVertexArray(dynamic_vao_);
  // Already in world space: the per-instance inputs are held at identity and the material's colour.
  const Mat4 identity(1.0f);
  // Constant values stand in for disabled attribute arrays: the identity's columns go to locations
  // 4 to 7, where instanced meshes have their model matrix.
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(4 + c, glm::value_ptr(identity[static_cast<int>(c)]));
  const MaterialShading& shading = material.Shading();
  glVertexAttrib4fv(8, glm::value_ptr(shading.colour));
  glVertexAttrib3fv(9, glm::value_ptr(shading.emission));
  // DynamicVertex feeds no normal to attribute 1, so it points straight up, as Upload does for
  // meshes without normals.
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  // Needed even with the vertex array bound, as that does not bring GL_ARRAY_BUFFER back. The
  // index buffer does come with it.
  glBindBuffer(GL_ARRAY_BUFFER, dynamic_vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(DynamicVertex)),
               geometry.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
               geometry.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
  ++draw_calls_;
}

// Draws the sky at most once per view: before the first blended surface, or from EndView if there
// was none. Opaque draws still queued should be flushed first, as both paths do.
void GlRenderDevice::DrawPendingSky() {
  if (!sky_pending_) return;
  sky_pending_ = false;
  // At the far plane: it passes the depth test only where the cleared depth is left.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.Id());
  // The sky's program has replaced the surface one, so the next ApplyState must bind its program
  // again.
  current_surface_ = nullptr;
  Mat4 inverse = glm::inverse(view_proj_);
  glUniformMatrix4fv(sky_inv_view_proj_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_zenith_, 1, glm::value_ptr(sky_colours_.zenith));
  glUniform3fv(sky_horizon_, 1, glm::value_ptr(sky_colours_.horizon));
  glUniform3fv(sky_ground_, 1, glm::value_ptr(sky_colours_.ground));
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth writes were off for the sky only; a later opaque draw needs them.
  glDepthMask(GL_TRUE);
}

// May be called with no view open: it then draws nothing and only resets the state. The opaque
// queue goes before the sky, which relies on the depth it leaves.
void GlRenderDevice::EndView() {
  if (in_view_) {
    FlushOpaque();
    DrawPendingSky();
  }
  sky_pending_ = false;
  in_view_ = false;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// ---- UI, overlay, presenting ----

void GlRenderDevice::DrawUi(const ImDrawData& data) {
  // The data is copied into a list of our own because it is drawn later, in Present, while ImGui
  // goes on to reuse its buffers.
  if (!data.Valid || data.CmdListsCount == 0) return;
  UiList list;
  list.origin = {data.DisplayPos.x, data.DisplayPos.y};
  list.size = {data.DisplaySize.x, data.DisplaySize.y};
  list.scale = {data.FramebufferScale.x, data.FramebufferScale.y};
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* cmd_list = data.CmdLists[n];
    // All command lists go into one vertex array, so indices must be shifted. If the first list
    // has 100 vertices, index 5 of the second becomes 105.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.insert(list.vertices.end(), cmd_list->VtxBuffer.Data,
                         cmd_list->VtxBuffer.Data + cmd_list->VtxBuffer.Size);
    for (const ImDrawCmd& cmd : cmd_list->CmdBuffer) {
      // User callbacks are not run; their commands are left out along with empty ones.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      UiBatch batch;
      // From display units to framebuffer pixels, with the origin at the top left. With a scale of
      // 2 and the display at 0, 0, the clip 10, 20, 110, 70 becomes 20, 40, 220, 140.
      batch.clip = {(cmd.ClipRect.x - list.origin.x) * list.scale.x, (cmd.ClipRect.y - list.origin.y) * list.scale.y,
                    (cmd.ClipRect.z - list.origin.x) * list.scale.x, (cmd.ClipRect.w - list.origin.y) * list.scale.y};
      // ImGui carries the texture as an opaque pointer-sized value, and here that value is our
      // TextureId, not an address.
      batch.texture = static_cast<TextureId>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
      batch.first = static_cast<std::uint32_t>(list.indices.size());
      batch.count = cmd.ElemCount;
      // Indices are widened and offset here, so drawing needs no base-vertex call (absent from ES 3.0).
      for (unsigned int i = 0; i < cmd.ElemCount; ++i)
        list.indices.push_back(base + cmd.VtxOffset + cmd_list->IdxBuffer.Data[cmd.IdxOffset + i]);
      list.batches.push_back(batch);
    }
  }
  pending_ui_.push_back(std::move(list));
}

// Draws one list into the bound framebuffer. Present sets the viewport and blending before it
// calls this.
void GlRenderDevice::DrawUiList(const UiList& list, int fb_width, int fb_height) {
  if (list.batches.empty()) return;
  glUseProgram(screen_.Id());
  float l = list.origin.x, r = list.origin.x + list.size.x, t = list.origin.y, b = list.origin.y + list.size.y;
  // The larger y is passed as the bottom, which turns the axis over: origin.y lands at the top
  // edge, and y grows downwards as in ImGui.
  Mat4 projection = glm::ortho(l, r, b, t, -1.0f, 1.0f);
  glUniformMatrix4fv(screen_projection_, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(screen_texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ImDrawVert)),
               list.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_SCISSOR_TEST);
  for (const UiBatch& batch : list.batches) {
    // Clips are cut to the framebuffer, and empty ones are skipped, since glScissor rejects
    // negative sizes.
    float x0 = std::max(batch.clip.x, 0.0f), y0 = std::max(batch.clip.y, 0.0f);
    float x1 = std::min(batch.clip.z, static_cast<float>(fb_width)),
          y1 = std::min(batch.clip.w, static_cast<float>(fb_height));
    if (x1 <= x0 || y1 <= y0) continue;
    // glScissor counts from the bottom edge. In a framebuffer 720 high, a clip from y 40 to 140
    // starts at 720 - 140 = 580 and is 100 high.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(fb_height - y1), static_cast<GLsizei>(x1 - x0),
              static_cast<GLsizei>(y1 - y0));
    glBindTexture(GL_TEXTURE_2D, GlTexture(batch.texture));
    // The offset is in bytes: a batch that starts at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.first) * sizeof(std::uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
}

// Finishes the frame in a fixed order: scene, UI lists in the order they were given, overlay, then
// the copy to the window. Later layers cover earlier ones.
void GlRenderDevice::Present(const std::vector<OverlayQuad>& overlay) {
  ClearFirstTarget();
  if (render_scale_ < 1.0f && scene_.framebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.framebuffer);
    // A blit is cut by the scissor rectangle, so the test has to be off for the whole frame to be
    // covered.
    glDisable(GL_SCISSOR_TEST);
    // Only colour is copied, as the UI is drawn without a depth test. Linear filtering smooths the
    // enlargement, while the UI on top keeps full resolution.
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  glViewport(0, 0, frame_.width, frame_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiList& list : pending_ui_) DrawUiList(list, frame_.width, frame_.height);
  pending_ui_.clear();

  if (!overlay.empty()) {
    UiList list;
    // The list spans the frame's size, so overlay rectangles are given in frame pixels.
    list.size = {static_cast<float>(frame_.width), static_cast<float>(frame_.height)};
    for (const OverlayQuad& q : overlay) {
      auto base = static_cast<std::uint32_t>(list.vertices.size());
      ImU32 colour = PackColour(q.colour);
      const Rect& r = q.rect;
      list.vertices.push_back({ImVec2(r.x, r.y), ImVec2(q.uv0.x, q.uv0.y), colour});
      list.vertices.push_back({ImVec2(r.x + r.width, r.y), ImVec2(q.uv1.x, q.uv0.y), colour});
      list.vertices.push_back({ImVec2(r.x + r.width, r.y + r.height), ImVec2(q.uv1.x, q.uv1.y), colour});
      list.vertices.push_back({ImVec2(r.x, r.y + r.height), ImVec2(q.uv0.x, q.uv1.y), colour});
      // Only neighbouring quads with the same texture are merged, which keeps the painting order.
      // Textures 1, 1, 2, 1 make three batches of 12, 6 and 6 indices.
      if (list.batches.empty() || list.batches.back().texture != q.texture)
        list.batches.push_back({Vec4(0.0f, 0.0f, list.size.x, list.size.y), q.texture,
                                static_cast<std::uint32_t>(list.indices.size()), 0});
      // Two triangles that share the diagonal from the first corner to the third.
      list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      list.batches.back().count += 6;
    }
    DrawUiList(list, frame_.width, frame_.height);
  }
  glDisable(GL_BLEND);

  Vec2 size = FramebufferSize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window's size is asked for again, as it may have changed since BeginFrame; the copy then
  // stretches to fit. At equal sizes it is one pixel to one.
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, static_cast<GLint>(size.x), static_cast<GLint>(size.y),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_.SwapBuffers();
  frame_drawn_ = true;
  // The finished count is kept aside while the next frame counts from zero. It covers mesh batches
  // and dynamic geometry, not the sky, UI or overlay.
  last_draw_calls_ = draw_calls_;
  draw_calls_ = 0;
}

// Reads the off-screen frame, because the window's back buffer is undefined after a swap. Returns
// false before the first Present or when the frame has no framebuffer.
bool GlRenderDevice::ReadPixels(PixelImage& out) {
  if (!frame_drawn_ || !frame_.framebuffer) return false;
  out.width = frame_.width;
  out.height = frame_.height;
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(out.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.rgba.resize(bottom_up.size());
  // OpenGL returns the bottom row first, while the image starts at the top. With a height of 3,
  // row 0 is taken from row 2, row 1 from itself and row 2 from row 0.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                &bottom_up[static_cast<std::size_t>(out.height - 1 - y) * row], row);
  // The frame's alpha holds blending leftovers; a picture of the screen is opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace mc
