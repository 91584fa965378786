// The catalogue of numbered double-slit text pages.
#pragma once

namespace qm {

// Fills and shows page `page` in its window beside the apparatus (through
// screenwrap, with the module's window variables). Unknown pages draw nothing.
void wavetext(int page);

}  // namespace qm
