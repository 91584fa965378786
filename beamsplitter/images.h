// Module images: the beam-splitter pictures and the photon start position.
#pragma once

namespace qm::images {

inline int locphotx = 0, locphoty = 0;  // start position of the photon and laser pictures

}  // namespace qm::images
