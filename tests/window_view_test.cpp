// SPDX-License-Identifier: GPL-3.0-or-later
// How the desktop window shows the picture: its scale and the bold view.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bold_view.h"
#include "platform/window_scale.h"

namespace qm {
namespace {

TEST(WindowScale, ParsesQuarterStepsFromOneToSixteen) {
  const struct {
    const char* text;
    std::optional<int> quarters;
  } cases[] = {
      {"1", 4},          {"1.25", 5},       {"1.5", 6},         {"1.50", 6},        {"1.75", 7},
      {"2", 8},          {"2.0", 8},        {"16", 64},         {"0.75", std::nullopt}, {"16.25", std::nullopt},
      {"1.3", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {"+2", std::nullopt}, {"2 ", std::nullopt},
      {"1.", std::nullopt}, {".5", std::nullopt}, {"0", std::nullopt}, {"1000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_scale_quarters(c.text), c.quarters) << '"' << c.text << '"';
  for (int q = kScaleMinQuarters; q <= kScaleMaxQuarters; ++q) EXPECT_EQ(parse_scale_quarters(scale_name(q)), q);
  EXPECT_EQ(scale_name(6), "1.5");
}

TEST(WindowScale, TheLargestQuarterStepThatFitsTheUsableDesktop) {
  const struct {
    int w, h, asked;
    bool known;
    int quarters;
    bool cut;
  } cases[] = {
      {1024, 768, 0, true, 6, false},   // a projector: 960 x 720, not 640 x 480
      {1024, 768, 8, true, 6, true},    // x2 does not fit and is cut down
      {1024, 768, 5, true, 5, false},
      {1920, 1040, 0, true, 8, false},  // a full HD desktop less its panel
      {1366, 728, 0, true, 5, false},   // height decides
      {2560, 1400, 0, true, 11, false},
      {800, 560, 0, true, 4, false},    // smaller than 1.25: still 1
      {320, 200, 0, true, 4, false},
      {0, 0, 0, false, 4, false},       // unknown desktop: 1, or what was asked
      {0, 0, 12, false, 12, false},
  };
  for (const auto& c : cases) {
    const ScaleChoice s = choose_window_scale(c.asked, c.known, c.w, c.h, 640, 480);
    EXPECT_EQ(s.quarters, c.quarters) << c.w << "x" << c.h << " asked " << c.asked;
    EXPECT_EQ(s.cut, c.cut) << c.w << "x" << c.h << " asked " << c.asked;
  }
  EXPECT_EQ(scaled_length(640, 6), 960);
  EXPECT_EQ(scaled_length(480, 6), 720);
}

// Rows of single-letter pixels: '.' background, other letters colours.
std::vector<std::uint32_t> Pixels(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> px;
  for (const std::string& r : rows)
    for (char c : r) px.push_back(c == '.' ? 0u : static_cast<std::uint32_t>(c));
  return px;
}

std::vector<std::string> Rows(const std::vector<std::uint32_t>& px, std::size_t w) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < px.size(); i += w) {
    std::string r;
    for (std::size_t x = 0; x < w; ++x) r += px[i + x] ? static_cast<char>(px[i + x]) : '.';
    rows.push_back(r);
  }
  return rows;
}

TEST(BoldView, EachDrawnPixelGrowsOneDevicePixelRightAndDown) {
  const std::vector<std::uint32_t> plain = Pixels({
      "a....",
      ".....",
      "..b.c",
      ".....",
  });
  std::vector<std::uint32_t> out(plain.size(), 'x');
  bold_rows(plain.data(), 5, out.data(), 5, 5, 0, 4, 0);
  EXPECT_EQ(Rows(out, 5), (std::vector<std::string>{
                              "aa...",
                              "aa...",
                              "..bbc",  // the drawn pixel c keeps its colour
                              "..bbc",  // and the picture's edge cuts the growth
                          }));
}

TEST(BoldView, OnlyTheRowsAskedForAreWrittenFromThePlainPictureAboveThem) {
  const std::vector<std::uint32_t> plain = Pixels({
      "..d.",
      "....",
      "....",
  });
  std::vector<std::uint32_t> out(plain.size(), 'x');
  bold_rows(plain.data(), 4, out.data(), 4, 4, 1, 2, 0);
  // Row 1 takes d from the plain row above; rows 0 and 2 stay as they were,
  // and no growth cascades from bold pixels.
  EXPECT_EQ(Rows(out, 4), (std::vector<std::string>{"xxxx", "..dd", "xxxx"}));
}

TEST(BoldView, TheBackgroundIsAnyColourTheProgramChose) {
  const std::uint32_t blue = 0x0000AAu, white = 0xFFFFFFu;
  const std::vector<std::uint32_t> plain = {white, blue, blue, blue};
  std::vector<std::uint32_t> out(4, 0);
  bold_rows(plain.data(), 2, out.data(), 2, 2, 0, 2, blue);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{white, white, white, white}));
}

}  // namespace
}  // namespace qm
