// Writes a frame as an RGB PNG file, one image pixel per screen pixel.
#pragma once

#include <string>

#include "platform/backend.h"

namespace qm {

// False (and errno-style message in *error) when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame, std::string* error = nullptr);

}  // namespace qm
