#include "game/solver/Solver.h"

#include <algorithm>
#include <chrono>

#include "game/solver/ClosedSet.h"
#include "game/solver/Evaluation.h"
#include "game/solver/SearchState.h"

namespace quenby::solver {
namespace {

struct Node {
  std::uint32_t parent;
  PackedMove move;
};

constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

// Open list entry: score in the high half, node index in the low half, so the
// heap pops the best score and, among equals, the newest node (depth first).
std::uint64_t OpenKey(std::int32_t score, std::uint32_t node) {
  auto biased = static_cast<std::uint32_t>(static_cast<std::int64_t>(score) + 0x80000000ll);
  return (static_cast<std::uint64_t>(biased) << 32) | node;
}

SolutionStep ToStep(PackedMove m) {
  SolutionStep s;
  if (m == kDealMove) {
    s.kind = SolutionStep::Kind::kDeal;
  } else {
    s.from = MoveFrom(m);
    s.to = MoveTo(m);
    s.count = MoveCount(m);
  }
  return s;
}

class Search {
 public:
  Search(const Position& start, DealRule rule, const SolverLimits& limits)
      : start_(start), rule_(rule), limits_(limits), begin_(std::chrono::steady_clock::now()) {
    root_.Load(start_);
    weights_ = limits_.weights;
    // Reserved once so the tables never hold an old and a new copy at a time;
    // pages are only touched as the search fills them.
    auto reserve = static_cast<std::size_t>(std::min<std::uint64_t>(limits_.maxNodes, limits_.maxBytes / 32));
    nodes_.reserve(reserve);
    open_.reserve(reserve);
  }

  // The pruned pass first (only moves that do something, lateral moves only
  // with a follow-up); when it runs dry without a win, the full pass over every
  // legal move decides, which is what makes "unwinnable" a proof.
  SolveOutcome Run() {
    SolveOutcome out;
    if (root_.IsCleared()) {
      out.result = SolveResult::kWinnable;
      return Finish(out);
    }
    // Short pruned passes with a growing node cap, each but the first with its
    // own random bias on the evaluation: a search that committed early to a
    // poor line gets a fresh start instead of exhausting everything below it.
    // Four suits size their passes by the sequence 1 1 2 1 1 2 4 1 1 2 ...
    // times a unit instead: short lucky passes keep coming between the long
    // ones, whatever the deal needs.
    ChooseRestartSettings();
    std::vector<std::uint64_t> caps(styles_.size(), firstPassNodes_);
    for (int attempt = 0; firstPassNodes_ > 0; ++attempt) {
      std::size_t k = static_cast<std::size_t>(attempt) % styles_.size();
      weights_ = limits_.weights;
      weights_.stockDeal += styles_[k].stockDealShift;
      weights_.longRun += styles_[k].longRun;
      weights_.emptyColumn += styles_[k].emptyColumn;
      noise_ = styles_[k].noise;
      noiseSeed_ = static_cast<std::size_t>(attempt) < styles_.size()
                       ? 0
                       : Mix64(0x5EED0000ull + static_cast<std::uint64_t>(attempt));
      passCap_ = restartUnit_ > 0 ? restartUnit_ * RestartLength(attempt / styles_.size() + 1) : caps[k];
      PassEnd end = Pass(true, out);
      // A pass that filled the memory keeps its size from now on.
      if (memoryFull_) caps[k] = std::max<std::uint64_t>(firstPassNodes_, nodes_.size());
      bool grow = !memoryFull_;
      Reset();
      if (end == PassEnd::kStop) return Finish(out);
      if (end == PassEnd::kExhausted) break;
      if (grow) caps[k] += caps[k] / 2;
    }
    weights_ = limits_.weights;
    noiseSeed_ = 0;
    passCap_ = ~std::uint64_t{0};
    if (Pass(false, out) == PassEnd::kStop) return Finish(out);
    out.result = SolveResult::kUnwinnable;
    return Finish(out);
  }

 private:
  // The i-th term (from 1) of 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8 ...: the
  // restart lengths that are never far from the best fixed length.
  static std::uint64_t RestartLength(std::uint64_t i) {
    int k = 1;
    while (((std::uint64_t{1} << k) - 1) < i) ++k;
    while (i != (std::uint64_t{1} << k) - 1) {
      i -= (std::uint64_t{1} << (k - 1)) - 1;
      k = 1;
      while (((std::uint64_t{1} << k) - 1) < i) ++k;
    }
    return std::uint64_t{1} << (k - 1);
  }

  void Reset() {
    peakBytes_ = std::max(peakBytes_, Bytes());
    totalNodes_ += nodes_.size();
    nodes_.clear();
    open_.clear();  // keeps the reservation
    closed_ = ClosedSet();
    capped_ = false;
    memoryFull_ = false;
  }

  enum class PassEnd { kStop, kExhausted, kCapped };

  // How one kind of pass leans: a shift of the value of a stock deal (lower
  // values explore each stage longer before dealing) and the random bias on
  // the evaluation of its restarts.
  struct Style {
    int stockDealShift;
    int noise;
    int longRun;      // added to the weight of long runs of one suit
    int emptyColumn;  // added to the value of an empty column
  };

  // One suit leaves many lines of equal value, so its passes are short and
  // strongly varied; two suits are told apart better by the evaluation, so
  // their passes are longer and less varied (measured on seeds 1-300). Four
  // suits take turns between styles that deal later and later; they value
  // empty columns and long runs of one suit higher, vary their restarts
  // strongly and size them by RestartLength: deals that one style misses
  // another finds quickly (measured on seeds 1-500, where this took the deals
  // left unknown within 20 s from 15 to 1). Only they use sequence moves: with
  // fewer suits these rarely help and cost about a fifth of the time.
  void ChooseRestartSettings() {
    bool suits[4] = {};
    for (const auto& col : start_.columns) {
      for (Card c : col) suits[SuitOf(c)] = true;
    }
    for (Card c : start_.stock) suits[SuitOf(c)] = true;
    int count = suits[0] + suits[1] + suits[2] + suits[3];
    std::uint64_t pass = count <= 1 ? 300 : count == 2 ? 2'000 : 5'000;
    firstPassNodes_ = limits_.firstPassNodes >= 0 ? static_cast<std::uint64_t>(limits_.firstPassNodes) : pass;
    if (count <= 1) {
      styles_ = {{0, 6'000, 0, 0}};
    } else if (count == 2) {
      styles_ = {{0, 600, 0, 0}};
    } else {
      styles_ = {{0, 1'000, 15, 250}, {-250, 1'000, 15, 250}, {-450, 1'000, 15, 250}};
      restartUnit_ = 4 * firstPassNodes_;
      sequenceMoves_ = true;
    }
    if (limits_.noise >= 0) {
      for (auto& style : styles_) style.noise = limits_.noise;
    }
  }

  static std::uint64_t Mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }

  std::int32_t Priority(const SearchState& s) const {
    std::int32_t score = Evaluate(s, TotalStock(), weights_);
    if (noiseSeed_ != 0 && noise_ > 0) {
      score += static_cast<std::int32_t>(Mix64(s.Hash() ^ noiseSeed_) % static_cast<std::uint64_t>(noise_));
    }
    return score;
  }

  // kStop when the search is over (a win or a budget hit), kExhausted when the
  // positions of this pass ran out, kCapped when the pass reached its own cap.
  PassEnd Pass(bool pruned, SolveOutcome& out) {
    nodes_.push_back({kNoParent, 0});
    closed_.Insert(root_.Hash());
    open_.push_back(OpenKey(Priority(root_), 0));
    std::vector<PackedMove> moves, follow;
    SearchState current, middle;
    for (auto& slot : cache_) slot.node = kNoParent;
    while (!open_.empty()) {
      std::pop_heap(open_.begin(), open_.end());
      auto node = static_cast<std::uint32_t>(open_.back() & 0xFFFFFFFFu);
      open_.pop_back();
      Rebuild(node, current);
      ++out.expanded;
      if ((out.expanded & 1023) == 0 && OverBudget(out)) return PassEnd::kStop;
      moves.clear();
      GenerateMoves(current, rule_, moves);
      if (pruned && sequenceMoves_) GenerateSequenceMoves(current, moves);
      for (PackedMove m : moves) {
        MoveWorth worth = pruned ? ClassifyMove(current, m) : MoveWorth::kUseful;
        if (worth == MoveWorth::kUseless) continue;
        if (worth == MoveWorth::kUseful) {
          if (Offer(current, node, m, out)) return End();
          continue;
        }
        // A lateral move counts only together with a useful move that uses the
        // card it uncovered.
        middle = current;
        middle.Apply(m, stock());
        follow.clear();
        GenerateMoves(middle, rule_, follow);
        if (sequenceMoves_) GenerateSequenceMoves(middle, follow);
        std::uint32_t middleNode = kNoParent;
        for (PackedMove f : follow) {
          if (f == kDealMove || (MoveFrom(f) != MoveFrom(m) && MoveTo(f) != MoveFrom(m))) continue;
          if (ClassifyMove(middle, f) != MoveWorth::kUseful) continue;
          if (middleNode == kNoParent) {
            nodes_.push_back({node, m});
            middleNode = static_cast<std::uint32_t>(nodes_.size() - 1);
          }
          if (Offer(middle, middleNode, f, out)) return End();
        }
      }
      CacheSlot& slot = cache_[node % kCacheSlots];
      slot.node = node;
      slot.state = current;
    }
    return PassEnd::kExhausted;
  }

  PassEnd End() const { return capped_ ? PassEnd::kCapped : PassEnd::kStop; }

  // Adds the child of `parent` by move m; true when it wins or a budget is hit.
  bool Offer(const SearchState& parentState, std::uint32_t parent, PackedMove m, SolveOutcome& out) {
    child_ = parentState;
    child_.Apply(m, stock());
    if (child_.IsCleared()) {
      nodes_.push_back({parent, m});
      out.result = SolveResult::kWinnable;
      out.steps = Path(static_cast<std::uint32_t>(nodes_.size() - 1));
      return true;
    }
    // The memory is checked before the insert, which may double the closed
    // set (the old and the new table live side by side while it does).
    const std::size_t needed = BytesWithGrowth() + sizeof(Node) + sizeof(std::uint64_t);
    const bool restartable = passCap_ != ~std::uint64_t{0};
    if (needed > limits_.maxBytes) {
      if (restartable) {
        memoryFull_ = capped_ = true;
      } else {
        out.limitHit = "memory";
      }
      return true;
    }
    peakBytes_ = std::max(peakBytes_, needed);
    if (!closed_.Insert(child_.Hash())) return false;
    if (nodes_.size() >= passCap_) {
      capped_ = true;
      return true;
    }
    if (totalNodes_ + nodes_.size() >= limits_.maxNodes) {
      out.limitHit = "nodes";
      return true;
    }
    nodes_.push_back({parent, m});
    open_.push_back(OpenKey(Priority(child_), static_cast<std::uint32_t>(nodes_.size() - 1)));
    std::push_heap(open_.begin(), open_.end());
    return false;
  }

  const Card* stock() const { return start_.stock.data(); }
  int TotalStock() const { return static_cast<int>(start_.stock.size()); }

  // Memory in use: the closed set and the filled part of the node and open
  // tables.
  std::size_t Bytes() const {
    return closed_.Bytes() + nodes_.size() * sizeof(Node) + open_.size() * sizeof(std::uint64_t) +
           cache_.size() * sizeof(CacheSlot);
  }
  // ... while the closed set grows, when its next insert makes it grow.
  std::size_t BytesWithGrowth() const {
    return Bytes() + (closed_.WouldGrow() ? closed_.BytesAfterGrowth() - closed_.Bytes() : 0);
  }

  bool OverBudget(SolveOutcome& out) {
    if (limits_.cancel != nullptr && limits_.cancel->load(std::memory_order_relaxed)) {
      out.limitHit = "cancelled";
      return true;
    }
    if (limits_.maxSeconds > 0 && Elapsed() > limits_.maxSeconds) {
      out.limitHit = "time";
      return true;
    }
    return false;
  }

  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
  }

  std::vector<PackedMove> Chain(std::uint32_t node) const {
    std::vector<PackedMove> chain;
    while (nodes_[node].parent != kNoParent) {
      chain.push_back(nodes_[node].move);
      node = nodes_[node].parent;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  // The position of a node: from the nearest ancestor whose position is still
  // in the cache of recently expanded positions (in a best-first dive usually
  // the parent), else from the root.
  void Rebuild(std::uint32_t node, SearchState& s) {
    path_.clear();
    const SearchState* base = &root_;
    while (nodes_[node].parent != kNoParent) {
      const CacheSlot& slot = cache_[node % kCacheSlots];
      if (slot.node == node) {
        base = &slot.state;
        break;
      }
      path_.push_back(nodes_[node].move);
      node = nodes_[node].parent;
    }
    s = *base;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) s.Apply(*it, stock());
  }

  // The winning steps, with every sequence move spelled out as the single-run
  // moves that carry it.
  std::vector<SolutionStep> Path(std::uint32_t node) const {
    std::vector<SolutionStep> steps;
    std::vector<PackedMove> single;
    SearchState s = root_;
    for (PackedMove m : Chain(node)) {
      single.clear();
      ExpandSequenceMove(s, m, single);
      for (PackedMove b : single) steps.push_back(ToStep(b));
      s.Apply(m, stock());
    }
    return steps;
  }

  SolveOutcome& Finish(SolveOutcome& out) {
    out.nodes = totalNodes_ + nodes_.size();
    out.seconds = Elapsed();
    out.peakBytes = std::max(peakBytes_, Bytes());
    return out;
  }

  const Position& start_;
  DealRule rule_;
  SolverLimits limits_;
  std::chrono::steady_clock::time_point begin_;
  SearchState root_;
  std::vector<Node> nodes_;
  std::vector<std::uint64_t> open_;
  ClosedSet closed_;
  std::uint64_t totalNodes_ = 0;  // nodes of finished passes
  struct CacheSlot {
    std::uint32_t node = kNoParent;
    SearchState state;
  };
  static constexpr std::size_t kCacheSlots = 512;
  std::vector<CacheSlot> cache_ = std::vector<CacheSlot>(kCacheSlots);
  SearchState child_;
  std::vector<PackedMove> path_;
  std::size_t peakBytes_ = 0;
  std::uint64_t noiseSeed_ = 0;
  std::uint64_t firstPassNodes_ = 0;
  std::uint64_t restartUnit_ = 0;  // 0: each style's cap grows by half per pass
  std::vector<Style> styles_;
  EvaluationWeights weights_;
  int noise_ = 0;
  std::uint64_t passCap_ = ~std::uint64_t{0};
  bool capped_ = false;
  bool memoryFull_ = false;  // the pass was capped by the memory budget
  bool sequenceMoves_ = false;
};

}  // namespace

const char* SolveResultName(SolveResult r) {
  switch (r) {
    case SolveResult::kWinnable: return "winnable";
    case SolveResult::kUnwinnable: return "unwinnable";
    case SolveResult::kUnknown: return "unknown";
  }
  return "unknown";
}

SolveOutcome Solve(const Position& start, DealRule rule, const SolverLimits& limits) {
  Search search(start, rule, limits);
  return search.Run();
}

}  // namespace quenby::solver
