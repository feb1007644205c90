/*
 * Builds the triangles of an image for its type and hands them to the renderer. Draw settles
 * colour and texture, has BuildMesh append vertices in the node's local frame, then moves them to
 * world space. BuildMesh first narrows the rectangle if the aspect is to be kept, then takes one
 * of three paths: nine patches, one plain quad, or a partial shape. The plain and partial shapes
 * get their uv from Frame::At, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

struct Frame {
  float x0, y0, x1, y1;  // local rectangle
  // Vertex at a point of the rectangle; uv follows the position linearly.
  Vertex At(float x, float y, Color c) const {
    const float u = x1 > x0 ? (x - x0) / (x1 - x0) : 0;
    // v runs against y: the bottom edge gets 1 and the top edge 0. A side without length gets 0
    // rather than a division by zero.
    const float v = y1 > y0 ? 1 - (y - y0) / (y1 - y0) : 0;
    return {{x, y}, c, {u, v}};
  }
};

void Quad(std::vector<Vertex>& vs, std::vector<int>& is, const Vertex& bl, const Vertex& br,
          const Vertex& tr, const Vertex& tl) {
  // Indices count from the vertices already present, so quads can be appended to a filled vector.
  const int b = static_cast<int>(vs.size());
  vs.push_back(bl);
  vs.push_back(br);
  vs.push_back(tr);
  vs.push_back(tl);
  is.insert(is.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// Where a ray from the centre of the square [-1, 1]^2 at `deg` leaves it.
Vec2 SquareEdge(float deg) {
  const float r = deg * 3.14159265358979f / 180.f;
  const float dx = std::cos(r), dy = std::sin(r);
  // Stretches the unit direction until its longer component is 1. At 45 degrees both are about
  // 0.707, t is about 1.414 and the result is the corner (1, 1). The larger component is at least
  // 0.707, so the divisor cannot be zero.
  const float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
  return {dx * t, dy * t};
}

float Wrap360(float a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the turn added to become 270.
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360.f : a;
}

}  // namespace

void Image::SetNativeSize() {
  if (!sprite_ || !GetNode()) return;
  GetNode()->SetSize(sprite_->UnitSize());
}

void Image::BuildMesh(Color c, std::vector<Vertex>& vs, std::vector<int>& is) const {
  const Node* node = GetNode();
  if (!node) return;
  const Rect r = node->LocalRect();
  Frame f{r.x, r.y, r.x + r.w, r.y + r.h};
  if (f.x1 <= f.x0 || f.y1 <= f.y0) return;

  if (preserveAspect_ && sprite_ && sprite_->Width() > 0 && sprite_->Height() > 0 &&
      type_ != ImageType::Sliced) {
    const float spriteRatio = static_cast<float>(sprite_->Width()) / sprite_->Height();
    const float rectRatio = r.w / r.h;
    const Vec2 pivot = node->Pivot();
    // The sprite is wider than the rectangle, so the height shrinks and the pivot shares out the
    // spare space. A 200 x 100 sprite in a 100 x 100 rectangle gets h = 50; with pivot.y 0.5 it
    // spans 25 to 75 above the rectangle's bottom.
    if (spriteRatio > rectRatio) {
      const float h = r.w / spriteRatio;
      f.y0 += (r.h - h) * pivot.y;
      f.y1 = f.y0 + h;
    } else {
      const float w = r.h * spriteRatio;
      f.x0 += (r.w - w) * pivot.x;
      f.x1 = f.x0 + w;
    }
  }

  if (type_ == ImageType::Sliced && sprite_ && sprite_->Border().Any()) {
    const SpriteBorder b = sprite_->Border();
    const float sw = static_cast<float>(std::max(1, sprite_->Width()));
    const float sh = static_cast<float>(std::max(1, sprite_->Height()));
    const float unit = 1.f / sprite_->PixelsPerUnit();  // borders keep their on-screen size
    float l = b.left * unit, rr = b.right * unit, bo = b.bottom * unit, t = b.top * unit;
    const float w = f.x1 - f.x0, h = f.y1 - f.y0;
    // A rectangle smaller than its corners shrinks them evenly.
    if (l + rr > w && l + rr > 0) {
      const float k = w / (l + rr);
      l *= k;
      rr *= k;
    }
    if (bo + t > h && bo + t > 0) {
      const float k = h / (bo + t);
      bo *= k;
      t *= k;
    }
    const float xs[4] = {f.x0, f.x0 + l, f.x1 - rr, f.x1};
    const float ys[4] = {f.y0, f.y0 + bo, f.y1 - t, f.y1};
    const float us[4] = {0, b.left / sw, 1 - b.right / sw, 1};
    // Rows run from bottom to top in ys, so v falls from 1 to 0 alongside them. The uv cuts use
    // the unshrunk borders, so shrunken corners still show their whole artwork.
    const float vs4[4] = {1, 1 - b.bottom / sh, b.top / sh, 0};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter_) continue;
        // Skips patches without area, such as those of a zero border or a middle squeezed out
        // above.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        Quad(vs, is, {{xs[i], ys[j]}, c, {us[i], vs4[j]}}, {{xs[i + 1], ys[j]}, c, {us[i + 1], vs4[j]}},
             {{xs[i + 1], ys[j + 1]}, c, {us[i + 1], vs4[j + 1]}},
             {{xs[i], ys[j + 1]}, c, {us[i], vs4[j + 1]}});
      }
    return;
  }

  if (type_ != ImageType::Filled) {
    Quad(vs, is, f.At(f.x0, f.y0, c), f.At(f.x1, f.y0, c), f.At(f.x1, f.y1, c), f.At(f.x0, f.y1, c));
    return;
  }

  const float amount = fillAmount_;
  if (amount <= 0) return;
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      const float w = (f.x1 - f.x0) * amount;
      float a = f.x0, b = f.x0 + w;
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        a = f.x1 - w;
        b = f.x1;
      }
      Quad(vs, is, f.At(a, f.y0, c), f.At(b, f.y0, c), f.At(b, f.y1, c), f.At(a, f.y1, c));
      return;
    }
    case FillMethod::Vertical: {
      const float h = (f.y1 - f.y0) * amount;
      float a = f.y0, b = f.y0 + h;
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        a = f.y1 - h;
        b = f.y1;
      }
      Quad(vs, is, f.At(f.x0, a, c), f.At(f.x1, a, c), f.At(f.x1, b, c), f.At(f.x0, b, c));
      return;
    }
    case FillMethod::Radial360: {
      // A fan around the centre, swept in the unit square (so a quarter is a
      // quadrant whatever the rectangle's shape) and mapped onto the rectangle.
      static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
      const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
      // The offsets below are measured along the sweep, so they are positive in both directions
      // and dir is applied only when turning them back into angles.
      const float dir = fillClockwise_ ? -1.f : 1.f;  // y up: clockwise turns negative
      const float sweep = amount * 360.f;
      const float cx = (f.x0 + f.x1) * 0.5f, cy = (f.y0 + f.y1) * 0.5f;
      const float hx = (f.x1 - f.x0) * 0.5f, hy = (f.y1 - f.y0) * 0.5f;
      auto place = [&](Vec2 sq) { return f.At(cx + sq.x * hx, cy + sq.y * hy, c); };
      const int base = static_cast<int>(vs.size());
      vs.push_back(f.At(cx, cy, c));
      vs.push_back(place(SquareEdge(start)));
      // Corners passed by the sweep, in sweep order.
      float offsets[4];
      int n = 0;
      for (float corner : {45.f, 135.f, 225.f, 315.f}) {
        // With start 270 and dir -1, the corner at 225 has offset 45 and the one at 315 has offset
        // 315. An amount of 0.25 sweeps 90 degrees, so only the first is kept, and the fan covers
        // the bottom left quadrant with two triangles.
        const float off = Wrap360(dir * (corner - start));
        if (off > 0 && off < sweep) offsets[n++] = off;
      }
      // The corner list is not in sweep order: the same start and direction give 225, 135, 45,
      // 315. Unsorted, the fan would fold over itself.
      for (int i = 1; i < n; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && offsets[j - 1] > offsets[j]; --j) std::swap(offsets[j - 1], offsets[j]);
      for (int i = 0; i < n; ++i) vs.push_back(place(SquareEdge(start + dir * offsets[i])));
      // At a full amount this lands on the start point again and closes the fan.
      vs.push_back(place(SquareEdge(start + dir * sweep)));
      const int last = static_cast<int>(vs.size()) - 1;
      // Each triangle joins the centre with two neighbouring rim points, so the loop stops one
      // short of the last vertex.
      for (int i = base + 1; i < last; ++i) is.insert(is.end(), {base, i, i + 1});
      return;
    }
  }
}

void Image::Draw(DrawContext& ctx) {
  const Color c = DrawColor(ctx.alpha);
  if (c.a <= 0) return;
  const Texture* tex = nullptr;
  if (sprite_) {
    tex = sprite_->GetTexture(ctx.renderer);
    if (!tex) return;  // a picture that cannot load shows nothing
  }
  // Kept between calls, one pair per thread, to reuse their memory. BuildMesh appends, so both
  // must be cleared first.
  static thread_local std::vector<Vertex> vs;
  static thread_local std::vector<int> is;
  vs.clear();
  is.clear();
  BuildMesh(c, vs, is);
  if (is.empty()) return;
  for (auto& v : vs) v.position = ctx.world.Apply(v.position);
  ctx.renderer.DrawTriangles(tex, vs.data(), static_cast<int>(vs.size()), is.data(),
                             static_cast<int>(is.size()));
}

}  // namespace engine
