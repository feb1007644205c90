#pragma once
// Places rectangles in a square page (the web renderer's texture atlas) by
// shelves: rows of one height, filled left to right. Sizes are rounded up to
// the alignment, a freed cell is reused by the next one that fits it well, and a
// shelf whose cells are all free starts over for any height that fits in it.
#include <vector>

namespace engine {

class ShelfPacker {
 public:
  struct Cell {
    int x = 0, y = 0, w = 0, h = 0;  // w, h: rounded sizes
    int shelf = -1;
  };

  ShelfPacker(int size, int align) : size_(size), align_(align) {}
  int Size() const { return size_; }
  // A cell of at least w x h; false when the page has no room for it.
  bool Allocate(int w, int h, Cell& out);
  void Free(const Cell& cell);
  bool Empty() const { return live_ == 0; }
  int Live() const { return live_; }

 private:
  struct Shelf {
    int y, h;
    int x = 0;     // first free column
    int live = 0;  // cells in use
  };
  int Round(int v) const { return (v + align_ - 1) / align_ * align_; }

  int size_, align_;
  std::vector<Shelf> shelves_;
  int nextY_ = 0;
  std::vector<Cell> free_;  // freed cells of shelves still in use
  int live_ = 0;
};

}  // namespace engine
