/*
 * Turns catalogue entries into files, sending each one down one of four routes: an alias line, a
 * font left alone, a synthesised WAV or a drawn PNG. GenerateAll walks the catalogue, counts
 * failures without stopping, then writes the manifest. RenderPictureBytes shares the drawing
 * switch but keeps the PNG in memory.
 */
#include "tools/assetgen/Generator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/assetgen/BackgroundArt.h"
#include "tools/assetgen/CardBackArt.h"
#include "tools/assetgen/CardFaceArt.h"
#include "tools/assetgen/IconArt.h"
#include "tools/assetgen/SoundSynth.h"
#include "tools/assetgen/TableArt.h"
#include "tools/assetgen/WavFile.h"

namespace quenby::assets {
namespace {

// Recipes that are not pictures reach the default and give false, as does an icon name DrawIcon
// does not know.
bool DrawPicture(const AssetEntry& e, Canvas& canvas) {
  switch (e.recipe) {
    case Recipe::CardFace: DrawCardFace(canvas, e.style, e.suit, e.number); return true;
    case Recipe::CardBack: DrawCardBack(canvas, e.index); return true;
    case Recipe::FeltBackground: DrawFeltBackground(canvas); return true;
    case Recipe::PictureBackground: DrawPictureBackground(canvas, e.index); return true;
    case Recipe::HintGlow: DrawHintGlow(canvas, e.index); return true;
    case Recipe::Place: DrawPlace(canvas, e.index); return true;
    case Recipe::Icon: return DrawIcon(canvas, e.name);
    default: return false;
  }
}

// Cairo may hand over the PNG in several pieces, so each call appends; closure must be the
// std::string passed to the stream writer.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool GenerateEntry(const AssetEntry& entry, const std::string& outDir) {
  std::filesystem::path path = std::filesystem::path(outDir) / entry.path;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Aliases are tested before the font kind, because an alias is written here while other fonts
  // return true untouched.
  if (entry.recipe == Recipe::FontAlias) {
    const std::string text = entry.alias + "\n";
    return WriteFile(path.string(), std::vector<unsigned char>(text.begin(), text.end()));
  }
  if (entry.kind == AssetKind::Font) return true;
  if (entry.kind == AssetKind::Sound) {
    std::vector<float> samples = SynthesiseSound(entry.name);
    if (samples.empty()) {
      std::fprintf(stderr, "assetgen: no sound recipe for %s\n", entry.name.c_str());
      return false;
    }
    return WriteFile(path.string(), EncodeWav(samples, kSampleRate));
  }
  Canvas canvas(entry.width, entry.height);
  if (!DrawPicture(entry, canvas)) {
    std::fprintf(stderr, "assetgen: no picture recipe for %s\n", entry.name.c_str());
    return false;
  }
  return canvas.SavePng(path.string());
}

// Returns an empty string when the entry has no picture recipe.
std::string RenderPictureBytes(const AssetEntry& entry) {
  std::string bytes;
  Canvas canvas(entry.width, entry.height);
  if (!DrawPicture(entry, canvas)) return bytes;
  cairo_surface_flush(canvas.surface());
  cairo_surface_write_to_png_stream(canvas.surface(), AppendBytes, &bytes);
  return bytes;
}

int GenerateAll(const std::string& outDir, const std::string& prefix) {
  int failures = 0;
  for (const AssetEntry& e : AssetCatalog()) {
    // Compares only the leading characters, so prefix "ab" accepts "abc/x"; a path shorter than
    // the prefix never matches.
    if (!prefix.empty() && e.path.compare(0, prefix.size(), prefix) != 0) continue;
    if (!GenerateEntry(e, outDir)) ++failures;
  }
  // Needed even after the loop, since a prefix that matches nothing creates no folder for the
  // manifest.
  std::filesystem::create_directories(outDir);
  std::ofstream manifest(std::filesystem::path(outDir) / "asset_manifest.txt", std::ios::trunc);
  manifest << ManifestText();
  if (!manifest) {
    std::fprintf(stderr, "assetgen: cannot write the manifest\n");
    ++failures;
  }
  return failures;
}

}  // namespace quenby::assets
