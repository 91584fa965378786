// SPDX-License-Identifier: GPL-3.0-or-later
// The photon lab: its chance follows quantum mechanics for the apparatus on
// screen (fixed seeds, bounds that hold for any fair generator with room to
// spare), and the lab on each display, replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "photons/chance.h"
#include "photons/lab.h"
#include "photons/lab_keys.h"
#include "photons/two_holes.h"
#include "shell/program.h"
#include "tests/rig.h"

namespace qm {
namespace {

constexpr int kPhotons = 20000;

// The Kolmogorov distribution's tail: the p-value of a KS statistic d over n
// samples.
double KolmogorovP(double d, int n) {
  const double t = (std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n)) * d;
  double p = 0;
  for (int k = 1; k <= 100; ++k) p += 2 * ((k % 2) ? 1 : -1) * std::exp(-2.0 * k * k * t * t);
  return std::clamp(p, 0.0, 1.0);
}

// The KS p-value of the samples against the cdf.
template <typename Cdf>
double KsP(std::vector<double> samples, Cdf cdf) {
  std::sort(samples.begin(), samples.end());
  const double n = static_cast<double>(samples.size());
  double d = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double f = cdf(samples[i]);
    d = std::max({d, f - i / n, (i + 1) / n - f});
  }
  return KolmogorovP(d, static_cast<int>(samples.size()));
}

// The plate's geometry on the 640 x 480 screen: 376 rows, the wall 90
// pixels from the plate; on the 320 x 200 one, 121 rows and 42 pixels.
struct Setting {
  int plate_height, distance, spacing_step, wavelength_step;
};
constexpr Setting kSettings[] = {{376, 90, 0, 4}, {376, 90, 2, 2}, {376, 90, 4, 0}, {121, 42, 1, 3}, {289, 90, 3, 1}};

// Runs body(holes, chance) for each setting, the generator seeded once.
template <typename Body>
void ForEachSetting(std::uint64_t seed, Body body) {
  Chance chance;
  chance.Seed(seed);
  for (const Setting& s : kSettings) {
    const TwoHoles holes(s.plate_height, s.distance, s.spacing_step, s.wavelength_step);
    SCOPED_TRACE("bands " + std::to_string(holes.Bands()));
    body(holes, chance);
  }
}

TEST(PhotonChance, BandCountsSpanThreeToFifteenInFiveStepsEach) {
  EXPECT_NEAR(TwoHoles(376, 90, 0, kLabSteps - 1).Bands(), 3.0, 1e-9);
  EXPECT_NEAR(TwoHoles(376, 90, kLabSteps - 1, 0).Bands(), 15.0, 1e-9);
  for (int s = 0; s < kLabSteps; ++s)
    for (int w = 1; w < kLabSteps; ++w) {
      // Wider holes give more bands, a longer wave fewer.
      EXPECT_LT(TwoHoles(376, 90, s, w).Bands(), TwoHoles(376, 90, s, w - 1).Bands());
      EXPECT_LT(TwoHoles(376, 90, w - 1, s).Bands(), TwoHoles(376, 90, w, s).Bands());
    }
  // The band spacing is wavelength x distance / hole spacing.
  const TwoHoles h(376, 90, 2, 2);
  EXPECT_NEAR(h.band_spacing, h.wavelength * h.distance / h.spacing, 1e-9);
  EXPECT_NEAR(h.Intensity(h.band_spacing / 2), 0.0, 1e-12);  // the first dark band
}

TEST(PhotonChance, LandingPlacesFollowTheTwoHoleIntensity) {
  ForEachSetting(1234, [](const TwoHoles& holes, Chance& chance) {
    // The intensity's cdf over the plate, by a fine sum (midpoints).
    const double half = holes.plate_height / 2.0;
    constexpr int kSteps = 200000;
    std::vector<double> cdf(kSteps + 1, 0);
    for (int i = 0; i < kSteps; ++i)
      cdf[i + 1] = cdf[i] + holes.Intensity(-half + (i + 0.5) * (2 * half / kSteps));
    for (double& c : cdf) c /= cdf.back();
    std::vector<double> ys;
    for (int i = 0; i < kPhotons; ++i) ys.push_back(*LandingPlace(holes, false, chance));
    const double p = KsP(ys, [&](double y) {
      const double at = (y + half) / (2 * half) * kSteps;
      const int i = std::clamp(static_cast<int>(at), 0, kSteps - 1);
      return cdf[i] + (cdf[i + 1] - cdf[i]) * (at - i);
    });
    EXPECT_GT(p, 0.001);
  });
}

// The fringe visibility V of landing rows, fitted as E(y) (A + B cos(2 pi y / s))
// by least squares, V = B / A.
double Visibility(const TwoHoles& h, const std::vector<double>& ys) {
  std::vector<double> n(static_cast<std::size_t>(h.plate_height), 0);
  for (double y : ys) n[std::clamp(static_cast<int>(std::floor(y + h.plate_height / 2.0)), 0, h.plate_height - 1)] += 1;
  double ee = 0, ec = 0, cc = 0, ne = 0, nc = 0;
  for (int r = 0; r < h.plate_height; ++r) {
    const double y = r + 0.5 - h.plate_height / 2.0;
    const double e = h.Envelope(y), c = e * std::cos(2 * std::numbers::pi * y / h.band_spacing);
    ee += e * e;
    ec += e * c;
    cc += c * c;
    ne += n[r] * e;
    nc += n[r] * c;
  }
  const double det = ee * cc - ec * ec;
  const double a = (ne * cc - nc * ec) / det, b = (nc * ee - ne * ec) / det;
  return b / a;
}

TEST(PhotonChance, TheCounterBehindTheLowerHoleTakesHalfAndTheBands) {
  ForEachSetting(99, [](const TwoHoles& holes, Chance& chance) {
    std::vector<double> with, without;
    int caught = 0;
    for (int i = 0; i < kPhotons; ++i) {
      if (const auto y = LandingPlace(holes, true, chance)) with.push_back(*y);
      else ++caught;
      without.push_back(*LandingPlace(holes, false, chance));
    }
    EXPECT_NEAR(static_cast<double>(caught) / kPhotons, 0.5, 0.02);
    EXPECT_LT(std::abs(Visibility(holes, with)), 0.1);
    EXPECT_GT(Visibility(holes, without), 0.8);
  });
}

TEST(PhotonChance, TheMirrorsDetectorTakesHalfAndTheRings) {
  Chance chance;
  chance.Seed(7);
  int detector = 0;
  std::vector<double> on_rings, off_rings;
  for (int i = 0; i < kPhotons; ++i) {
    if (const auto p = RingLandingPlace(8, true, chance)) off_rings.push_back(std::hypot(p->x, p->y));
    else ++detector;
    const auto q = RingLandingPlace(8, false, chance);
    on_rings.push_back(std::hypot(q->x, q->y));
  }
  EXPECT_NEAR(static_cast<double>(detector) / kPhotons, 0.5, 0.02);
  // Without the cell, photons keep off the dark circles half-way between
  // the rings; with it they do not.
  auto near_dark = [](const std::vector<double>& rs) {
    long dark = 0;
    for (double r : rs) dark += std::abs(r - std::floor(r) - 0.5) < 0.1;
    return static_cast<double>(dark) / static_cast<double>(rs.size());
  };
  EXPECT_LT(near_dark(on_rings), 0.05);
  EXPECT_GT(near_dark(off_rings), 0.15);
}

TEST(PhotonChance, GapsOfTheStreamAreExponential) {
  Chance chance;
  chance.Seed(2024);
  const double rate = 20;
  std::vector<double> gaps;
  double sum = 0;
  for (int i = 0; i < kPhotons; ++i) {
    gaps.push_back(chance.Gap(rate));
    sum += gaps.back();
  }
  EXPECT_NEAR(sum / kPhotons, 1 / rate, 0.05 / rate);
  EXPECT_GT(KsP(gaps, [&](double t) { return 1 - std::exp(-rate * t); }), 0.001);
}

TEST(PhotonChance, ASeedGivesItsDrawsAgainAndAnotherSeedOthers) {
  Chance a, b, c;
  a.Seed(5);
  b.Seed(5);
  c.Seed(6);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    const double x = a.Uniform();
    EXPECT_EQ(x, b.Uniform());
    same += x == c.Uniform();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_EQ(same, 0);
}

TEST(PhotonLab, APlatePixelBrightensInFourStepsOrThreeOnCga) {
  const struct {
    int display_class;
    std::vector<int> by_hits;  // colours at 0, 1, 2, ... 29 hits
  } cases[] = {
      {2, {-1, 8, 8, 7, 7, 7, 7, 7, 7, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 15, 15, 15}},
      {1, {-1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
  };
  for (const auto& c : cases)
    for (std::size_t n = 0; n < c.by_hits.size(); ++n)
      EXPECT_EQ(HitColour(static_cast<std::uint32_t>(n), c.display_class), c.by_hits[n]) << c.display_class << ' ' << n;
  EXPECT_EQ(HitColour(UINT32_MAX, 2), 15);
}

// ---- the lab's keys ----

TEST(PhotonLabKeys, SpaceSendsAPhotonAndNoLetterOfTheArrowsIsAKey) {
  EXPECT_EQ(LabKeyOf(' ', false), LabKey::Photon);
  EXPECT_EQ(LabKeyOf('\r', false), LabKey::Stream);
  EXPECT_EQ(LabKeyOf(ScanUp, true), LabKey::WiderHoles);
  EXPECT_EQ(LabKeyOf(ScanDown, true), LabKey::CloserHoles);
  EXPECT_EQ(LabKeyOf(ScanLeft, true), LabKey::ShorterWave);
  EXPECT_EQ(LabKeyOf(ScanRight, true), LabKey::LongerWave);
  for (char c : {'t', 'T'}) EXPECT_EQ(LabKeyOf(c, false), LabKey::Curve);
  for (char c : {'c', 'C'}) EXPECT_EQ(LabKeyOf(c, false), LabKey::Counter);
  for (char c : {'h', 'H', 'k', 'K', 'm', 'M', 'p', 'P'})
    EXPECT_EQ(LabKeyOf(c, false), LabKey::None) << c;
  EXPECT_EQ(LabKeyOf('Q', false), LabKey::Quit);
}

// ---- the lab on the screen ----

const std::string kEnterLab = "{enter}{enter}D ";

struct LabRun {
  test::Rig rig;
  RunResult result;
  LabRun(const std::string& keys, Adapter a) : rig(keys, a, {"OutTextXY", "Sound", "KeyReadMs"}) {
    result = rig.run(QuantaMirage);
  }
  std::vector<std::uint8_t> Screen() const {
    const Frame f = rig.runtime.frame();
    return {f.pixels, f.pixels + static_cast<std::size_t>(f.width) * f.height};
  }
  // The last "PHOTONS N" the status line showed.
  long Photons() const {
    long n = -1;
    for (const std::string& c : rig.calls()) {
      static const std::regex kLine(R"(OutTextXY \d+ \d+ "PHOTONS (\d+).*)");
      std::smatch m;
      if (std::regex_match(c, m, kLine)) n = std::stol(m[1]);
    }
    return n;
  }
  int Count(const std::string& call) const {
    const auto calls = rig.calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  bool Shows(const std::string& text) const { return rig.transcript.str().find(text) != std::string::npos; }
};

struct DisplayCase {
  Adapter adapter;
  int width, height;
  std::set<int> plate_colours;  // the brightness steps
};
const DisplayCase kDisplays[] = {
    {Adapter::VGA, 640, 480, {8, 7, 14, 15}}, {Adapter::EGA, 640, 350, {8, 7, 14, 15}}, {Adapter::CGA, 320, 200, {2, 1, 3}}};

TEST(PhotonLab, AStreamBuildsUpDotsAtTwentyAVirtualSecondOnEveryDisplay) {
  for (const DisplayCase& d : kDisplays) {
    SCOPED_TRACE(static_cast<int>(d.adapter));
    LabRun run(kEnterLab + "{enter}{wait 60000}{enter}", d.adapter);
    ASSERT_EQ(run.result.how, RunResult::Waiting);
    // 1200 expected, with a standard deviation of 35.
    EXPECT_NEAR(run.Photons(), 1200, 175);
    // The plate's pixels are its background or a brightness step, and all
    // but the last step are there.
    const Frame f = run.rig.runtime.frame();
    std::set<int> seen;
    const int x0 = static_cast<int>(d.width * 0.40), x1 = static_cast<int>(d.width * 0.52) - 1;
    const int y0 = static_cast<int>(d.height * 0.09) + 1, y1 = d.height - 57;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x < x1; ++x) seen.insert(f.pixels[y * f.width + x]);
    seen.erase(0);
    for (int c : seen) EXPECT_TRUE(d.plate_colours.count(c)) << c;
    EXPECT_GE(seen.size(), 2u);
  }
}

TEST(PhotonLab, TheSameKeysGiveTheSameDotsAndAnotherMomentOthers) {
  const std::string keys = kEnterLab + "{enter}{wait 5000}{enter}{space*20}t";
  const LabRun a(keys, Adapter::VGA), b(keys, Adapter::VGA);
  EXPECT_EQ(a.Screen(), b.Screen());
  // D read later: another seed, other dots.
  const LabRun c("{enter}{enter}{wait 5000}D {enter}{wait 5000}{enter}{space*20}t", Adapter::VGA);
  EXPECT_NE(a.Screen(), c.Screen());
}

// A clicker's PgDn is the lab's go-on key: one photon each, as Space; the
// lab's pages go on with it too, and PgUp does nothing.
TEST(PhotonLab, PgDnSendsOnePhotonAsSpaceDoes) {
  const LabRun pgdn(kEnterLab + "{pgdn*30}{pgup}e{pgdn}", Adapter::VGA);
  const LabRun space(kEnterLab + "{space*30}e ", Adapter::VGA);
  ASSERT_EQ(pgdn.result.how, RunResult::Waiting);
  EXPECT_EQ(pgdn.Photons(), 30);
  EXPECT_EQ(pgdn.Screen(), space.Screen());
}

TEST(PhotonLab, TheCounterClicksForAboutHalfThePhotons) {
  LabRun run(kEnterLab + "c{space*400}", Adapter::VGA);
  ASSERT_EQ(run.result.how, RunResult::Waiting);
  EXPECT_EQ(run.Photons(), 400);
  const int clicks = run.Count("Sound 1200");
  EXPECT_GT(clicks, 150);
  EXPECT_LT(clicks, 250);
}

TEST(PhotonLab, ArrowLettersChangeNothingAndQLeavesForTheClosingPage) {
  const LabRun before(kEnterLab + "{space*50}", Adapter::VGA);
  const LabRun after(kEnterLab + "{space*50}hkmpHKMP", Adapter::VGA);
  EXPECT_EQ(before.Screen(), after.Screen());
  const LabRun quit(kEnterLab + "{space*5}q", Adapter::VGA);
  EXPECT_TRUE(quit.Shows("Quantum mechanics has passed every test so far."));
}

TEST(PhotonLab, TheMirrorBuildUpIsVgaOnlyAndTalliesItsShares) {
  LabRun vga(kEnterLab + "sc{space*200}", Adapter::VGA);
  ASSERT_EQ(vga.result.how, RunResult::Waiting);
  const int clicks = vga.Count("Sound 1200");
  EXPECT_GT(clicks, 70);
  EXPECT_LT(clicks, 130);
  EXPECT_EQ(vga.Count("OutTextXY 4 170 \"PHOTONS 200\""), 1);
  for (const Adapter a : {Adapter::EGA, Adapter::CGA}) {
    LabRun small(kEnterLab + "s", a);
    EXPECT_TRUE(small.Shows("THE SILVERED MIRROR EXPERIMENTS"));
    // Any key goes back to the two holes.
    LabRun back(kEnterLab + "s{space}{space}", a);
    EXPECT_EQ(back.Photons(), 1);
  }
}

TEST(PhotonLab, TheExplanationPagesComeInTurnAndReturnToTheLab) {
  LabRun run(kEnterLab + "{space}e", Adapter::VGA);
  EXPECT_TRUE(run.Shows("WHAT THE DOTS SHOW"));
  LabRun all(kEnterLab + "{space}e   {space}", Adapter::VGA);
  EXPECT_TRUE(all.Shows("WHICH HOLE?"));
  EXPECT_TRUE(all.Shows("CHANCE, NOT CLOCKWORK"));
  EXPECT_EQ(all.Photons(), 2);  // the plate kept its photon
}

}  // namespace
}  // namespace qm
