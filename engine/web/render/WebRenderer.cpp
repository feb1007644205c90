#include "engine/web/render/WebRenderer.h"

#include <GLES3/gl3.h>
#include <emscripten/em_asm.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ShelfPacker.h"

namespace engine::web {

namespace {
// Atlas cells are aligned to 16 pixels with at least 8 transparent ones around
// each picture: its mipmaps down to an eighth stay clear of the neighbours'.
constexpr int kAtlasAlign = 16, kAtlasGutter = 8;
// Pictures up to this size share pages of kPicturePage pixels; text lines
// (white pictures) up to kLineMaxW x kLineMaxH share pages without mipmaps,
// as they are drawn at their own size.
constexpr int kPictureMax = 512, kPicturePage = 2048;
constexpr int kLineMaxW = 1008, kLineMaxH = 240, kLinePage = 1024;
// At most this many pages of a kind (pictures: 21 MB each with mipmaps, lines:
// 4 MB): past them a picture takes a texture of its own.
constexpr int kMaxPicturePages = 6, kMaxLinePages = 8;
}  // namespace

// A picture: a texture of its own, or a cell of an atlas page (u, v then map
// into the cell).
class WebTexture : public Texture {
 public:
  WebTexture(GLuint id, int w, int h, WebRenderer* owner, std::weak_ptr<bool> ownerAlive)
      : id_(id), w_(w), h_(h), owner_(owner), ownerAlive_(std::move(ownerAlive)) {}
  ~WebTexture() override {
    // A lost context took the texture with it; the renderer's own teardown
    // deletes the rest.
    if (ownerAlive_.expired()) return;
    owner_->Release(*this);
  }
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  GLuint Id() const { return id_; }
  bool Belongs(const std::shared_ptr<bool>& alive) const { return ownerAlive_.lock() == alive; }

  WebRenderer::AtlasPage* page = nullptr;
  ShelfPacker::Cell cell;
  // Every pixel opaque (a texture of its own only: an atlas cell's edges take
  // in the transparent gutter when filtered).
  bool opaque = false;
  float u0 = 0, v0 = 0, su = 1, sv = 1;

 private:
  GLuint id_;
  int w_, h_;
  WebRenderer* owner_;
  std::weak_ptr<bool> ownerAlive_;
};

struct WebRenderer::AtlasPage {
  AtlasPage(GLuint id, int size, bool mipmapped) : id(id), packer(size, kAtlasAlign), mipmapped(mipmapped) {}
  GLuint id;
  ShelfPacker packer;
  bool mipmapped;
  bool dirty = false;  // mipmaps to make again before it is drawn
};

namespace {

// Flat-colour vertices carry this picture coordinate: the shader then takes
// white instead of the bound texture, so they join any batch.
constexpr float kFlatUv = -4.f;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform vec2 u_scale;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
}
)";

// Pictures and vertex colours are premultiplied; the texture is sampled for
// every fragment (mipmap selection needs its derivatives) and replaced by
// white for flat colour.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_color = (v_uv.x < -2.0 ? vec4(1.0) : t) * v_color;
}
)";

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("WebRenderer: shader does not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::uint32_t PackPremultiplied(const Color& c) {
  const float a = std::clamp(c.a, 0.f, 1.f);
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  // Bytes r, g, b, a in memory (little-endian).
  return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

// Straight alpha to premultiplied, in place (rounded).
void Premultiply(std::vector<unsigned char>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (int k = 0; k < 3; ++k) {
      const unsigned t = rgba[i + k] * a + 128;
      rgba[i + k] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
    }
  }
}

EM_BOOL OnContextLost(int, const void*, void* self) {
  Log::Warning("WebRenderer: the browser took the WebGL context away");
  return EM_TRUE;  // prevents the default: the browser may then give it back
}

}  // namespace

std::unique_ptr<WebRenderer> CreateCanvasRenderer(const char* canvasSelector) {
  std::unique_ptr<WebRenderer> r(new WebRenderer());
  r->canvas_ = canvasSelector ? canvasSelector : "#quenby";
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the page shows the canvas opaque
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  // No multisampling: the pictures carry their own soft edges (cards have a
  // transparent rim, atlas cells a transparent gutter), and it would cost a
  // phone or a browser drawing without a GPU much of its fill rate.
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  attributes.enableExtensionsByDefault = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(r->canvas_.c_str(), &attributes);
  if (context <= 0) {
    Log::Error("WebRenderer: no WebGL2 context on " + r->canvas_ + " (" + std::to_string(context) + ")");
    return nullptr;
  }
  r->context_ = context;
  emscripten_webgl_make_context_current(context);
  emscripten_set_webglcontextlost_callback(r->canvas_.c_str(), r.get(), EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(
      r->canvas_.c_str(), r.get(), EM_FALSE, [](int, const void*, void* self) -> EM_BOOL {
        auto* renderer = static_cast<WebRenderer*>(self);
        Log::Info("WebRenderer: the WebGL context is back");
        renderer->Restore();
        return EM_TRUE;
      });
  if (!r->SetUpContext()) return nullptr;
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(r->canvas_.c_str(), &w, &h);
  r->width_ = std::max(1, w);
  r->height_ = std::max(1, h);
  return r;
}

WebRenderer::~WebRenderer() {
  alive_.reset();  // textures still held elsewhere no longer touch GL
  if (context_ > 0) {
    emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  }
}

bool WebRenderer::SetUpContext() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("WebRenderer: shader program does not link");
    return false;
  }
  glUseProgram(program_);
  uniformScale_ = glGetUniformLocation(program_, "u_scale");
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  vertexBufferBytes_ = indexBufferBytes_ = 0;
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                        reinterpret_cast<void*>(offsetof(GpuVertex, rgba)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, u)));

  // Bound for batches of flat colour only (the shader never shows it).
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  boundTexture_ = whiteTexture_;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  blendOn_ = true;
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glViewport(0, 0, width_, height_);
  return true;
}

void WebRenderer::Restore() {
  // Everything made in the old context is gone: textures still held by
  // sprites and text no longer touch GL, and the new id makes them load again.
  alive_ = std::make_shared<bool>(true);
  fileCache_.clear();
  pages_.clear();
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  RenewId();
  emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  SetUpContext();
}

bool WebRenderer::HasContext() const {
  return context_ > 0 && !emscripten_is_webgl_context_lost(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebRenderer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  Flush();
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
  if (w != width || h != height) emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  width_ = width;
  height_ = height;
  glViewport(0, 0, width_, height_);
}

std::shared_ptr<Texture> WebRenderer::Upload(std::vector<unsigned char>& rgba, int w, int h, AtlasKind kind) {
  if (!HasContext()) return nullptr;
  Premultiply(rgba);
  if (kind != AtlasKind::None)
    if (auto t = UploadToAtlas(rgba, w, h, kind)) return t;
  GLuint id = 0;
  glGenTextures(1, &id);
  if (!id) return nullptr;
  glBindTexture(GL_TEXTURE_2D, id);
  boundTexture_ = id;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Mipmaps keep pictures drawn far below their size (cards on a phone) smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glGenerateMipmap(GL_TEXTURE_2D);
  auto t = std::make_shared<WebTexture>(id, w, h, this, alive_);
  t->opaque = true;
  for (size_t i = 3; i < rgba.size() && t->opaque; i += 4) t->opaque = rgba[i] == 255;
  return t;
}

std::shared_ptr<Texture> WebRenderer::UploadToAtlas(const std::vector<unsigned char>& rgba, int w, int h,
                                                    AtlasKind kind) {
  const bool lines = kind == AtlasKind::Lines;
  const int pw = w + 2 * kAtlasGutter, ph = h + 2 * kAtlasGutter;
  AtlasPage* page = nullptr;
  ShelfPacker::Cell cell;
  for (auto& p : pages_)
    if (p->mipmapped != lines && p->packer.Allocate(pw, ph, cell)) {
      page = p.get();
      break;
    }
  if (!page) {
    const int ofKind = static_cast<int>(
        std::count_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p->mipmapped != lines; }));
    if (ofKind >= (lines ? kMaxLinePages : kMaxPicturePages)) return nullptr;
    const int size = lines ? kLinePage : kPicturePage;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return nullptr;
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
    // WebGL fills a new texture with zeros: every gutter starts transparent.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, lines ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    pages_.push_back(std::make_unique<AtlasPage>(id, size, !lines));
    page = pages_.back().get();
    if (!page->packer.Allocate(pw, ph, cell)) return nullptr;
  }
  // The whole cell is written: a reused cell keeps nothing of its last picture.
  std::vector<unsigned char> padded(static_cast<size_t>(cell.w) * cell.h * 4, 0);
  for (int y = 0; y < h; ++y)
    std::memcpy(padded.data() + (static_cast<size_t>(y + kAtlasGutter) * cell.w + kAtlasGutter) * 4,
                rgba.data() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
  // Queued draws may still show what the cell held.
  for (const Command& c : commands_)
    if (c.texture == page->id) {
      Flush();
      break;
    }
  glBindTexture(GL_TEXTURE_2D, page->id);
  boundTexture_ = page->id;
  glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, cell.w, cell.h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
  if (page->mipmapped) page->dirty = true;
  auto t = std::make_shared<WebTexture>(page->id, w, h, this, alive_);
  const float size = static_cast<float>(page->packer.Size());
  t->page = page;
  t->cell = cell;
  t->u0 = (cell.x + kAtlasGutter) / size;
  t->v0 = (cell.y + kAtlasGutter) / size;
  t->su = w / size;
  t->sv = h / size;
  return t;
}

void WebRenderer::Release(WebTexture& texture) {
  // Draws queued with it are made before it goes.
  for (const Command& c : commands_)
    if (c.texture == texture.Id()) {
      Flush();
      break;
    }
  if (boundTexture_ == texture.Id() && !texture.page) boundTexture_ = 0;
  if (!texture.page) {
    GLuint id = texture.Id();
    glDeleteTextures(1, &id);
    return;
  }
  AtlasPage* page = texture.page;
  page->packer.Free(texture.cell);
  if (!page->packer.Empty()) return;
  if (boundTexture_ == page->id) boundTexture_ = 0;
  glDeleteTextures(1, &page->id);
  pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }),
               pages_.end());
}

std::shared_ptr<Texture> WebRenderer::LoadTexture(const std::string& file) {
  if (auto it = fileCache_.find(file); it != fileCache_.end())
    if (auto t = it->second.lock()) return t;
  const double start = emscripten_get_now();
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!DecodeImageFile(file, rgba, w, h)) {
    Log::Warning("WebRenderer: cannot load " + file);
    return nullptr;
  }
  auto tex = Upload(rgba, w, h, w <= kPictureMax && h <= kPictureMax ? AtlasKind::Pictures : AtlasKind::None);
  if (tex) fileCache_[file] = tex;
  ++filesLoaded_;
  loadMs_ += emscripten_get_now() - start;
  return tex;
}

std::shared_ptr<Texture> WebRenderer::TextureFromRgba(const unsigned char* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0) return nullptr;
  std::vector<unsigned char> copy(rgba, rgba + static_cast<size_t>(w) * h * 4);
  AtlasKind kind = AtlasKind::None;
  if (w <= kLineMaxW && h <= kLineMaxH) {
    // The text engine's lines are white with the glyphs' coverage as alpha:
    // they go on the pages without mipmaps.
    bool white = true;
    for (size_t i = 0; i < copy.size() && white; i += 4) white = (copy[i] & copy[i + 1] & copy[i + 2]) == 255;
    kind = white ? AtlasKind::Lines : AtlasKind::None;
  }
  if (kind == AtlasKind::None && w <= kPictureMax && h <= kPictureMax) kind = AtlasKind::Pictures;
  return Upload(copy, w, h, kind);
}

void WebRenderer::BeginFrame(Color clear) {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  frameCalls_ = frameTriangles_ = 0;
  frameStart_ = emscripten_get_now();
  clip_ = Clip{};
  if (!HasContext()) return;
  emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  glDisable(GL_SCISSOR_TEST);
  scissorOn_ = false;
  const float a = std::clamp(clear.a, 0.f, 1.f);
  glClearColor(clear.r * a, clear.g * a, clear.b * a, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void WebRenderer::EndFrame() {
  Flush();
  lastFrameCalls_ = frameCalls_;
  lastFrameTriangles_ = frameTriangles_;
  lastFrameMs_ = emscripten_get_now() - frameStart_;
  // The page (and its checks) read the last frame's figures here.
  EM_ASM(
      {
        Module['renderStats'] = ({
          drawCalls : $0,
          triangles : $1,
          atlasPages : $2,
          drawMs : $3,
          width : $4,
          height : $5,
          filesLoaded : $6,
          loadMs : $7
        });
      },
      lastFrameCalls_, lastFrameTriangles_, static_cast<int>(pages_.size()), lastFrameMs_, width_, height_,
      filesLoaded_, loadMs_);
}

void WebRenderer::SetClipRect(const Rect* worldRect) {
  Clip c;
  if (worldRect) {
    // Whole pixels covering the rectangle (world pixels are the buffer's, y up).
    const int x0 = std::max(0, static_cast<int>(std::floor(worldRect->x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(worldRect->y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(worldRect->x + worldRect->w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(worldRect->y + worldRect->h)));
    c.on = true;
    c.x = x0;
    c.y = y0;
    c.w = std::max(0, x1 - x0);
    c.h = std::max(0, y1 - y0);
  }
  clip_ = c;
}

void WebRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
  if (clip_.on && (clip_.w == 0 || clip_.h == 0)) return;  // clipped away
  const auto* tex = dynamic_cast<const WebTexture*>(texture);
  if (tex && !tex->Belongs(alive_)) return;  // made by a context that is gone
  const GLuint id = tex ? tex->Id() : 0;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  const int triangles = indexCount / 3;
  // Merge into the open command when its texture and clip match; flat colour
  // fits any texture, and a flat-only command takes the first texture.
  // Opaque pictures (the table's background) drawn at full alpha need no
  // blending: a phone's or a software renderer's fill rate goes further.
  bool opaque = !tex || tex->opaque;
  for (int i = 0; i < vertexCount && opaque; ++i) opaque = vertices[i].color.a >= 1.f;
  Command* open = commands_.empty() ? nullptr : &commands_.back();
  if (open && open->clip == clip_ && (id == 0 || open->texture == 0 || open->texture == id)) {
    if (id != 0) open->texture = id;
    open->count += static_cast<std::uint32_t>(triangles * 3);
    open->opaque = open->opaque && opaque;
  } else {
    commands_.push_back({id, static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(triangles * 3),
                         clip_, opaque});
  }
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    const float u = tex ? tex->u0 + v.uv.x * tex->su : kFlatUv, t = tex ? tex->v0 + v.uv.y * tex->sv : kFlatUv;
    vertices_.push_back({v.position.x, v.position.y, PackPremultiplied(v.color), u, t});
  }
  for (int i = 0; i < triangles * 3; ++i) {
    const int k = indices[i];
    indices_.push_back(base + static_cast<std::uint32_t>(k >= 0 && k < vertexCount ? k : 0));
  }
  frameTriangles_ += triangles;
}

void WebRenderer::Flush() {
  if (commands_.empty()) return;
  if (!HasContext()) {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    return;
  }
  for (auto& p : pages_)
    if (p->dirty) {
      glBindTexture(GL_TEXTURE_2D, p->id);
      boundTexture_ = p->id;
      glGenerateMipmap(GL_TEXTURE_2D);
      p->dirty = false;
    }
  glBindVertexArray(vertexArray_);
  glUseProgram(program_);
  glUniform2f(uniformScale_, 2.f / static_cast<float>(width_), 2.f / static_cast<float>(height_));
  // One upload of the frame's vertices and indices; buffers grow, never shrink.
  const size_t vBytes = vertices_.size() * sizeof(GpuVertex), iBytes = indices_.size() * sizeof(std::uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (vBytes > vertexBufferBytes_) {
    vertexBufferBytes_ = std::max(vBytes, vertexBufferBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), vertices_.data());
  if (iBytes > indexBufferBytes_) {
    indexBufferBytes_ = std::max(iBytes, indexBufferBytes_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBufferBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), indices_.data());
  for (const Command& c : commands_) {
    if (c.clip.on != scissorOn_) {
      if (c.clip.on)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
      scissorOn_ = c.clip.on;
    }
    if (c.clip.on) glScissor(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
    if (c.opaque == blendOn_) {
      if (c.opaque)
        glDisable(GL_BLEND);
      else
        glEnable(GL_BLEND);
      blendOn_ = !c.opaque;
    }
    const GLuint t = c.texture ? c.texture : whiteTexture_;
    if (t != boundTexture_) {
      glBindTexture(GL_TEXTURE_2D, t);
      boundTexture_ = t;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.first) * sizeof(std::uint32_t)));
    ++frameCalls_;
  }
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

bool WebRenderer::SaveScreenshot(const std::string& pngPath) {
  Flush();
  if (!HasContext()) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top; the canvas is opaque, so alpha is 255.
  std::vector<unsigned char> rows(pixels.size());
  const size_t stride = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(y) * stride,
                pixels.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return WritePng(pngPath, rows.data(), width_, height_);
}

}  // namespace engine::web
