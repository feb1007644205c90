#pragma once
// The search's own compact table: fixed arrays, no allocation, a move is two
// bytes, and a hash that ignores the order of the columns once the stock is
// empty (then nothing tells the columns apart).
#include <array>
#include <cstdint>
#include <vector>

#include "game/solver/Position.h"

namespace quenby::solver {

// Packed move: from | to << 4 | count << 8; kDealMove deals the stock.
using PackedMove = std::uint16_t;
inline constexpr PackedMove kDealMove = 0xFFFF;
constexpr PackedMove PackMove(int from, int to, int count) {
  return static_cast<PackedMove>(from | (to << 4) | (count << 8));
}
constexpr int MoveFrom(PackedMove m) { return m & 15; }
constexpr int MoveTo(PackedMove m) { return (m >> 4) & 15; }
constexpr int MoveCount(PackedMove m) { return m >> 8; }

struct SearchState {
  static constexpr int kMaxColumn = kDeckCards;

  std::array<std::array<Card, kMaxColumn>, kColumns> cards;
  std::array<std::uint8_t, kColumns> size{};
  std::array<std::uint8_t, kColumns> down{};
  std::array<std::uint64_t, kColumns> columnHash{};
  std::uint8_t stockLeft = 0;  // cards still in the stock (the top is stock[stockLeft - 1])
  std::uint8_t removed = 0;

  // Columns and counts of a position; the stock cards themselves stay with the
  // position and are passed to Apply.
  void Load(const Position& p);
  bool IsCleared() const;
  // Length of the liftable run at the end of column c (0 for an empty column).
  int RunLength(int c) const;
  // Length of the face-up tail of column c in which every card is one lower
  // than the card above it, whatever its suit (0 for an empty column).
  int SequenceLength(int c) const;
  // Runs of one suit among the last k cards of column c.
  int BlocksAtEnd(int c, int k) const;
  int EmptyColumns() const;
  // Applies a legal move or deal (the caller generated it) including turning up
  // and removal of completed runs. `stock` is the position's stock, top last.
  void Apply(PackedMove m, const Card* stock);
  std::uint64_t Hash() const;

 private:
  void AfterChange(int c);
  void RehashColumn(int c);
  void RemoveRunAtEnd(int c);
};

// Every legal move and, when allowed, the stock deal, appended to `out`.
void GenerateMoves(const SearchState& s, DealRule rule, std::vector<PackedMove>& out);

// Sequence moves: the last cards of a column that descend by one but change
// suit, carried onto a card one higher than their first (or into an empty
// column) through the empty columns, one run at a time. As a packed move they
// look like a move with a count longer than the liftable run; Apply plays them
// in one go and ExpandSequenceMove gives the single-run moves they stand for.
// With e empty columns to spare, 2^e runs can be carried.
void GenerateSequenceMoves(const SearchState& s, std::vector<PackedMove>& out);
inline bool IsSequenceMove(const SearchState& s, PackedMove m) {
  return m != kDealMove && MoveCount(m) > s.RunLength(MoveFrom(m));
}
// Appends the legal single-run moves that carry out m from s (m itself when it
// is one already).
void ExpandSequenceMove(const SearchState& s, PackedMove m, std::vector<PackedMove>& out);

// What a move does to the table, as far as the pruned search cares.
enum class MoveWorth {
  kUseful,   // turns a card up, empties a column, lifts a run off a card it does not follow,
             // or rests the run on a card of its suit where it did not before
  kLateral,  // only swaps which equal card the run rests on (useful only if something follows)
  kUseless,  // breaks a run of one suit, or fills an empty column for no gain
};
MoveWorth ClassifyMove(const SearchState& s, PackedMove m);

}  // namespace quenby::solver
