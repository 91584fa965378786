// SPDX-License-Identifier: GPL-3.0-or-later
// The headless back end: key-script parser, scripted key timing, the line
// read over keys, and the PNG writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/png/png.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"

namespace qm {
namespace {

// An ordinary byte of the script; no value for the wait means the key is typed ahead, which the
// parser cases tell apart from a wait of 0.
ScriptKey key(int code, std::optional<std::int64_t> wait = std::nullopt) {
  return ScriptKey{static_cast<std::uint8_t>(code), wait, false};
}
// The second byte of an extended key. It has no wait of its own, since the wait sits on the 0
// before it.
ScriptKey scan(int code) { return ScriptKey{static_cast<std::uint8_t>(code), std::nullopt, true}; }

// --- key-script parser ---

struct ParseCase {
  const char* script;
  KeyScript keys;
};

TEST(KeyScript, ParsesValidScripts) {
  const ParseCase cases[] = {
      {"", {}},
      {"aQ 1", {key('a'), key('Q'), key(' '), key('1')}},
      {"{{", {key('{')}},
      {"}{{}", {key('}'), key('{'), key('}')}},
      {"{enter}{space}{esc}{bs}{tab}", {key(13), key(32), key(27), key(8), key(9)}},
      {"{up}{down}{left}{right}",
       {key(0), scan(72), key(0), scan(80), key(0), scan(75), key(0), scan(77)}},
      {"{home}{end}{pgup}{pgdn}{ins}{del}",
       {key(0), scan(71), key(0), scan(79), key(0), scan(73), key(0), scan(81), key(0), scan(82),
        key(0), scan(83)}},
      {"{f1}{f10}", {key(0), scan(59), key(0), scan(68)}},
      {"{Enter}{F2}{UP}", {key(13), key(0), scan(60), key(0), scan(72)}},
      {"{right*3}", {key(0), scan(77), key(0), scan(77), key(0), scan(77)}},
      {"{enter*2}", {key(13), key(13)}},
      {"{wait 250}a", {key('a', 250)}},
      {"{wait 0}a", {key('a', 0)}},
      // The wait belongs to the next key only: for an extended key, to its 0.
      {"a{wait 10}{right*2}b", {key('a'), key(0, 10), scan(77), key(0), scan(77), key('b')}},
      {"{wait 10}{wait 5}x", {key('x', 15)}},
      {"x{wait 10}", {key('x')}},
      {"\xe9\x01", {key(0xe9), key(1)}},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parse_key_script(c.script), c.keys) << "script: " << c.script;
  }
}

// The offset is that of the brace that opens the bad construct, not of the character that spoils
// it. In "{wait 5}{wait 99999999999999999999}" the first construct takes 8 characters, so the
// error is at 8; in "{{{up*}" the first two braces are a literal one, so it is at 2.
TEST(KeyScript, ReportsTheOffsetOfAMalformedConstruct) {
  const struct {
    const char* script;
    std::size_t offset;
  } cases[] = {
      {"{", 0},
      {"ab{enter", 2},
      {"{}", 0},
      {"abc{foo}", 3},
      {"{Wait}", 0},
      {"{wait}", 0},
      {"xy{wait }", 2},
      {"{wait -5}", 0},
      {"{wait 5x}", 0},
      {"{wait  5}", 0},
      {"{wait 5}{wait 99999999999999999999}", 8},
      {"{wait*2}", 0},
      {"{waiting}", 0},
      {"{{{up*}", 2},
      {"{up*0}", 0},
      {"{up*-1}", 0},
      {"{up*x}", 0},
      {"{up*2000000}", 0},
      {"{a*3}", 0},
      {"{f11}", 0},
      {"{enter}{ENTER }", 7},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      // Does not end the test, so the remaining scripts are still tried.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.offset(), c.offset) << "script: " << c.script << " (" << e.what() << ")";
    }
  }
}

// --- back end ---

constexpr std::int64_t kMs = 1000;

// The stream lives in the fixture so that it outlasts the back ends made from it and a test can
// read it afterwards. The frame stays empty: the key tests do not look at pixels.
struct HeadlessKeys : ::testing::Test {
  std::ostringstream out;
  Frame frame;
  // The limit is in milliseconds, while the clock the tests pass in counts microseconds; the
  // default is one hour of virtual time.
  HeadlessBackend make(const char* script, std::int64_t max_ms = 3600000, Adapter a = Adapter::VGA) {
    return HeadlessBackend(parse_key_script(script), a, max_ms, out);
  }
};

TEST_F(HeadlessKeys, TypedAheadKeysAreThereAtOnce) {
  HeadlessBackend b = make("ab{up}");
  std::int64_t now = 0;
  EXPECT_TRUE(b.key_waiting(frame, now));
  EXPECT_EQ(b.read_key(frame, now), 'a');
  EXPECT_EQ(b.read_key(frame, now), 'b');
  EXPECT_EQ(b.read_key(frame, now), 0);
  // The 0 has been read but its scan code has not, and that second half counts as a waiting key.
  EXPECT_TRUE(b.key_waiting(frame, now));
  EXPECT_EQ(b.read_key(frame, now), 72);
  EXPECT_EQ(now, 0);
  // Four reads but three keys: a, b and the extended one.
  EXPECT_EQ(b.keys_read(), 3);
}

// A wait runs from the moment the previous key was read, not from when that key became available.
TEST_F(HeadlessKeys, WaitedKeyCountsFromThePreviousRead) {
  HeadlessBackend b = make("a{wait 100}b");
  std::int64_t now = 40 * kMs;
  EXPECT_EQ(b.read_key(frame, now), 'a');  // read at 40 ms: b comes at 140 ms
  EXPECT_EQ(now, 40 * kMs);
  now = 139 * kMs;
  EXPECT_FALSE(b.key_waiting(frame, now));
  now = 140 * kMs;
  EXPECT_TRUE(b.key_waiting(frame, now));
  now = 500 * kMs;
  EXPECT_EQ(b.read_key(frame, now), 'b');  // already there: the clock stays
  EXPECT_EQ(now, 500 * kMs);
}

TEST_F(HeadlessKeys, ReadMovesTheClockToAWaitedKey) {
  HeadlessBackend b = make("{wait 300}{right}x");
  std::int64_t now = 120 * kMs;
  // Nothing has been read yet, so the wait runs from time 0 and not from the first poll at 120 ms.
  EXPECT_FALSE(b.key_waiting(frame, now));  // counted from start-up: there at 300 ms
  EXPECT_EQ(b.read_key(frame, now), 0);
  // The read itself moves the caller's clock from 120 ms to the key's time at 300 ms.
  EXPECT_EQ(now, 300 * kMs);
  EXPECT_EQ(b.keys_read(), 1);  // an extended key counts once its 0 is read
  EXPECT_TRUE(b.key_waiting(frame, now));
  EXPECT_EQ(b.read_key(frame, now), 77);
  EXPECT_EQ(b.keys_read(), 1);
  EXPECT_EQ(b.read_key(frame, now), 'x');
  EXPECT_EQ(now, 300 * kMs);
  EXPECT_EQ(b.keys_read(), 2);
}

TEST_F(HeadlessKeys, ReadWithTheScriptUsedUpStops) {
  HeadlessBackend b = make("a");
  std::int64_t now = 0;
  b.read_key(frame, now);
  try {
    b.read_key(frame, now);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind, Stop::ScriptDone);
  }
  // The read that failed is not counted.
  EXPECT_EQ(b.keys_read(), 1);
}

// Once the script is used up, exactly kIdlePollLimit polls answer false and the next one throws,
// which ends a program that would poll for ever. The time differs from poll to poll here, so a
// moving clock does not start the count again.
TEST_F(HeadlessKeys, PollsAfterTheScriptEndStopAfterTheLimit) {
  HeadlessBackend b = make("a");
  std::int64_t now = 0;
  b.read_key(frame, now);
  for (long i = 0; i < HeadlessBackend::kIdlePollLimit; ++i) ASSERT_FALSE(b.key_waiting(frame, now + i));
  try {
    b.key_waiting(frame, now);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind, Stop::ScriptDone);
  }
}

// Twice the idle limit passes without a stop because a key is still to come. The key is due far
// beyond the one hour limit of make, yet the poll at its time answers true: the time limit is not
// applied in key_waiting.
TEST_F(HeadlessKeys, PollsBeforeAWaitedKeyDoNotCount) {
  HeadlessBackend b = make("{wait 100000000}a");
  std::int64_t now = 0;
  for (long i = 0; i < 2 * HeadlessBackend::kIdlePollLimit; ++i) ASSERT_FALSE(b.key_waiting(frame, now));
  now = 100000000 * kMs;
  EXPECT_TRUE(b.key_waiting(frame, now));
}

// The limit itself is already too late: at 1999.999 ms sync passes, at 2000 ms it throws.
TEST_F(HeadlessKeys, TimeLimit) {
  HeadlessBackend b = make("{wait 5000}a", 2000);
  b.sync(frame, 1999 * kMs + 999);
  EXPECT_THROW(b.sync(frame, 2000 * kMs), Stop);
  std::int64_t now = 10 * kMs;
  try {
    b.read_key(frame, now);  // the key would come after the limit
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind, Stop::TimeLimit);
  }
  // The key was due at 5000 ms, but the clock moves only as far as the limit before the stop.
  EXPECT_EQ(now, 2000 * kMs);
}

TEST_F(HeadlessKeys, DisplayOnlyOnGraphicsAdapters) {
  for (Adapter a : {Adapter::VGA, Adapter::EGA, Adapter::CGA}) EXPECT_TRUE(make("", 1, a).open_display(640, 480));
  for (Adapter a : {Adapter::Herc, Adapter::None}) EXPECT_FALSE(make("", 1, a).open_display(640, 480));
  EXPECT_EQ(make("", 1, Adapter::CGA).adapter(), Adapter::CGA);
}

// The {left} gives two bytes, 0 and 75, and neither gets into the line, though the key is counted.
// The total of 7 is a, b, left, c and enter for the first line, then x and enter for the second.
TEST_F(HeadlessKeys, LineReadDropsExtendedKeysAndEndsAtEnter) {
  HeadlessBackend b = make("ab{left}c{enter}{wait 50}x{enter}");
  std::int64_t now = 0;
  EXPECT_EQ(b.read_line(frame, now, true), "abc");
  EXPECT_EQ(b.read_line(frame, now, false), "x");
  // The first line took no time, so the wait before x runs from 0, and the enter after it comes at
  // once.
  EXPECT_EQ(now, 50 * kMs);
  EXPECT_EQ(b.keys_read(), 7);
  EXPECT_THROW(b.read_line(frame, now, true), Stop);
}

// The stop passes out of read_line, so the caller gets no partial line, but the three keys read up
// to then stay counted.
TEST_F(HeadlessKeys, LineReadWithoutEnterStops) {
  HeadlessBackend b = make("abc");
  std::int64_t now = 0;
  EXPECT_THROW(b.read_line(frame, now, true), Stop);
  EXPECT_EQ(b.keys_read(), 3);
}

TEST_F(HeadlessKeys, StandardOutputLines) {
  HeadlessBackend b = make("");
  b.write_stdout("GRAPHRESULT  -2");
  b.write_stdout("");
  // Each call ends its line, so an empty text still gives a newline.
  EXPECT_EQ(out.str(), "GRAPHRESULT  -2\n\n");
}

// Through the platform layer: a KeyPressed loop sees the waited key at its
// time, and the run ends as a wait once the script is used up.
TEST_F(HeadlessKeys, RuntimePollLoopMeetsAWaitedKey) {
  // The wait is counted from the start of the run, as no key comes before it.
  HeadlessBackend b = make("{wait 30}z");
  std::ostringstream trace;
  StreamLines trace_lines(trace);
  RunOptions opts;
  opts.trace = &trace_lines;
  opts.trace_ops = {"KeyPressed", "ReadKey"};
  Runtime rt(b, opts);
  // The loop does nothing but poll, so the clock can reach 30 ms only if polling itself lets
  // virtual time pass.
  long polls = 0;
  const RunResult r = rt.run([&] {
    while (!KeyPressed()) ++polls;
    ReadKey();
    // The first read takes the z; this one finds the script used up. The runtime turns that stop
    // into a result of Waiting, so no exception reaches the test.
    ReadKey();
  });
  EXPECT_EQ(r.how, RunResult::Waiting);
  EXPECT_GT(polls, 0);
  EXPECT_GE(r.now_us, 30 * kMs);
  EXPECT_EQ(b.keys_read(), 1);
  const std::string t = trace.str();
  EXPECT_NE(t.find(" KeyPressed 0\n"), std::string::npos);
  // The number before the name is the time of the call, so the poll that first sees the key is the
  // one at 30 ms.
  EXPECT_NE(t.find("30 KeyPressed 1\n"), std::string::npos) << t.substr(t.size() - 200);
  // 122 is the code of z.
  EXPECT_NE(t.find(" ReadKey 122\n"), std::string::npos);
}

// --- PNG ---

struct DecodedPng {
  // Stays 0 x 0 without pixels when decoding fails, so the size checks of the caller fail as well.
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// Read back with libpng, which checks the signature and every chunk's CRC;
// the file must be plain 8-bit RGB.
DecodedPng decode_png(const std::string& path) {
  DecodedPng png;
  png_image image{};
  // libpng's simplified interface refuses an image whose version is not set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return png;
  }
  // Until it is overwritten on the next line, the format is the one libpng found in the file, so
  // the check has to come first.
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB without alpha";
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> raw(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows packed without gaps, which the loop below counts on.
  if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return png;
  }
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  // Three bytes make one pixel: 255, 128, 0 become 0xFF8000.
  for (std::size_t i = 0; i + 2 < raw.size(); i += 3) {
    png.rgb.push_back((std::uint32_t{raw[i]} << 16) | (std::uint32_t{raw[i + 1]} << 8) | raw[i + 2]);
  }
  return png;
}

TEST(PngEncode, InMemoryFileDecodesToTheFrame) {
  // A CGA-sized frame with a pattern that libpng's filters reshape row by row.
  std::vector<std::uint8_t> px(320 * 200);
  // Division and remainder bind tighter than the exclusive or, so the value is column / 7 xor row
  // % 4. Pixel 344 is column 24 of row 1: 3 xor 1 gives 2. Columns further right give values above
  // 15, so masking is tried here too.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i % 320) / 7 ^ (i / 320) % 4);
  Frame frame;
  frame.width = 320;
  frame.height = 200;
  frame.pixels = px.data();
  // The three channels start from different values, so a swap of red, green or blue would show. No
  // channel carries into the next: colour 15 is 0xF3F5F7.
  for (std::size_t i = 0; i < 16; ++i) frame.rgb[i] = static_cast<std::uint32_t>(0x101010 * i + 0x030507);
  std::vector<unsigned char> bytes;
  std::string error;
  ASSERT_TRUE(encode_png(frame, bytes, &error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> raw(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) << image.message;
  // A sample of 16 rows by 30 columns. Steps of 13 rows go through all four values of row % 4.
  for (int y = 0; y < 200; y += 13) {
    for (int x = 0; x < 320; x += 11) {
      const unsigned char* p = &raw[3 * static_cast<std::size_t>(y * 320 + x)];
      EXPECT_EQ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2], frame.color_of(x, y)) << x << "," << y;
    }
  }

  // An empty frame is refused and leaves no bytes behind.
  error.clear();
  // The vector still holds the file encoded above, so finding it empty afterwards shows that the
  // failed call cleared it.
  EXPECT_FALSE(encode_png(Frame{}, bytes, &error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(error.empty());
}

// Gives each test a new directory of its own, so that a listing shows exactly what the writer left
// there.
struct Png : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    // Has to be a writable array, since mkdtemp puts the chosen name in place of the X characters.
    char tmpl[] = "/tmp/qm_png_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A directory iterator promises no order; the tests expect one name at most, so the list is not
  // sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(Png, WritesEachPixelThroughThePalette) {
  // 5 x 3, not a multiple of anything, with indices above 15 masked.
  const std::uint8_t px[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 31};
  Frame frame;
  frame.width = 5;
  frame.height = 3;
  frame.pixels = px;
  // Red rises, green falls and blue rises more slowly, so the 16 colours all differ and a wrong
  // index or swapped channel shows. Colour 15 is red 255, green 0, blue 75; the last pixel, 31,
  // must come out as that one.
  for (std::size_t i = 0; i < 16; ++i) frame.rgb[i] = static_cast<std::uint32_t>(((i * 17) << 16) | ((255 - i * 17) << 8) | (i * 5));
  const std::string path = (dir / "f.png").string();
  std::string error;
  ASSERT_TRUE(write_png(path, frame, &error)) << error;
  const DecodedPng png = decode_png(path);
  ASSERT_EQ(png.width, 5);
  ASSERT_EQ(png.height, 3);
  ASSERT_EQ(png.rgb.size(), 15u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(png.rgb[static_cast<std::size_t>(y * 5 + x)], frame.color_of(x, y)) << x << "," << y;
  }
  EXPECT_EQ(files(), std::vector<std::string>{"f.png"});  // no temporary left behind

  // Overwrites an existing file with a whole new image.
  std::vector<std::uint8_t> big(640 * 480, 14);
  frame.width = 640;
  frame.height = 480;
  frame.pixels = big.data();
  ASSERT_TRUE(write_png(path, frame, &error)) << error;
  const DecodedPng again = decode_png(path);
  EXPECT_EQ(again.width, 640);
  EXPECT_EQ(again.height, 480);
  // The last pixel of the picture; at() throws if the decoded image is shorter, instead of reading
  // past its end.
  EXPECT_EQ(again.rgb.at(640 * 479 + 639), frame.rgb[14]);
}

// Three ways to fail: a missing parent directory, a frame without pixels, and a target that is a
// directory.
TEST_F(Png, FailureLeavesNoFile) {
  const std::uint8_t px[1] = {1};
  Frame frame;
  frame.width = frame.height = 1;
  frame.pixels = px;
  std::string error;
  EXPECT_FALSE(write_png((dir / "missing" / "f.png").string(), frame, &error));
  // The message has to name the path that could not be written.
  EXPECT_NE(error.find("missing/f.png"), std::string::npos) << error;

  EXPECT_FALSE(write_png((dir / "empty.png").string(), Frame{}, &error));
  EXPECT_TRUE(files().empty());

  // A name that is a directory cannot be opened for writing.
  std::filesystem::create_directory(dir / "d.png");
  // Clears the text of the earlier failures, so that a message found below must come from this
  // call.
  error.clear();
  EXPECT_FALSE(write_png((dir / "d.png").string(), frame, &error));
  EXPECT_FALSE(error.empty());
  // Only the directory made by the test is listed, so the failed write left no temporary file
  // beside it.
  EXPECT_EQ(files(), std::vector<std::string>{"d.png"});
  EXPECT_TRUE(std::filesystem::is_directory(dir / "d.png"));
}

}  // namespace
}  // namespace qm
