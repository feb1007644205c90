/*
 * Generates, weighs, plays and hashes moves on the compact table. After Load, GenerateMoves and
 * GenerateSequenceMoves list the moves, ClassifyMove judges them and Apply plays them without
 * checking that they are legal. Hash reads the stored columnHash values, so a change to a column
 * has to end in RehashColumn, which Apply reaches through AfterChange. ExpandSequenceMove breaks a
 * sequence move into single-run moves by playing them on a copy.
 */
#include "game/solver/SearchState.h"

#include <algorithm>
#include <bit>

namespace quenby::solver {
namespace {

// Each step can be undone (the multipliers are odd), so different inputs keep different outputs.
constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

}  // namespace

void SearchState::Load(const Position& p) {
  for (int c = 0; c < kColumns; ++c) {
    size[c] = static_cast<std::uint8_t>(p.columns[c].size());
    down[c] = static_cast<std::uint8_t>(p.faceDown[c]);
    for (int i = 0; i < size[c]; ++i) cards[c][i] = p.columns[c][i];
    RehashColumn(c);
  }
  stockLeft = static_cast<std::uint8_t>(p.stock.size());
  removed = static_cast<std::uint8_t>(p.removedRuns);
}

bool SearchState::IsCleared() const {
  if (stockLeft) return false;
  for (int c = 0; c < kColumns; ++c) {
    if (size[c]) return false;
  }
  return true;
}

// The walk up the column stops at index down[c], so a face-down card does not count even if it
// would continue the run.
int SearchState::RunLength(int c) const {
  int n = size[c];
  if (n == 0) return 0;
  int i = n - 1;
  const auto& col = cards[c];
  while (i > down[c] && SuitOf(col[i - 1]) == SuitOf(col[i]) && NumberOf(col[i - 1]) == NumberOf(col[i]) + 1) --i;
  return n - i;
}

int SearchState::SequenceLength(int c) const {
  int n = size[c];
  if (n == 0) return 0;
  int i = n - 1;
  const auto& col = cards[c];
  while (i > down[c] && NumberOf(col[i - 1]) == NumberOf(col[i]) + 1) --i;
  return n - i;
}

// Each change of suit starts a block: 9 and 8 of one suit followed by a 7 of another give 2 for k
// = 3. k must not exceed the column size.
int SearchState::BlocksAtEnd(int c, int k) const {
  int n = size[c];
  int blocks = k > 0 ? 1 : 0;
  for (int i = n - k + 1; i < n; ++i) blocks += SuitOf(cards[c][i]) != SuitOf(cards[c][i - 1]);
  return blocks;
}

int SearchState::EmptyColumns() const {
  int e = 0;
  for (int c = 0; c < kColumns; ++c) e += size[c] == 0;
  return e;
}

void SearchState::RehashColumn(int c) {
  // The face-down count goes into the starting value, so columns with the same cards but a
  // different number face down get different hashes.
  std::uint64_t h = 0x243F6A8885A308D3ull ^ (static_cast<std::uint64_t>(down[c]) << 56) ^ size[c];
  for (int i = 0; i < size[c]; ++i) h = (h ^ cards[c][i]) * 0x100000001B3ull;
  columnHash[c] = Mix(h);
}

// Tests for an Ace at the end and enough face-up cards before walking the run. It leaves `down`
// and columnHash stale, so AfterChange must follow.
void SearchState::RemoveRunAtEnd(int c) {
  int n = size[c];
  if (n < kRunLength || NumberOf(cards[c][n - 1]) != 1 || n - down[c] < kRunLength) return;
  if (RunLength(c) < kRunLength) return;
  size[c] = static_cast<std::uint8_t>(n - kRunLength);
  ++removed;
}

void SearchState::AfterChange(int c) {
  if (size[c] > 0 && down[c] >= size[c]) down[c] = static_cast<std::uint8_t>(size[c] - 1);
  RehashColumn(c);
}

void SearchState::Apply(PackedMove m, const Card* stock) {
  if (m == kDealMove) {
    // Column 0 takes the top card, the same order as StepDeal in the replayer.
    for (int c = 0; c < kColumns; ++c) cards[c][size[c]++] = stock[--stockLeft];
    for (int c = 0; c < kColumns; ++c) {
      RemoveRunAtEnd(c);
      AfterChange(c);
    }
    return;
  }
  int from = MoveFrom(m), to = MoveTo(m), count = MoveCount(m);
  int first = size[from] - count;
  for (int k = 0; k < count; ++k) cards[to][size[to] + k] = cards[from][first + k];
  size[to] = static_cast<std::uint8_t>(size[to] + count);
  size[from] = static_cast<std::uint8_t>(first);
  AfterChange(from);
  RemoveRunAtEnd(to);
  AfterChange(to);
}

std::uint64_t SearchState::Hash() const {
  std::uint64_t h = Mix(stockLeft + 0x51ull);
  // A sum ignores the order of its terms, so tables with the same columns in another order hash
  // alike. While stock remains, the next deal gives each column its own card, so the column number
  // is mixed in. `removed` is left out because it follows from the cards left within one search.
  if (stockLeft == 0) {
    for (int c = 0; c < kColumns; ++c) h += columnHash[c];
  } else {
    for (int c = 0; c < kColumns; ++c) h += Mix(columnHash[c] + 0x9E3779B97F4A7C15ull * (c + 1));
  }
  return h;
}

MoveWorth ClassifyMove(const SearchState& s, PackedMove m) {
  if (m == kDealMove) return MoveWorth::kUseful;
  int from = MoveFrom(m), to = MoveTo(m), k = MoveCount(m);
  int n = s.size[from];
  int rest = n - k;
  // Moving a whole column into an empty one only swaps the two.
  if (rest == 0) return s.size[to] == 0 ? MoveWorth::kUseless : MoveWorth::kUseful;
  if (rest == s.down[from]) return MoveWorth::kUseful;
  Card first = s.cards[from][rest];
  Card above = s.cards[from][rest - 1];
  int linkOld = 0;
  if (NumberOf(above) == NumberOf(first) + 1) linkOld = SuitOf(above) == SuitOf(first) ? 2 : 1;
  if (s.size[to] == 0) {
    // Into an empty column only a whole liftable run or sequence that does
    // not follow its card.
    return linkOld < 2 && (k == s.RunLength(from) || k == s.SequenceLength(from)) ? MoveWorth::kUseful
                                                                                   : MoveWorth::kUseless;
  }
  // The target's last card is one higher in a legal move, so linkNew is at least 1. A 7 going from
  // an 8 of another suit to an 8 of its own rises from 1 to 2 and is useful; to another 8 of a
  // foreign suit it stays at 1 and is lateral.
  int linkNew = SuitOf(s.cards[to][s.size[to] - 1]) == SuitOf(first) ? 2 : 1;
  if (linkNew > linkOld) return MoveWorth::kUseful;
  if (linkNew == linkOld && linkOld == 1) return MoveWorth::kLateral;
  return MoveWorth::kUseless;
}

void GenerateMoves(const SearchState& s, DealRule rule, std::vector<PackedMove>& out) {
  // Columns by the number of their last card, and the empty ones.
  std::uint16_t topOf[15] = {};
  std::uint16_t empty = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (s.size[c] == 0) {
      empty = static_cast<std::uint16_t>(empty | (1u << c));
    } else {
      topOf[NumberOf(s.cards[c][s.size[c] - 1])] |= static_cast<std::uint16_t>(1u << c);
    }
  }
  // With the stock empty all empty columns are alike (only the first is
  // tried), and moving a whole column into one changes nothing.
  const std::uint16_t firstEmpty = static_cast<std::uint16_t>(empty & (~empty + 1u));
  for (int from = 0; from < kColumns; ++from) {
    int n = s.size[from];
    if (n == 0) continue;
    int run = s.RunLength(from);
    for (int k = 1; k <= run; ++k) {
      int need = NumberOf(s.cards[from][n - k]) + 1;
      std::uint16_t targets = need <= 13 ? topOf[need] : 0;
      if (s.stockLeft != 0) {
        targets = static_cast<std::uint16_t>(targets | empty);
      } else if (k != n) {
        targets = static_cast<std::uint16_t>(targets | firstEmpty);
      }
      targets = static_cast<std::uint16_t>(targets & ~(1u << from));
      while (targets) {
        int to = std::countr_zero(targets);
        // Clears the lowest set bit, so targets come in rising column order: 0b0110 gives columns
        // 1 and 2.
        targets = static_cast<std::uint16_t>(targets & (targets - 1));
        out.push_back(PackMove(from, to, k));
      }
    }
  }
  if (s.stockLeft >= kColumns && (rule == DealRule::kAllowEmpty || empty == 0)) out.push_back(kDealMove);
}

namespace {

// Runs of one suit that `spare` empty columns can carry: the lower half goes
// into one of them (carried with the rest), the upper half to the target, then
// the lower half follows.
int Capacity(int spare) { return spare >= 4 ? 16 : 1 << spare; }

}  // namespace

void GenerateSequenceMoves(const SearchState& s, std::vector<PackedMove>& out) {
  std::uint16_t topOf[15] = {};
  std::uint16_t empty = 0;
  int empties = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (s.size[c] == 0) {
      empty = static_cast<std::uint16_t>(empty | (1u << c));
      ++empties;
    } else {
      topOf[NumberOf(s.cards[c][s.size[c] - 1])] |= static_cast<std::uint16_t>(1u << c);
    }
  }
  if (empties == 0) return;
  // Keeps only the lowest set bit: empty columns 1 and 3 give 0b1010, and firstEmpty is 0b0010.
  const std::uint16_t firstEmpty = static_cast<std::uint16_t>(empty & (~empty + 1u));
  for (int from = 0; from < kColumns; ++from) {
    int n = s.size[from];
    if (n == 0) continue;
    int run = s.RunLength(from);
    int seq = s.SequenceLength(from);
    int blocks = 1;
    // Counts up to `run` belong to GenerateMoves. The first card past the run differs in suit, so
    // `blocks` becomes 2 at once.
    for (int k = run + 1; k <= seq; ++k) {
      const Card first = s.cards[from][n - k];
      // Only whole runs: k starts a run when the card above it breaks the suit.
      if (SuitOf(first) != SuitOf(s.cards[from][n - k + 1])) ++blocks;
      if (k < seq && SuitOf(s.cards[from][n - k - 1]) == SuitOf(first)) continue;
      int need = NumberOf(first) + 1;
      std::uint16_t onto = need <= 13 && blocks <= Capacity(empties) ? topOf[need] : 0;
      std::uint16_t into = 0;
      // An empty target cannot also serve for parking, so one column fewer counts: with two empty
      // columns, four runs can go onto a card but only two into an empty column.
      if (blocks <= Capacity(empties - 1)) {
        if (s.stockLeft != 0) {
          into = empty;
        } else if (k != n) {
          into = firstEmpty;
        }
      }
      std::uint16_t targets = static_cast<std::uint16_t>((onto | into) & ~(1u << from));
      while (targets) {
        int to = std::countr_zero(targets);
        targets = static_cast<std::uint16_t>(targets & (targets - 1));
        out.push_back(PackMove(from, to, k));
      }
    }
  }
}

namespace {

// Carries the last `blocks` runs of column `from` onto `to` using the empty
// columns in `spare` (a bit set), appending single-run moves and playing them
// on s.
void CarryRuns(SearchState& s, int from, int to, int blocks, std::uint16_t spare, std::vector<PackedMove>& out) {
  if (blocks <= 1) {
    // The length is read from the table as it now stands, so each move must be played before the
    // next is built.
    PackedMove m = PackMove(from, to, s.RunLength(from));
    out.push_back(m);
    s.Apply(m, nullptr);
    return;
  }
  if (spare == 0) return;  // more runs than the empty columns carry: not a generated move
  int park = std::countr_zero(spare);
  std::uint16_t rest = static_cast<std::uint16_t>(spare & ~(1u << park));
  // With four runs and two spare columns, lower is min(3, 2) = 2: two runs are parked with the
  // help of the other column, the upper two go to the target, then the parked two follow. Each
  // call leaves the columns in `rest` empty again for the next.
  int lower = std::min(blocks - 1, Capacity(std::popcount(rest)));
  CarryRuns(s, from, park, lower, rest, out);
  CarryRuns(s, from, to, blocks - lower, rest, out);
  CarryRuns(s, park, to, lower, rest, out);
}

}  // namespace

void ExpandSequenceMove(const SearchState& s, PackedMove m, std::vector<PackedMove>& out) {
  if (!IsSequenceMove(s, m)) {
    out.push_back(m);
    return;
  }
  int from = MoveFrom(m), to = MoveTo(m), k = MoveCount(m);
  std::uint16_t spare = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (s.size[c] == 0 && c != to) spare = static_cast<std::uint16_t>(spare | (1u << c));
  }
  SearchState work = s;
  CarryRuns(work, from, to, s.BlocksAtEnd(from, k), spare, out);
}

}  // namespace quenby::solver
