// SPDX-License-Identifier: GPL-3.0-or-later
// The photon lab's pages, in the shell's page style: lines of 52 characters
// (the writer lays each line out on the width of line 1).
#pragma once

#include <string_view>

namespace qm::photons::pages {

inline constexpr std::string_view kFirst[] = {
    "      PHOTON BY PHOTON                              ",
    "",
    "The laser now sends photons at the wall with two",
    "holes one at a time, and each one that gets through",
    "leaves a single dot where it lands on the photo-",
    "graphic plate. Watch what the dots add up to.",
    "Holes, wave and plate are not drawn to scale.",
    "",
    "SPACE sends one photon, ENTER starts or stops a",
    "steady stream, T shows the curve theory predicts.",
    "The up and down arrows move the holes apart and",
    "together, left and right change the wavelength.",
    "C puts a counter behind the lower hole, S turns to",
    "the mirror (VGA only), E explains, Q leaves.",
    "",
    "                                        PRESS SPACE",
};

// The dark places described here come from TwoHoles::Intensity, which LandingPlace uses as the
// odds of keeping a random place: 1 at the plate's centre, practically 0 half a band spacing away.
inline constexpr std::string_view kDots[] = {
    "      WHAT THE DOTS SHOW                 PAGE 1/3   ",
    "",
    "Each dot is one photon, found at one place on the",
    "plate. Before it lands, quantum mechanics gives",
    "only a wave of probability, spread over the whole",
    "plate and passing through both holes: where that",
    "wave is strong a photon is likely to land, where",
    "its two halves cancel it never lands. Which place",
    "a photon takes is chance; nothing in the apparatus",
    "decides it in advance. One dot tells you almost",
    "nothing. Only when thousands have landed does their",
    "sum draw the bands, and the bands follow the curve",
    "that theory predicts (T shows it). The photons come",
    "one at a time, so no two of them ever meet: each",
    "photon's wave interferes only with itself.",
    "",
    "                                        PRESS SPACE",
};

// "Half of them" rests on kLowerPathShare (0.5), and the missing bands on LandingPlace using
// Envelope alone once the counter is in. Each step of spacing or wavelength changes the band count
// by a factor of about 1.22, from 3 bands to 15 over eight steps.
inline constexpr std::string_view kWhichHole[] = {
    "      WHICH HOLE?                        PAGE 2/3   ",
    "",
    "Put a counter behind the lower hole (C) to find",
    "out which hole each photon takes. Now half of them",
    "click in the counter and never reach the plate.",
    "The other half land as if only the upper hole were",
    "open: one broad patch, with no bands. Take the",
    "counter out and the bands come back. This counter",
    "swallows what it catches, but any way of knowing",
    "which hole a photon took wipes out the bands. The",
    "bands need the waves from both holes, and they show",
    "only while nothing records a photon's path. Holes",
    "closer together, or a longer wavelength, spread the",
    "bands wider; holes farther apart, or a shorter",
    "wavelength, pack them closer together.",
    "",
    "                                        PRESS SPACE",
};

// The mirror's counterpart is RingLandingPlace: with the cell on, half the photons give nullopt
// and the rest follow RingSpot instead of RingIntensity. The sentence about pressing D depends on
// photonlab's seed being the time that key was read.
inline constexpr std::string_view kChance[] = {
    "      CHANCE, NOT CLOCKWORK              PAGE 3/3   ",
    "",
    "The half-silvered mirror does the same. With both",
    "paths open the dots build rings (real wide-angle",
    "beams give fine straight bands). Switch on the",
    "lower Pockels cell (C): each photon either clicks",
    "in the detector or reaches the plate, half and",
    "half; the cleared plate fills with a plain spot.",
    "Which of the two a photon does, no one can say:",
    "quantum mechanics gives only the odds, and no ex-",
    "periment has found anything that decides a single",
    "outcome in advance. Here the program draws its",
    "dots from a generator seeded by the moment you",
    "pressed D; a real photon follows no script. Most",
    "physicists take the chance to be in nature; a few",
    "think that something still hidden decides it.",
    "",
    "                                        PRESS SPACE",
};

}  // namespace qm::photons::pages
