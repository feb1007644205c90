/*
 * Stores hashes by linear probing in one flat table, growing it before the probe so that the
 * search can end at an empty slot.
 */
#include "game/solver/ClosedSet.h"

namespace quenby::solver {

ClosedSet::ClosedSet(std::size_t initialSlots) : slots_(initialSlots, 0) {}

bool ClosedSet::Insert(std::uint64_t hash) {
  if (hash == 0) hash = 1;
  if (WouldGrow()) Grow();
  // Masking replaces a modulo only for power-of-two sizes; doubling keeps that, so initialSlots
  // must be one.
  std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (slots_[i] != 0) {
    if (slots_[i] == hash) return false;
    i = (i + 1) & mask;
  }
  slots_[i] = hash;
  ++count_;
  return true;
}

void ClosedSet::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.size() * 2, 0);
  std::size_t mask = slots_.size() - 1;
  for (std::uint64_t h : old) {
    if (h == 0) continue;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = h;
  }
}

}  // namespace quenby::solver
