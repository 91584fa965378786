// SPDX-License-Identifier: GPL-3.0-or-later
// The program in another language, end to end. This executable is built
// with a made-up catalogue in place of the German one: every English text
// with its small vowels and c accented (a -> ä, e -> é, ...), laid out by
// the same build step as the real catalogues. Every menu path of the tour
// must then show its pages in the same windows as in English, its labels
// and prompts translated, and nothing of it may change the English run.
// First, before <iomanip> (which gtest brings) declares std::quoted, which
// the front ends' qm::quoted calls would otherwise meet.
#include "apps/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/live_content.h"
#include "apps/translations.h"
#include "platform/controls.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"
#include "platform/utf8.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"

namespace qm {
namespace {

// The made-up translation (the msgfilter expression of the build).
std::string MadeUp(std::string_view english) {
  static const std::map<char, std::string> kAccented = {
      {'a', "ä"}, {'e', "é"}, {'i', "î"}, {'o', "ö"}, {'u', "ü"}, {'c', "ç"}};
  std::string out;
  for (char c : english) {
    const auto it = kAccented.find(c);
    out += it == kAccented.end() ? std::string(1, c) : it->second;
  }
  return out;
}

struct Ran {
  std::string transcript, trace;
  RunResult result;
};

Ran RunIn(const std::string& language, const campaign::TourPath& path) {
  std::ostringstream out, trace, transcript;
  HeadlessBackend backend(parse_key_script(path.keys), path.adapter, 3600000, out);
  StreamLines trace_lines(trace), transcript_lines(transcript);
  RunOptions options;
  options.trace = &trace_lines;
  options.trace_ops = {"OutTextXY"};
  options.transcript = &transcript_lines;
  if (!language.empty()) {
    options.language = language;
    options.texts = CompiledTexts(language);
  }
  Runtime rt(backend, options);
  Ran r;
  r.result = rt.run(QuantaMirage);
  r.transcript = transcript.str();
  r.trace = trace.str();
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

bool Accented(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Every menu path, on every display, runs the same way in the other
// language: it ends where the English ends, and each page comes in the
// window of its English page, with as many lines, none wider than the
// English measure; most pages are translated.
TEST(Language, EveryTourPathShowsItsPagesInTheirEnglishWindows) {
  for (const campaign::TourPath& path : campaign::Tour()) {
    SCOPED_TRACE(path.name);
    const Ran en = RunIn("en", path), de = RunIn("de", path);
    EXPECT_EQ(de.result.how, en.result.how);
    EXPECT_EQ(de.result.exit_code, en.result.exit_code);
    const auto el = Lines(en.transcript), dl = Lines(de.transcript);
    ASSERT_EQ(dl.size(), el.size());
    int pages = 0, translated = 0;
    bool in_translated_page = false;
    for (std::size_t i = 0; i < el.size(); ++i) {
      if (el[i].rfind("--- page", 0) == 0) {
        // The same window: its width follows line 1's letters (the Small
        // font's i is narrow), so only the right edge may move, and never
        // off the screen.
        int el_[4], dl_[4];
        std::sscanf(el[i].c_str(), "--- page %d %d %d %d", &el_[0], &el_[1], &el_[2], &el_[3]);
        std::sscanf(dl[i].c_str(), "--- page %d %d %d %d", &dl_[0], &dl_[1], &dl_[2], &dl_[3]);
        EXPECT_EQ(dl_[0], el_[0]);
        EXPECT_EQ(dl_[1], el_[1]);
        EXPECT_EQ(dl_[3], el_[3]);
        EXPECT_LT(dl_[2], path.adapter == Adapter::CGA ? 320 : 640) << dl[i];
        ++pages;
        in_translated_page = false;
        continue;
      }
      if (Accented(dl[i]) && !in_translated_page) {
        in_translated_page = true;
        ++translated;
      }
      EXPECT_LE(utf8::Length(dl[i]), 56) << dl[i];
    }
    if (pages > 0) {
      EXPECT_GT(translated, 0);
    }
  }
}

// Menu rows, labels on the pictures and key prompts come in the run's
// language; the keys they name stay the keys that work (the tour's keys
// drove the run above).
TEST(Language, LabelsMenusAndPromptsAreTranslated) {
  const campaign::TourPath path{"A1", Adapter::VGA, campaign::tour::kMenu + "A1{enter}"};
  const Ran de = RunIn("de", path), en = RunIn("en", path);
  for (const std::string english :
       {" A.Young diffraction experiment", " C.References", "PRESS THE  ENTER  KEY", "LASER GUN"}) {
    SCOPED_TRACE(english);
    EXPECT_NE(en.trace.find("\"" + english), std::string::npos);
    EXPECT_NE(de.trace.find("\"" + MadeUp(english)), std::string::npos);
  }
}

// The help panel (F1) is in the run's language, every line of it: its own,
// the program's keys, the chapters, and the keys of the page it is opened
// at, their names too. Outside a run it is English.
TEST(Language, TheHelpPanelIsTranslated) {
  LiveOptions live;
  for (const std::string_view start : {kDesktopChapterStart, kWebChapterStart}) {
    set_help(live, start);
    Pacer pace;
    Controls controls(pace, Pacer::kNormalSpeed, false);
    controls.set_help(live.help_keys, live.help_extra);
    for (const bool some_keys : {false, true}) {
      WaitKeys keys;
      if (some_keys) {
        for (const int key : {kKeyRight, kKeySpace, int{'q'}}) keys.accept(key);
        keys.set_go_on(kKeyRight);
      }
      controls.set_wait_keys(keys);
      const std::vector<std::string> english = controls.help_lines(true);
      std::vector<std::string> translated;
      std::ostringstream out;
      HeadlessBackend backend(KeyScript{}, Adapter::VGA, 0, out);
      RunOptions options;
      options.language = "de";
      options.texts = CompiledTexts("de");
      Runtime rt(backend, options);
      rt.run([&] { translated = controls.help_lines(true); });
      ASSERT_EQ(translated.size(), english.size());
      for (std::size_t i = 0; i < english.size(); ++i) EXPECT_EQ(translated[i], MadeUp(english[i]));
    }
  }
}

// The help panel draws the accented letters of its lines: each with its
// letter and its accent.
TEST(Language, TheHelpPanelDrawsAccentedLetters) {
  Frame picture;
  picture.rgb[14] = 0xFFFF55;
  picture.rgb[15] = 0xFFFFFF;
  const auto text_pixels = [&](const std::string& line) {
    std::vector<std::uint8_t> store;
    draw_help_panel(picture, {"KEYS", line}, store);
    return std::count(store.begin(), store.end(), std::uint8_t{15});
  };
  for (const auto& [accented, plain] : {std::pair{"  ü", "  u"}, {"  É", "  E"}, {"  ñ", "  n"}})
    EXPECT_GT(text_pixels(accented), text_pixels(plain)) << accented;
}

// A run with no language given is English, the same call for call.
TEST(Language, EnglishIsTheDefault) {
  const campaign::TourPath path = campaign::Tour()[4];
  const Ran none = RunIn("", path), en = RunIn("en", path);
  EXPECT_EQ(none.trace, en.trace);
  EXPECT_EQ(none.transcript, en.transcript);
  EXPECT_FALSE(Accented(none.transcript));
}

// The front ends take the language from the environment as the C library
// takes the messages' locale: LC_ALL, then LC_MESSAGES, then LANG, the
// first that is set and not empty; English where that names none of ours.
TEST(Language, TheEnvironmentPicksTheLanguage) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    const char* language;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},  {nullptr, nullptr, "fr_CA.UTF-8", "fr"},
      {nullptr, nullptr, "es_ES@euro", "es"},    {nullptr, nullptr, "de", "de"},
      {nullptr, "es_MX.UTF-8", "de_DE", "es"},   {"fr_FR.UTF-8", "es_ES", "de_DE", "fr"},
      {"", "", "fr_FR", "fr"},                   {"C", nullptr, "de_DE.UTF-8", "en"},
      {nullptr, nullptr, "it_IT.UTF-8", "en"},   {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "POSIX", "en"},         {nullptr, nullptr, "en_GB.UTF-8", "en"},
  };
  const auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.lc_all);
    set("LC_MESSAGES", c.lc_messages);
    set("LANG", c.lang);
    EXPECT_EQ(cli::language_from_environment(), c.language)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

TEST(Language, AnUnknownLanguageIsAUsageErrorNamingTheChoices) {
  for (const char* bad : {"xx", "DE", "de_DE", "", "english"}) {
    try {
      cli::parse_language(bad);
      ADD_FAILURE() << bad;
    } catch (const cli::UsageError& e) {
      EXPECT_NE(e.message.find("de, fr, es or en"), std::string::npos) << e.message;
    }
  }
  for (const char* good : {"de", "fr", "es", "en"}) EXPECT_EQ(cli::parse_language(good), good);
}

}  // namespace
}  // namespace qm
