#pragma once
// What the web build's application offers the rest of engine/web/.
namespace engine {

class CommandMode;

namespace web {

// The command mode of the page's running application; nullptr before Start().
CommandMode* RunningCommandMode();

}  // namespace web
}  // namespace engine
