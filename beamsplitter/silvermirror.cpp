#include "beamsplitter/silvermirror.h"

namespace qm {

// The mirror demonstration is not built yet: the shell's "B" path returns
// straight to its closing page.
void halfsilver(ImageBlock& /*sixit*/, ImageBlock& /*sixit2*/) {}

}  // namespace qm
