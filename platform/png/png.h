// SPDX-License-Identifier: GPL-3.0-or-later
// Encodes a frame as an RGB PNG file, one image pixel per screen pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace qm {

// The frame as a whole PNG file in memory (8-bit RGB); false, with the
// reason in *error, for an empty frame or when the encoder fails.
bool encode_png(const Frame& frame, std::vector<unsigned char>& out, std::string* error = nullptr);

// False (and errno-style message in *error) when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame, std::string* error = nullptr);

}  // namespace qm
