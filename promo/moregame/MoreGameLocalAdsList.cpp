/*
 * Builds the built-in entries from one fixed table and finds their English texts in the same
 * table. MoreGameAds lets build settings replace the store identifiers, while the two fallback
 * lookups go by the name field alone.
 */
#include "promo/moregame/MoreGameLocalAdsList.h"

#include "engine/platform/BuildSettings.h"

namespace promo {

namespace {

struct LocalGame {
  int id;
  const char* name;
  const char* icon;
  const char* descIcon;
  const char* package;
  const char* title;
  const char* desc;
};

// An id below MoreGameItem::kBuiltInIdBase (20000) would make IsBuiltIn take the entry for a
// catalogue one. Names must be unique, since both lookups stop at the first match.
const LocalGame kGames[] = {
    {20002, "Tarnwell", "moregame_tarnwell", "recommend_tarnwell", "com.brevane.tarnwell", "Tarnwell Cells",
     "Four free cells, eight columns and one clear head: our calm open-deal patience."},
    {20003, "Brackenfold", "moregame_brackenfold", "recommend_brackenfold", "com.brevane.brackenfold",
     "Brackenfold Pyramid", "Pair cards to thirteen and bring the pyramid down before the stock runs out."},
};

std::string Setting(const engine::BuildSettings* s, int id, const char* what, const std::string& fallback) {
  if (!s) return fallback;
  const std::string key = "MoreGame" + std::to_string(id) + what;
  return s->Has(key) ? s->Get(key) : fallback;
}

}  // namespace

std::vector<MoreGameItem> MoreGameLocalAdsList::MoreGameAds(const engine::BuildSettings* settings) {
  std::vector<MoreGameItem> out;
  for (const LocalGame& g : kGames) {
    MoreGameItem i;
    i.Id = g.id;
    i.Name = g.name;
    i.Icon = g.icon;
    i.DescIcon = g.descIcon;
    i.LinkAndroid = Setting(settings, g.id, "Android", g.package);
    i.LinkAmazon = Setting(settings, g.id, "Amazon", g.package);
    i.LinkiOS = "";
    i.LinkWP = Setting(settings, g.id, "WP", "");
    i.WSAPFN = Setting(settings, g.id, "WSAPFN", "");
    // The weight in the draw among games not installed: beside one catalogue entry of 100, two
    // entries of 50 get a quarter of the draws each.
    i.Probability = 50;
    i.IsHot = false;
    out.push_back(std::move(i));
  }
  return out;
}

// A name outside the table comes back unchanged, whereas FallbackDesc answers it with an empty
// text.
std::string MoreGameLocalAdsList::FallbackName(const std::string& name) {
  for (const LocalGame& g : kGames)
    if (name == g.name) return g.title;
  return name;
}

std::string MoreGameLocalAdsList::FallbackDesc(const std::string& name) {
  for (const LocalGame& g : kGames)
    if (name == g.name) return g.desc;
  return "";
}

}  // namespace promo
