#include "game/packmany.h"

namespace qm {

// The game is not built yet: choosing it returns to the mirror
// demonstration, which then returns to the main menu.
void Packman(ImageBlock& /*sixit*/, ImageBlock& /*sixit2*/) {}

}  // namespace qm
