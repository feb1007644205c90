#pragma once
// A renderer in front of the window's renderer that keeps a frame's draw calls
// instead of drawing them, so that the window loop can skip drawing and
// presenting a frame that would look exactly like the one on screen.
//
//   FrameRecorder rec(windowRenderer);
//   SceneDrawer drawer(rec);
//   drawer.DrawFrame(world, clear);            // recorded
//   if (rec.ChangedSinceShown() || force) rec.Show();   // replayed and presented
//
// Two frames are the same when their clear colour, screen size, clip
// rectangles, textures, vertices and indices are equal. The recorder keeps the
// textures of the recorded and of the shown frame alive, so a texture freed
// during a frame (a text cache eviction) is still there to replay, and a new
// texture can never take the address of one on screen. Textures are made by
// the target renderer; one the recorder did not hand out makes its frame count
// as changed.
//
// When the target keeps its pixels between frames (the software window), a
// shown frame redraws and presents only where it differs from the one on
// screen: the pixels each differing call touches, in the old frame and the
// new, make boxes that are joined where that adds little area and cut apart
// where they overlap (a flying card: its old and new place, one box when they
// meet, two when it moved far), and within each box the frame is replayed,
// clipped, leaving out the calls that lie outside it. A pulsing button, a
// dragged run or a flying card costs its own area, not the window's.
//
// Within a rectangle every call that reaches into it is handed on, clipped
// to it: leaving out what later calls cover (the felt under the cards, a card
// under the next one of its column) is the target's job, which knows the
// pixels (the software renderer's draw queue, DrawQueue.h).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class FrameRecorder : public Renderer {
 public:
  explicit FrameRecorder(Renderer& target) : target_(target), targetId_(target.Id()) {}

  // The frame recorded last differs from the one last shown (or none was shown).
  bool ChangedSinceShown() const;
  // Draws the recorded frame on the target renderer and presents it: only the
  // parts that changed when the target keeps its pixels, unless `whole` (the
  // window was exposed or resized and holds no trusted picture).
  void Show(bool whole = false);
  // Draw calls in the recorded frame (tests).
  std::size_t CallCount() const { return frame_.calls.size(); }
  // The rectangles the last Show redrew (world pixels); empty after a whole frame.
  const std::vector<Rect>& LastDamage() const { return damage_; }

  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) override;
  void BeginFrame(Color clear) override;
  void EndFrame() override {}
  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  void SetClipRect(const Rect* worldRect) override;
  bool ProducesPixels() const override { return target_.ProducesPixels(); }
  bool SaveScreenshot(const std::string& pngPath) override { return target_.SaveScreenshot(pngPath); }

 private:
  struct Call {
    enum Kind : std::uint8_t { Triangles, Clip, NoClip } kind = Triangles;
    const Texture* texture = nullptr;
    bool kept = false;  // `texture` is alive while the frame is (Frame::keep)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    Rect clip{};
    // Triangles: the screen area the call can touch (its bounding box, widened
    // a pixel for filtering, within the clip rectangle in force); clips: the
    // rectangle.
    Rect bounds{};
  };
  struct Frame {
    Color clear{};
    int width = 0, height = 0;
    std::vector<Call> calls;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool unknownTexture = false;  // drawn with a texture the recorder cannot keep
    std::vector<std::shared_ptr<Texture>> keep;  // each texture the frame draws with, once
    void Clear();
  };
  static bool Same(const Frame& a, const Frame& b);
  static bool SameCall(const Frame& a, std::size_t i, const Frame& b, std::size_t j);
  // Whole pixels [x0, x1) x [y0, y1), world coordinates.
  struct Box {
    int x0, y0, x1, y1;
    std::int64_t Area() const { return static_cast<std::int64_t>(x1 - x0) * (y1 - y0); }
  };
  // The rectangles where frame_ differs from shown_; false when the whole
  // frame is to be drawn.
  bool Damage(std::vector<Rect>& out);
  // Joins and cuts the boxes the changed calls touch into a few that do not overlap.
  void Merge(std::vector<Box>& boxes);
  void Replay(const Rect* within);
  std::shared_ptr<Texture> Remember(std::shared_ptr<Texture> t);

  Renderer& target_;
  // When the target's textures all die (its id changes), so do the ones this
  // recorder handed out: its own id changes with it.
  std::uint64_t targetId_;
  Frame frame_, shown_;
  bool anyShown_ = false;
  bool clipOn_ = false;  // while recording: the clip rectangle in force
  Rect clipNow_{};
  std::vector<Rect> damage_;
  std::vector<Box> boxes_, cut_, apart_;  // scratch of Damage
  // Every texture handed out, to keep the ones a frame draws with.
  struct Made {
    std::weak_ptr<Texture> texture;
    std::uint64_t keptIn = 0;  // the recording that holds it in its `keep`
  };
  std::unordered_map<const Texture*, Made> made_;
  std::uint64_t recording_ = 0;  // counts BeginFrame
  // The texture of the call before, and whether it is kept (most calls
  // share their texture with the one before, or are flat).
  const Texture* lastTexture_ = nullptr;
  bool lastKept_ = false;
  std::size_t pruneAt_ = 64;
};

}  // namespace engine
