// Entry points whose demonstrations are still being built. Each moves to its
// own module file when it is written.
#include "doubleslit/demos.h"
#include "doubleslit/packetwalk.h"
#include "text/wavetext.h"

namespace qm {

void PacketWalk(int&, int&, int&, int&, int&) {}
void Mystery(const ImageBlock&) {}

}  // namespace qm
