/*
 * Runs one AssetBuilder into a local AssetContents and turns its exceptions into an error message.
 */
#include "platform/data/AssetLoader.h"

#include <exception>
#include <utility>

#include "platform/data/AssetBuilder.h"

namespace platform {

bool AssetLoader::Load(Registry& registry, const std::filesystem::path& directory, AssetContents& out, std::string& error) {
  AssetContents fresh;
  try {
    assets_detail::AssetBuilder(registry, directory, fresh).Run();
  } catch (const assets_detail::Fault& fault) {
    error = fault.message;
    return false;
  } catch (const std::exception& e) {
    error = "assets folder " + assets_detail::QuoteFolder(directory) + ": " + e.what();
    return false;
  }
  // Reached only when nothing was thrown, so a failed run leaves `out` as it was.
  out = std::move(fresh);
  return true;
}

}  // namespace platform
