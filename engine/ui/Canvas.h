#pragma once
// Marks an interface root with a sorting order: roots are drawn (and hit by
// pointers) by ascending order, roots without a canvas at order 0, equal
// orders in the world's root order.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Clonable<Canvas> {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
