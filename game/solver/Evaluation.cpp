/*
 * Scores a table as a weighted sum: removed runs and deals made, then for each column its
 * face-down cards and how its neighbouring face-up cards fit together.
 */
#include "game/solver/Evaluation.h"

namespace quenby::solver {

std::int32_t Evaluate(const SearchState& s, int totalStock, const EvaluationWeights& w) {
  std::int32_t score = w.removedRun * s.removed;
  int dealt = (totalStock - s.stockLeft) / kColumns;
  score += w.stockDeal * dealt;
  for (int c = 0; c < kColumns; ++c) {
    int n = s.size[c];
    if (n == 0) {
      score += w.emptyColumn;
      continue;
    }
    const auto& col = s.cards[c];
    int down = s.down[c];
    score += w.faceDown * down;
    if (down == 0 && NumberOf(col[0]) == 13) score += w.kingAtBack;
    int blocks = 1;
    int links = 0;  // of the run of one suit that ends at card i - 1
    for (int i = down + 1; i < n; ++i) {
      Card above = col[i - 1], below = col[i];
      bool next = NumberOf(above) == NumberOf(below) + 1;
      if (next && SuitOf(above) == SuitOf(below)) {
        ++links;
        continue;
      }
      // A positive longRun favours one long run over several short ones: with suitLink 40 and
      // longRun 15, four links give 160 + 240 = 400, but two runs of two links only 280.
      score += w.suitLink * links + w.longRun * links * links;
      links = 0;
      score += next ? w.rankLink : w.brokenLink;
      ++blocks;
    }
    score += w.suitLink * links + w.longRun * links * links;
    if (down > 0) score += w.buriedBlock * blocks;
  }
  return score;
}

}  // namespace quenby::solver
