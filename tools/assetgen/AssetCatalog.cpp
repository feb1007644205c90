/*
 * Lists every picture, sound and font of the asset set as data, without drawing or writing
 * anything. Build runs the Add functions in turn, and each appends entries with a path, a name and
 * the recipe that makes the file, plus the values that recipe needs. AssetCatalog builds the list
 * once and hands out the same one afterwards, and ManifestText prints it in the same order. Card,
 * back, glow and place sizes all derive from CardFacePixels.
 */
#include "tools/assetgen/AssetCatalog.h"

#include <sstream>

namespace quenby::assets {
namespace {

// The position is the suit number stored in the entries and used in file names, so reordering
// these would rename card files.
const char* const kSuitNames[4] = {"spade", "heart", "club", "diamond"};

// Fills what all pictures share; style, suit, number, index and landscape are left for the caller
// to set where the recipe needs them.
AssetEntry Picture(std::string dir, std::string name, Recipe recipe, int w, int h) {
  AssetEntry e;
  e.path = dir + "/" + name + ".png";
  // The name is moved only after the path has been built from it; the other way round the path
  // could lose its file name.
  e.name = std::move(name);
  e.kind = AssetKind::Picture;
  e.recipe = recipe;
  e.width = w;
  e.height = h;
  return e;
}

void AddCardFaces(std::vector<AssetEntry>& out) {
  // This table and the next are read with the same style number, so their orders must agree: style
  // 1 is "bigcard" in the game screen directory.
  const char* heads[kCardFaceStyles] = {"card", "bigcard", "standard", "fourcolor"};
  const char* dirs[kCardFaceStyles] = {kCardDir, kGameScreenDir, kStandardCardDir, kFourColorCardDir};
  for (int style = 0; style < kCardFaceStyles; ++style) {
    PixelSize size = CardFacePixels(style);
    for (int suit = 0; suit < 4; ++suit) {
      for (int number = 1; number <= 13; ++number) {
        // Style 1, suit 1 and number 13 give "bigcard_heart13"; numbers are not padded with zeros.
        std::string name = std::string(heads[style]) + "_" + kSuitNames[suit] + std::to_string(number);
        AssetEntry e = Picture(dirs[style], name, Recipe::CardFace, size.width, size.height);
        e.style = style;
        e.suit = suit;
        e.number = number;
        out.push_back(std::move(e));
      }
    }
  }
}

void AddBacks(std::vector<AssetEntry>& out) {
  PixelSize size = CardBackPixels();
  for (int i = 0; i < kCardBackCount; ++i) {
    AssetEntry e = Picture(kGameScreenDir, "bg_cardback_" + std::to_string(i), Recipe::CardBack,
                           size.width, size.height);
    e.index = i;
    out.push_back(std::move(e));
  }
}

void AddBackgrounds(std::vector<AssetEntry>& out) {
  // The felt exists only in portrait, while each picture background below comes as a pair.
  out.push_back(Picture(kBackgroundDir, "background_0", Recipe::FeltBackground, 720, 1280));
  for (int i = 0; i < kPictureBackgroundCount; ++i) {
    int index = kFirstPictureBackground + i;
    // The first pass gives the portrait picture, 720 x 1280, the second the landscape one with the
    // sides swapped and "_h" added to its name. Both carry the same index.
    for (int land = 0; land < 2; ++land) {
      std::string name = "background_" + std::to_string(index) + (land ? "_h" : "");
      AssetEntry e = Picture(kBackgroundDir, name, Recipe::PictureBackground, land ? 1280 : 720,
                             land ? 720 : 1280);
      e.index = index;
      e.landscape = land != 0;
      out.push_back(std::move(e));
    }
  }
}

void AddTablePieces(std::vector<AssetEntry>& out) {
  // The glow frames a big card with a margin; normal cards show it at 92 x 117.
  PixelSize big = CardFacePixels(1);
  // The margin is 13 units left and right and 11 above and below: a card of 92 x 132 units gets a
  // glow of 118 x 154 units.
  int gw = big.width + 26 * kPixelsPerUnit;
  int gh = big.height + 22 * kPixelsPerUnit;
  const char* glows[2] = {"cardEffect", "cardEffect_empty"};
  for (int i = 0; i < 2; ++i) {
    AssetEntry e = Picture(kGameScreenDir, glows[i], Recipe::HintGlow, gw, gh);
    e.index = i;
    out.push_back(std::move(e));
  }
  // The places are drawn at the big card's size: normal cards show them scaled down.
  PixelSize card = CardFacePixels(1);
  const char* places[3] = {"place_empty", "place_stock", "place_collect"};
  for (int i = 0; i < 3; ++i) {
    AssetEntry e = Picture(kGameScreenDir, places[i], Recipe::Place, card.width, card.height);
    // The three places share one recipe, and the index tells it which one to draw.
    e.index = i;
    out.push_back(std::move(e));
  }
}

void AddIcons(std::vector<AssetEntry>& out) {
  struct Row { const char* dir; const char* name; int w; int h; };
  const Row rows[] = {
      // bottom bar and table
      {kGameScreenDir, "icon_setting", 96, 96},
      {kGameScreenDir, "icon_daily", 96, 96},
      {kGameScreenDir, "icon_newgame", 96, 96},
      {kGameScreenDir, "icon_hint", 96, 96},
      {kGameScreenDir, "icon_undo", 96, 96},
      {kGameScreenDir, "icon_moregame", 96, 96},
      {kGameScreenDir, "icon_theme", 96, 96},
      {kGameScreenDir, "icon_coin", 96, 96},
      {kGameScreenDir, "bg_bottombar", 720, 140},
      // celebration and win-panel sparkles
      {kGameScreenDir, "effect_star", 64, 64},
      {kGameScreenDir, "effect_spark", 64, 64},
      // daily challenge calendar and trophies
      {kDailyChallengeDir, "cup0", 160, 160},
      {kDailyChallengeDir, "cup1", 160, 160},
      {kDailyChallengeDir, "cup2", 160, 160},
      {kDailyChallengeDir, "cup3", 160, 160},
      {kDailyChallengeDir, "bg_cup_red", 176, 176},
      {kDailyChallengeDir, "bg_cup_grey", 176, 176},
      {kDailyChallengeDir, "bg_month_green", 200, 128},
      {kDailyChallengeDir, "bg_month_blue", 200, 128},
      {kDailyChallengeDir, "crown", 96, 96},
      {kDailyChallengeDir, "icon_complete2", 96, 96},
      {kDailyChallengeDir, "gem", 96, 96},
      // settings switches and the suit selector segments
      {kSettingDir, "btn_on", 128, 64},
      {kSettingDir, "btn_off", 128, 64},
      {kSettingDir, "btn_left_blue", 200, 72},
      {kSettingDir, "btn_left_white", 200, 72},
      {kSettingDir, "btn_middle_blue", 200, 72},
      {kSettingDir, "btn_middle_white", 200, 72},
      {kSettingDir, "btn_right_blue", 200, 72},
      {kSettingDir, "btn_right_white", 200, 72},
      // panels
      {kGameOverDir, "btn_blue", 320, 96},
  };
  // Icons get no index, so an icon's name is what tells it apart from others of the same size.
  for (const Row& r : rows) out.push_back(Picture(r.dir, r.name, Recipe::Icon, r.w, r.h));
}

void AddSounds(std::vector<AssetEntry>& out) {
  struct Row { const char* name; double seconds; };
  const Row rows[] = {
      {"deal", 0.6},   {"miniDeal", 0.6}, {"put", 0.6},     {"flingcard1", 0.6},
      {"error", 0.6},  {"undo", 0.6},     {"hint", 0.6},    {"collect", 0.6},
      {"win", 1.3},    {"lost", 1.3},     {"fireboom", 1.3}, {"addcoins", 0.6},
      {"unlock", 0.6}, {"button_click", 0.6}, {"crown_drop", 0.6},
  };
  for (const Row& r : rows) {
    // Built by hand because Picture would set a .png path and a size; a sound has a length in
    // seconds instead.
    AssetEntry e;
    e.path = std::string(kSoundDir) + "/" + r.name + ".wav";
    e.name = r.name;
    e.kind = AssetKind::Sound;
    e.recipe = Recipe::Sound;
    e.seconds = r.seconds;
    out.push_back(std::move(e));
  }
}

void AddFonts(std::vector<AssetEntry>& out) {
  const char* files[] = {"arialbd.ttf", "cjk_fallback.ttc"};
  for (const char* f : files) {
    AssetEntry e;
    e.path = std::string(kFontDir) + "/" + f;
    std::string n = f;
    // The name is the file name up to its first dot, so "arialbd.ttf" becomes "arialbd". Without a
    // dot find returns npos and the whole name is kept.
    e.name = n.substr(0, n.find('.'));
    e.kind = AssetKind::Font;
    e.recipe = Recipe::FontCopy;
    out.push_back(std::move(e));
  }
  // The title font is the same file as the text font: packed once.
  AssetEntry title;
  title.path = std::string(kFontDir) + "/MuseoSans_700.alias";
  title.name = "MuseoSans_700";
  title.kind = AssetKind::Font;
  title.recipe = Recipe::FontAlias;
  // This must equal the name the loop above derives from the font file; renaming that file means
  // changing it here too.
  title.alias = "arialbd";
  out.push_back(std::move(title));
}

std::vector<AssetEntry> Build() {
  // The order of these calls is the order of the catalogue and so of the manifest's lines.
  std::vector<AssetEntry> out;
  AddCardFaces(out);
  AddBacks(out);
  AddBackgrounds(out);
  AddTablePieces(out);
  AddIcons(out);
  AddSounds(out);
  AddFonts(out);
  return out;
}

}  // namespace

PixelSize CardFacePixels(int /*style*/) {
  // Every style at the big card's 92 x 132 units: big cards show a face at its
  // own size beside the backs, normal cards at 66 x 95 draw it smaller. The
  // styles differ in their drawing (index size, corners), not in their size.
  return {92 * kPixelsPerUnit, 132 * kPixelsPerUnit};
}

PixelSize CardBackPixels() { return CardFacePixels(1); }

// The mask keeps the index inside the table for any number: 4 gives "spade" again and -1 gives
// "diamond".
const char* SuitFileName(int suit) { return kSuitNames[suit & 3]; }

const std::vector<AssetEntry>& AssetCatalog() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference and to pointers into the list.
  static const std::vector<AssetEntry> catalog = Build();
  return catalog;
}

std::string ManifestText() {
  std::ostringstream out;
  out << "# path kind width height (pixels; " << kPixelsPerUnit << " pixels per layout unit)\n";
  for (const AssetEntry& e : AssetCatalog()) {
    // Whatever is neither picture nor sound is written as "font".
    const char* kind = e.kind == AssetKind::Picture ? "picture" : e.kind == AssetKind::Sound ? "sound" : "font";
    // The columns are split by single spaces without quoting, so paths must not contain spaces.
    out << e.path << ' ' << kind << ' ' << e.width << ' ' << e.height << '\n';
  }
  return out.str();
}

}  // namespace quenby::assets
