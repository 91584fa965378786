// SPDX-License-Identifier: GPL-3.0-or-later
// BGI-style graphics operations: the only drawing interface the program uses.
//
// Coordinates are relative to the current viewport and inclusive at both
// corners. Every operation is traced (when a trace is attached) with the
// arguments exactly as the caller passed them, and charged to the virtual
// clock by the period cost model (platform/cost_model.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Drivers (DetectGraph results).
inline constexpr int Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5,
                     IBM8514 = 6, HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10;
// Modes used here.
inline constexpr int CGAC0 = 0, EGAHi = 1, VGAHi = 2;

// GraphResult codes.
inline constexpr int grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3,
                     grInvalidDriver = -4, grNoLoadMem = -5, grNoScanMem = -6,
                     grNoFloodMem = -7, grFontNotFound = -8, grNoFontMem = -9,
                     grInvalidMode = -10, grError = -11, grIOerror = -12, grInvalidFont = -13,
                     grInvalidFontNum = -14;

// Fonts.
inline constexpr int DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3,
                     GothicFont = 4;
inline constexpr int HorizDir = 0, VertDir = 1;
inline constexpr int LeftText = 0, CenterText = 1, RightText = 2;
inline constexpr int BottomText = 0, TopText = 2;

// Lines and fills.
inline constexpr int SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
inline constexpr int NormWidth = 1, ThickWidth = 3;
inline constexpr int EmptyFill = 0, SolidFill = 1;

// Write modes (SetWriteMode: lines and rectangles) and PutImage modes.
inline constexpr int CopyPut = 0, NormalPut = 0, XORPut = 1, OrPut = 2, AndPut = 3, NotPut = 4;

// Colours.
inline constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                     LightGray = 7, DarkGray = 8, LightBlue = 9, LightGreen = 10,
                     LightCyan = 11, LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;

// Drivers and stroked fonts built into the binary, in the program's registration order.
enum class BuiltinDriver { CGA, EGAVGA, Herc, ATT, PC3270 };
enum class BuiltinFont { Gothic, SansSerif, Small, Triplex };
std::string_view ResourceName(BuiltinDriver d);  // "CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"
std::string_view ResourceName(BuiltinFont f);    // "Gothic", "SansSerif", "Small", "Triplex"

// Result: the driver or font number (>= 0), or a negative GraphResult code.
int RegisterBGIdriver(BuiltinDriver driver);
int RegisterBGIfont(BuiltinFont font);

void DetectGraph(int& driver, int& mode);
void InitGraph(int& driver, int& mode, const std::string& path);
void CloseGraph();
int GraphResult();  // reading clears it
std::string GraphErrorMsg(int code);

int GetMaxX();
int GetMaxY();

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();
void ClearDevice();

void SetColor(int color);
void SetBkColor(int color);
int GetColor();
void SetWriteMode(int mode);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);

void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);

void SetTextStyle(int font, int direction, int size);
void SetUserCharSize(int multx, int divx, int multy, int divy);
void SetTextJustify(int horiz, int vert);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// A saved screen rectangle. Owns its pixels; copies are deep, moves are cheap.
class ImageBlock {
 public:
  ImageBlock() = default;
  ImageBlock(int w, int h, std::vector<std::uint8_t> px) : w_(w), h_(h), px_(std::move(px)) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ == 0 || h_ == 0; }
  std::uint8_t at(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

// Bytes a block for the rectangle takes (the period layout: 4-byte header plus
// one bit per pixel per plane, rows padded to bytes).
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, ImageBlock& into);
void PutImage(int x, int y, const ImageBlock& image, int mode);

}  // namespace qm
