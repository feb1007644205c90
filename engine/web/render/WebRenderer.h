#pragma once
// The browser's renderer: WebGL2 on the page's canvas.
//
//   auto renderer = engine::web::CreateCanvasRenderer();   // "#quenby", WebGL2
//   renderer->Resize(cssWidth * devicePixelRatio, cssHeight * devicePixelRatio);
//   renderer->BeginFrame(clear); ... DrawTriangles ...; renderer->EndFrame();
//
// World pixels are drawing-buffer pixels (device pixels), origin lower-left, y
// up, as WebGL's own. Consecutive triangles with one texture go out in one draw
// call; flat-colour triangles join whatever batch is open. Pictures up to 512
// pixels share atlas pages (cards, icons) and so do text lines, so that a frame
// of cards and labels takes few draw calls. Pictures are stored with
// premultiplied alpha (converted on upload) and filtered linearly with
// mipmaps, so scaled-down cards stay smooth and their edges get no dark fringe;
// no multisampling is asked for (the pictures have soft edges of their own).
// Opaque pictures (backgrounds) at full alpha are drawn without blending. The
// clip is a scissor rectangle. Every frame is drawn whole (KeepsPixels is
// false). Picture files (PNG, JPEG) are decoded on the calling thread with
// libpng/libjpeg; loads of one file share the texture while it lives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::web {

class WebTexture;

class WebRenderer : public Renderer {
 public:
  ~WebRenderer() override;

  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) override;
  void BeginFrame(Color clear) override;
  void EndFrame() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetClipRect(const Rect* worldRect) override;
  // Reads the drawing buffer: valid from EndFrame until the browser shows the
  // frame (the same main-loop step).
  bool SaveScreenshot(const std::string& pngPath) override;

  // Sets the canvas's drawing buffer to width x height device pixels (the
  // canvas element's width/height attributes) and draws to all of it. The
  // platform layer calls it at start and on every page resize or change of
  // the device pixel ratio.
  void Resize(int width, int height);
  // Draw calls of the last frame (after batching) and triangles drawn; the
  // page sees them (with the atlas pages, the milliseconds from BeginFrame
  // to EndFrame, and the picture files decoded so far and the milliseconds
  // that took) as Module.renderStats after every frame.
  int DrawCallsLastFrame() const { return lastFrameCalls_; }
  int TrianglesLastFrame() const { return lastFrameTriangles_; }
  // False after the browser took the WebGL context away, until it gives it
  // back: the textures made before are dead then, and Id() changes so that
  // sprites and text make theirs anew.
  bool HasContext() const;

  // Atlas pages in use (pictures and text lines share pages; see Upload).
  int AtlasPages() const { return static_cast<int>(pages_.size()); }

  struct AtlasPage;
  // A texture is going away: draws what is queued with it, frees its cell.
  void Release(WebTexture& texture);

 private:
  friend std::unique_ptr<WebRenderer> CreateCanvasRenderer(const char* canvasSelector);
  WebRenderer() = default;
  bool SetUpContext();
  // The browser gave the context back: everything is made anew.
  void Restore();
  // Uploads the frame's vertices and draws the queued commands.
  void Flush();
  // Which atlas pages a picture may share: mipmapped pages for pictures,
  // pages without mipmaps for text lines, or a texture of its own.
  enum class AtlasKind { None, Pictures, Lines };
  // Premultiplies rgba in place and makes a texture of it (mipmapped, or a
  // cell of an atlas page of that kind when one has room).
  std::shared_ptr<Texture> Upload(std::vector<unsigned char>& rgba, int w, int h, AtlasKind kind);
  std::shared_ptr<Texture> UploadToAtlas(const std::vector<unsigned char>& rgba, int w, int h, AtlasKind kind);

  struct Clip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;  // buffer pixels, y up
    bool operator==(const Clip&) const = default;
  };
  struct GpuVertex {
    float x, y;
    std::uint32_t rgba;  // premultiplied, bytes r g b a in memory
    float u, v;          // kFlatUv for flat colour
  };
  // One draw call: a range of the frame's indices with one texture (0: flat
  // colour only so far) and one clip.
  struct Command {
    unsigned texture;
    std::uint32_t first, count;
    Clip clip;
    bool opaque;  // every triangle covers what lies beneath: drawn without blending
  };

  std::string canvas_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, vertexArray_ = 0, whiteTexture_ = 0;
  unsigned boundTexture_ = 0;
  int uniformScale_ = -1;
  int width_ = 1, height_ = 1;
  std::vector<GpuVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Command> commands_;
  std::size_t vertexBufferBytes_ = 0, indexBufferBytes_ = 0;
  Clip clip_;
  bool scissorOn_ = false;
  bool blendOn_ = true;
  int frameCalls_ = 0, lastFrameCalls_ = 0, frameTriangles_ = 0, lastFrameTriangles_ = 0;
  double frameStart_ = 0, lastFrameMs_ = 0;  // BeginFrame to EndFrame, milliseconds
  int filesLoaded_ = 0;                       // picture files decoded so far
  double loadMs_ = 0;                         // their decoding and upload, milliseconds
  std::map<std::string, std::weak_ptr<Texture>> fileCache_;
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The WebGL2 renderer on the canvas found by this CSS selector; nullptr (and a
// log line) when the browser gives no WebGL2 context.
std::unique_ptr<WebRenderer> CreateCanvasRenderer(const char* canvasSelector = "#quenby");

}  // namespace engine::web
