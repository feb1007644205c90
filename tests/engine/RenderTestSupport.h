/*
 * Stands in for the real renderer and resource tree so tests can inspect drawing without a screen.
 * The recording renderer hands out textures that hold only sizes and bytes, and stores each draw
 * together with the clip state in force at that moment. The folder helper writes files to disk,
 * whose paths can then go to the renderer's texture loading. The font helpers look for a usable
 * font on the machine running the tests.
 */
#pragma once
// Helpers for the drawing and interface tests: a renderer that records every
// draw call, a temporary resource folder with real PNG files and fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine::testing {

class RecordingTexture : public Texture {
 public:
  RecordingTexture(int w, int h, std::vector<unsigned char> px = {}) : w_(w), h_(h), pixels(std::move(px)) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  int w_, h_;
  std::vector<unsigned char> pixels;
  std::string file;
};

struct DrawCall {
  // Not owned: the record keeps the bare pointer it was given, so the texture must outlive any
  // check that reads through it.
  const Texture* texture;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  bool clipped;
  // Meaningful only while `clipped` is true; otherwise it holds whatever rectangle was set last.
  Rect clip;
};

class RecordingRenderer : public Renderer {
 public:
  std::vector<DrawCall> calls;
  std::vector<std::string> clipLog;  // "set x y w h" / "clear"
  bool clipOn = false;
  Rect clip;
  int width = 720, height = 1280;

  void DrawTriangles(const Texture* t, const Vertex* v, int vc, const int* i, int ic) override {
    // Copies both arrays, so the caller may reuse its buffers as soon as the call returns.
    calls.push_back({t, std::vector<Vertex>(v, v + vc), std::vector<int>(i, i + ic), clipOn, clip});
  }
  std::shared_ptr<Texture> LoadTexture(const std::string& file) override {
    int w = 0, h = 0;
    // Only the size is read here, so a texture loaded from a file has an empty `pixels`. A failed
    // read returns null and is not counted in `filesLoaded`.
    if (!ReadImageSize(file, w, h)) return nullptr;
    auto t = std::make_shared<RecordingTexture>(w, h);
    t->file = file;
    ++filesLoaded;
    return t;
  }
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) override {
    // Four bytes a pixel: a 10 x 5 picture copies 200 bytes. Widening `w` first keeps the product
    // out of int arithmetic.
    return std::make_shared<RecordingTexture>(w, h, std::vector<unsigned char>(rgba, rgba + size_t(w) * h * 4));
  }
  // Drops the previous frame's draws only; the clip state, `clipLog` and `filesLoaded` carry on
  // across frames.
  void BeginFrame(Color) override { calls.clear(); }
  void EndFrame() override {}
  int Width() const override { return width; }
  int Height() const override { return height; }
  void SetClipRect(const Rect* r) override {
    clipOn = r != nullptr;
    if (r) clip = *r;
    clipLog.push_back(r ? "set" : "clear");
  }
  int filesLoaded = 0;
};

// A fresh folder under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    // The process id separates test programs running at once, the counter separates folders within
    // one process.
    path_ = std::filesystem::temp_directory_path() /
            ("quenby-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without a filesystem exception, which must not
    // escape a destructor.
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  std::string File(const std::string& rel) const { return (path_ / rel).string(); }
  // Writes a solid-colour PNG of this size at a path relative to the folder.
  void Png(const std::string& rel, int w, int h, unsigned char r = 255, unsigned char g = 255,
           unsigned char b = 255, unsigned char a = 255) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = a;
    }
    // A fatal assertion returns from this function only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(WritePng(File(rel), px.data(), w, h)) << rel;
  }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // returning.
    std::ofstream(File(rel), std::ios::binary) << text;
  }
  void Copy(const std::string& from, const std::string& rel) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::filesystem::copy_file(from, path_ / rel, std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::filesystem::path path_;
};

// A Latin font without CJK characters and a CJK font: the system's packages
// (fonts-dejavu-core, fonts-wqy-microhei), else the generated resources.
inline std::string LatinFontFile() {
  // The first existing path wins, so order is preference; with none present the result is empty.
  for (std::string f : {std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                        std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                        std::string(QUENBY_RESOURCE_DIR) + "/Fonts/arialbd.ttf"})
    if (std::filesystem::exists(f)) return f;
  return {};
}
inline std::string CjkFontFile() {
  for (std::string f : {std::string("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
                        std::string(QUENBY_RESOURCE_DIR) + "/Fonts/cjk_fallback.ttc"})
    if (std::filesystem::exists(f)) return f;
  return {};
}

}  // namespace engine::testing
