#pragma once
// Makes every picture and sound of the catalogue under an output folder.
#include <string>

#include "tools/assetgen/AssetCatalog.h"

namespace quenby::assets {

// Draws or synthesises one entry into outDir/entry.path (fonts are skipped: the
// build copies them). False when it could not be written.
bool GenerateEntry(const AssetEntry& entry, const std::string& outDir);

// Encoded bytes of one picture entry, for checks that the drawing is repeatable.
std::string RenderPictureBytes(const AssetEntry& entry);

// Every entry whose path starts with `prefix` (all when empty), then
// asset_manifest.txt. Returns the number of failures.
int GenerateAll(const std::string& outDir, const std::string& prefix);

}  // namespace quenby::assets
