// Module images: the beam-splitter pictures and the photon start position.
#pragma once

#include "platform/graph.h"

namespace qm::images {

inline int locphotx = 0, locphoty = 0;  // start position of the photon and laser pictures
inline ImageBlock sixit2;               // long photon, upright

}  // namespace qm::images
