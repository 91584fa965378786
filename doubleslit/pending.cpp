// Entry points whose demonstrations are still being built. Each moves to its
// own module file when it is written.
#include "doubleslit/demos.h"
#include "doubleslit/makewav2.h"
#include "doubleslit/makewavu.h"
#include "text/wavetext.h"

namespace qm {

void makewavearray(wavearraytype&, double&) {}
void laser(int&, int&, int&, int&, int&, int&, int&) {}
void makephoton(int&, int&, int&, int&, wavetype5&, ImageBlock&) {}
void makephoton2(int&, int&, int&, int&, int&, int&, wavetype6&, bool&) {}
void Drawholes(int&, int&) {}
void makewave(wavearraytype&, double, int&, int&, int&, int&, int&, int&, char&) {}
void Photoplate(int, int, int, int, int, char&) {}
void Photononly(char&) {}
void Mystery(const ImageBlock&) {}

}  // namespace qm
