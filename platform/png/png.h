// Writes a frame as an RGB PNG file, one image pixel per screen pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace qm {

// The whole PNG file of the frame in `bytes`; false (and why in *error) for
// an empty frame or a failed encoding.
bool encode_png(const Frame& frame, std::vector<unsigned char>& bytes, std::string* error = nullptr);

// Encodes the frame and writes it to path as an output file (see
// platform/output/output_file.h); false, with an errno-style message in
// *error, when it cannot be written.
bool write_png(const std::string& path, const Frame& frame, std::string* error = nullptr);

}  // namespace qm
