// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;

struct OutputFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/qm_output_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

const std::vector<unsigned char> kBytes = {'n', 'e', 'w'};

TEST_F(OutputFile, NewFilesNeverReplaceAnything) {
  int e = -1;
  std::string error;
  ASSERT_TRUE(create_output_file(path("a.png"), kBytes, &e, &error)) << error;
  EXPECT_EQ(read(path("a.png")), "new");

  // Taken names, whatever is there, are left as they were.
  std::ofstream(path("taken")) << "keep";
  fs::create_symlink("nowhere", path("link"));
  for (const char* name : {"a.png", "taken", "link"}) {
    e = 0;
    EXPECT_FALSE(create_output_file(path(name), kBytes, &e, &error)) << name;
    EXPECT_EQ(e, EEXIST) << name;
  }
  EXPECT_EQ(read(path("taken")), "keep");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));

  // A folder that is not there: the error is not EEXIST, so no other name is tried.
  EXPECT_FALSE(create_output_file(path("missing/b.png"), kBytes, &e, &error));
  EXPECT_EQ(e, ENOENT);
  EXPECT_NE(error.find("missing/b.png"), std::string::npos) << error;
  EXPECT_EQ(names(), (std::vector<std::string>{"a.png", "link", "taken"}));  // nothing else left
}

// What is at the path decides between a replacement (a new file renamed over
// the old one) and writing in place; either way the content arrives, a
// symlink stays a link and nothing is left beside the target.
TEST_F(OutputFile, ReplacesWhereSafeAndWritesInPlaceElsewhere) {
  struct Case {
    const char* name;
    void (*setup)(const fs::path& dir);
    const char* write;   // the path written
    const char* file;    // where the content lands
    bool replaced;       // a new inode, renamed over the old file
  };
  const Case cases[] = {
      {"new file", [](const fs::path&) {}, "t", "t", true},
      {"old file", [](const fs::path& d) { std::ofstream(d / "t") << "old contents, longer"; }, "t", "t", true},
      {"symlink to a file",
       [](const fs::path& d) {
         std::ofstream(d / "real") << "old";
         fs::create_symlink("real", d / "t");
       },
       "t", "real", true},
      {"hard link",
       [](const fs::path& d) {
         std::ofstream(d / "t") << "old contents, longer";
         fs::create_hard_link(d / "t", d / "other");
       },
       "t", "other", false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    c.setup(dir);
    struct stat before {};
    const bool existed = ::stat(path(c.file).c_str(), &before) == 0;
    if (existed) ::chmod(path(c.file).c_str(), 0640);
    const std::vector<std::string> names_before = names();
    OutputStream out;
    std::string error;
    ASSERT_TRUE(out.open(path(c.write), &error)) << c.name << ": " << error;
    out.stream() << "trace";
    // Until it is finished, an old file is untouched.
    if (existed) {
      EXPECT_NE(read(path(c.file)), "trace") << c.name;
    }
    ASSERT_TRUE(out.finish(&error)) << c.name << ": " << error;
    EXPECT_EQ(read(path(c.file)), "trace") << c.name;
    struct stat after {};
    ASSERT_EQ(::stat(path(c.file).c_str(), &after), 0) << c.name;
    if (existed) {
      EXPECT_EQ(after.st_ino != before.st_ino, c.replaced) << c.name;
      EXPECT_EQ(after.st_mode & 07777, 0640u) << c.name;  // the old file's mode kept
    }
    std::vector<std::string> want = names_before;
    if (!existed) want.push_back(c.file);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names(), want) << c.name;  // no temporary left
  }
}

TEST_F(OutputFile, ALostWriteKeepsTheOldFileAndSaysWhy) {
  // Dropped before finishing (an error elsewhere): the old file stays.
  std::ofstream(path("t")) << "old";
  {
    OutputStream out;
    std::string error;
    ASSERT_TRUE(out.open(path("t"), &error)) << error;
    out.stream() << std::string(200000, 'x');
  }
  EXPECT_EQ(read(path("t")), "old");
  EXPECT_EQ(names(), (std::vector<std::string>{"t"}));

  // A full device: the loss is reported with the reason.
  OutputStream full;
  std::string error;
  ASSERT_TRUE(full.open("/dev/full", &error)) << error;
  full.stream() << std::string(100000, 'x');
  EXPECT_FALSE(full.finish(&error));
  EXPECT_NE(error.find("/dev/full: No space left on device"), std::string::npos) << error;
}

// A transcript read while it is written (a screen reader's): the old file
// stays until the first lines are safely written, then the new file is live
// under its name, and mode, link and folder are as for any replacement.
TEST_F(OutputFile, AnOutputReadWhileWrittenReplacesAtItsFirstLines) {
  std::ofstream(path("t")) << "old";
  fs::permissions(path("t"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("t", path("link"));
  OutputStream out;
  std::string error;
  ASSERT_TRUE(out.open(path("link"), &error, OutputStream::Reading::WhileWritten)) << error;
  out.stream() << "--- page 1";
  EXPECT_EQ(read(path("t")), "old");  // nothing safely written yet
  out.stream() << std::endl;
  EXPECT_EQ(read(path("t")), "--- page 1\n");
  out.stream() << "line" << std::endl;
  EXPECT_EQ(read(path("t")), "--- page 1\nline\n");
  ASSERT_TRUE(out.finish(&error)) << error;
  EXPECT_EQ(read(path("t")), "--- page 1\nline\n");
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_EQ(fs::status(path("t")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names(), (std::vector<std::string>{"link", "t"}));
}

TEST_F(OutputFile, InspectFindsOneFileBehindEverySpelling) {
  std::ofstream(path("f")) << "x";
  fs::create_hard_link(dir / "f", dir / "hard");
  fs::create_symlink("f", path("soft"));
  fs::create_symlink("later", path("dangling"));
  fs::create_directory(dir / "sub");
  fs::create_symlink("sub", path("alias"));
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"f", "f", true},           {"f", "hard", true},        {"f", "soft", true},
      {"dangling", "later", true}, {"sub/x", "alias/x", true}, {"f", "later", false},
      {"sub/x", "sub/y", false},  {"f", "sub/x", false},
  };
  for (const Case& c : cases) {
    OutputTarget a, b;
    std::string error;
    ASSERT_TRUE(inspect_output(path(c.a), a, &error)) << c.a << ": " << error;
    ASSERT_TRUE(inspect_output(path(c.b), b, &error)) << c.b << ": " << error;
    EXPECT_EQ(same_output_file(a, b), c.same) << c.a << " and " << c.b;
  }
  // Devices take any number of writers.
  OutputTarget n1, n2;
  ASSERT_TRUE(inspect_output("/dev/null", n1, nullptr));
  ASSERT_TRUE(inspect_output("/dev/null", n2, nullptr));
  EXPECT_FALSE(same_output_file(n1, n2));
  // What cannot be written, found without making anything.
  OutputTarget t;
  std::string error;
  EXPECT_FALSE(inspect_output(path("sub"), t, &error));
  EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
  EXPECT_FALSE(inspect_output(path("none/x"), t, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(names(), (std::vector<std::string>{"alias", "dangling", "f", "hard", "soft", "sub"}));
}

}  // namespace
}  // namespace qm
