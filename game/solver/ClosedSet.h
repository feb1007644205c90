#pragma once
// Open-addressing set of 64-bit position hashes (0 is mapped to 1, so empty
// slots need no flag). Grows by doubling at 70 % load, which keeps linear
// probing short and the table at most 16 bytes per entry before a growth.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenby::solver {

class ClosedSet {
 public:
  explicit ClosedSet(std::size_t initialSlots = 1u << 16);
  // True when the hash was not there before.
  bool Insert(std::uint64_t hash);
  std::size_t Size() const { return count_; }
  std::size_t Bytes() const { return slots_.capacity() * sizeof(std::uint64_t); }
  // Bytes held while the table grows: the old table beside the doubled one.
  std::size_t BytesAfterGrowth() const { return Bytes() * 3; }
  bool WouldGrow() const { return (count_ + 1) * 10 > slots_.size() * 7; }

 private:
  void Grow();
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

}  // namespace quenby::solver
