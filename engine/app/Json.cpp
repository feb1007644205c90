/*
 * Serialises through nlohmann's dump, where the negative indent selects the compact form.
 */
#include "engine/app/Json.h"

namespace engine {

std::string DumpLine(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
