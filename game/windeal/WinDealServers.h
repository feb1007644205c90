#pragma once
// Addresses of the two deal servers. A server is configured by a base address
// (build settings "DealServer" and "DealServerBackup"); the deal of variant v
// and index i lies at base + "data{v}/{i}". A base may be
//   - an http(s) or file URL ("https://deals.example/quenby/", "file:///srv/deals/"),
//   - a full format that already holds "{0}" and "{1}",
//   - a path relative to the resources folder ("content/"), which becomes a
//     file:// URL there, so a build can serve its packaged deal tree offline,
//   - empty: no server (the request fails at once).
#include <array>
#include <string>

namespace engine {
class BuildSettings;
}

namespace game {

// The server variant of a play mode: 1, 2, or 3 for four suits; 0 for none.
int ServerVariantOf(int cardMode);

// The format for one base address; empty for an empty base.
std::string DealUrlFormatFromBase(const std::string& base, const std::string& resourceRoot);

// Primary and mirror formats from the build settings (null: none).
std::array<std::string, 2> DealUrlFormats(const engine::BuildSettings* settings, const std::string& resourceRoot);

// `format` with "{0}" replaced by the server variant and "{1}" by the index.
std::string FormatDealUrl(const std::string& format, int serverVariant, int index);

// Stores the formats of the build settings in AppConfig's remote addresses
// (the other addresses stay), for the winnable and the daily deals.
void ApplyDealServerSettings(const engine::BuildSettings& settings, const std::string& resourceRoot);

// "file://" + the absolute path, with characters outside [A-Za-z0-9/._~-]
// percent-encoded.
std::string FileUrlOf(const std::string& absolutePath);

}  // namespace game
