// Module silvermirror: the delayed-choice half-silvered mirror demonstration.
#pragma once

#include "platform/graph.h"

namespace qm {

void halfsilver(ImageBlock& sixit, ImageBlock& sixit2);

}  // namespace qm
