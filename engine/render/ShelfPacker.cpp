#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine {

bool ShelfPacker::Allocate(int w, int h, Cell& out) {
  if (w <= 0 || h <= 0) return false;
  const int cw = Round(w), ch = Round(h);
  if (cw > size_ || ch > size_) return false;
  // The smallest freed cell it fits in without wasting more than a quarter.
  int pick = -1;
  for (int i = 0; i < static_cast<int>(free_.size()); ++i) {
    const Cell& f = free_[i];
    if (f.w < cw || f.h < ch || f.w > cw + cw / 4 + align_ || f.h > ch + ch / 4 + align_) continue;
    if (pick < 0 || f.w * f.h < free_[pick].w * free_[pick].h) pick = i;
  }
  if (pick >= 0) {
    out = free_[pick];
    free_.erase(free_.begin() + pick);
    ++shelves_[out.shelf].live;
    ++live_;
    return true;
  }
  // The lowest shelf of this height with room; else an empty shelf of a
  // little more (up to a quarter) height; else a new shelf.
  int best = -1;
  for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
    const Shelf& s = shelves_[i];
    if (s.x + cw > size_ || s.h < ch || s.h > ch + ch / 4 + align_) continue;
    if (best < 0 || s.h < shelves_[best].h) best = i;
  }
  if (best < 0) {
    if (nextY_ + ch > size_) return false;
    shelves_.push_back({nextY_, ch});
    nextY_ += ch;
    best = static_cast<int>(shelves_.size()) - 1;
  }
  Shelf& s = shelves_[best];
  out = {s.x, s.y, cw, ch, best};
  s.x += cw;
  ++s.live;
  ++live_;
  return true;
}

void ShelfPacker::Free(const Cell& cell) {
  if (cell.shelf < 0 || cell.shelf >= static_cast<int>(shelves_.size())) return;
  Shelf& s = shelves_[cell.shelf];
  --s.live;
  --live_;
  if (s.live > 0) {
    free_.push_back(cell);
    return;
  }
  // The shelf is empty: its free cells go and it starts over.
  free_.erase(std::remove_if(free_.begin(), free_.end(), [&](const Cell& c) { return c.shelf == cell.shelf; }),
              free_.end());
  s.x = 0;
}

}  // namespace engine
