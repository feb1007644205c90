#pragma once
// The commands that make and check deal sets on disk: make-set, verify.
#include "tools/solve/ToolOptions.h"

namespace quenby::tool {

int RunMakeSet(const ToolOptions& o);
int RunVerify(const ToolOptions& o);

}  // namespace quenby::tool
