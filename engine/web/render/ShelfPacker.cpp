#include "engine/web/render/ShelfPacker.h"

#include <algorithm>

namespace engine::web {

bool ShelfPacker::Allocate(int w, int h, Cell& out) {
  if (w <= 0 || h <= 0) return false;
  const int cw = Round(w), ch = Round(h);
  if (cw > size_ || ch > size_) return false;
  if (auto it = free_.find({cw, ch}); it != free_.end() && !it->second.empty()) {
    out = it->second.back();
    it->second.pop_back();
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
    free_[{cell.w, cell.h}].push_back(cell);
    return;
  }
  // The shelf is empty: its free cells go and it starts over.
  for (auto& [size, cells] : free_)
    cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.shelf == cell.shelf; }),
                cells.end());
  s.x = 0;
}

}  // namespace engine::web
