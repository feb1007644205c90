#pragma once
// The one list of every generated resource: its path under the resource folder,
// what it is, and the size it is drawn at. The generator draws from it, writes it
// out as asset_manifest.txt, and the asset tests check the built tree against it.
#include <string>
#include <vector>

namespace quenby::assets {

// Pictures are drawn at this many pixels per layout unit of the 720 x 1280
// reference, so a card shown at 66 x 95 units is a 132 x 190 pixel picture.
inline constexpr int kPixelsPerUnit = 2;

enum class AssetKind { Picture, Sound, Font };

// What the generator has to do to make an entry; the numbers in AssetEntry say
// which one of a family.
enum class Recipe {
  CardFace,       // style = 0 card, 1 bigcard, 2 standard; suit 0..3; number 1..13
  CardBack,       // index
  FeltBackground, // the tintable plain table
  PictureBackground, // index, landscape flag
  HintGlow,       // index 0 = cardEffect, 1 = cardEffect_empty
  Place,          // index 0 empty column, 1 stock, 2 removed runs
  Icon,           // name picks the glyph
  Sound,          // name picks the clip
  FontCopy,       // copied by the build, not drawn
  FontAlias,      // a second name of a copied font: a NAME.alias file naming it
};

struct AssetEntry {
  std::string path;  // relative to the resource folder, with extension
  std::string name;  // the name the program asks for (file name without extension)
  AssetKind kind = AssetKind::Picture;
  Recipe recipe = Recipe::Icon;
  int width = 0;   // pixels (pictures)
  int height = 0;
  int style = 0;
  int suit = 0;
  int number = 0;
  int index = 0;
  bool landscape = false;
  double seconds = 0;  // longest length a sound may have
  std::string alias;   // FontAlias: the name of the font it stands for
};

// Card sizes in pixels per face style (card, bigcard, standard) and for backs.
struct PixelSize { int width; int height; };
PixelSize CardFacePixels(int style);
PixelSize CardBackPixels();

// Resource folders of the sprite directories.
inline constexpr const char* kGameScreenDir = "Textures/GameScreen/GamePage_Verandole";
inline constexpr const char* kCardDir = "Textures/GameScreen/Card";
inline constexpr const char* kStandardCardDir = "Textures/GameScreen/StandCard";
inline constexpr const char* kFourColorCardDir = "Textures/GameScreen/FourColorCard";
// Face styles: card, bigcard, standard, fourcolor.
inline constexpr int kCardFaceStyles = 4;
inline constexpr const char* kBackgroundDir = "Textures/GameScreen";
inline constexpr const char* kDailyChallengeDir = "Textures/DailyChallenge";
inline constexpr const char* kSettingDir = "Textures/Setting";
inline constexpr const char* kGameOverDir = "Textures/GameOver";
inline constexpr const char* kSoundDir = "Sounds";
inline constexpr const char* kFontDir = "Fonts";

inline constexpr int kCardBackCount = 24;
inline constexpr int kFirstPictureBackground = 5;
inline constexpr int kPictureBackgroundCount = 6;  // background_5 .. background_10

// Lower-case suit names in suit order (spade heart club diamond).
const char* SuitFileName(int suit);

// Every entry, in a fixed order.
const std::vector<AssetEntry>& AssetCatalog();

// The manifest text: one line per entry, "path kind width height", pictures with
// their pixel size, sounds and fonts with 0 0.
std::string ManifestText();

}  // namespace quenby::assets
