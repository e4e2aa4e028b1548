// The settings routines over real profile files: defaults, the 253-character limit,
// keys that differ in case only, numbers as decimal text, texts longer than a Str255
// written whole, and writes that fail quietly.
#include <string>

#include <gtest/gtest.h>

#include "common/settings.h"
#include "platform/testing.h"
#include "support/fixtures.h"

namespace {

// The tests write through the settings routines or straight to a profile file, then check the
// value read back or the file's exact bytes. The fixture gives each test a temporary directory of
// its own and the path of an xr.ini in it. Settings are named by constants; the expected file
// texts show the section and key behind them, such as [XR] and A for XR_LIST_HEIGHT.
class Settings : public testing::Test {
 protected:
  xrtest::TempDir dir;
  // Initialised from dir, so dir has to stay declared before it.
  Str255 file{dir.file("xr.ini").c_str()};
};

TEST_F(Settings, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(ReadSettingNumber(file, XR_LIST_HEIGHT), 100);
  EXPECT_EQ(ReadSettingNumber(file, XR_CHECK_BITS), -1);
  EXPECT_EQ(ReadSettingText(file, POP_MAIL_ROOT).view(), "mail");
  // One file covers the remaining cases: a key that is there, a missing key in a section that
  // exists, and a section without keys.
  xrtest::write_file(dir.file("xr.ini"), "[XR]\r\nA=250\r\n[POP]\r\n");
  EXPECT_EQ(ReadSettingNumber(file, XR_LIST_HEIGHT), 250);
  EXPECT_EQ(ReadSettingNumber(file, XR_NORMAL_RIGHT), 500);
  EXPECT_EQ(ReadSettingText(file, POP_MAIL_ROOT).view(), "mail");
}

TEST_F(Settings, ADefaultTextComesBackUnchangedAlsoWhenEmpty) {
  EXPECT_EQ(ReadSettingText(file, "XR", "F", "").view(), "");
  EXPECT_EQ(ReadSettingText(file, "XR", "F", "Courier New").view(), "Courier New");
}

TEST_F(Settings, TextsAreReadWithAtMost253Characters) {
  std::string value(300, 'v');
  xrtest::write_file(dir.file("xr.ini"), "[N]\r\nA=" + value + "\r\n");
  Str255 text = ReadSettingText(file, N_COPY_CAPTION);
  EXPECT_EQ(text.length(), 253u);
  EXPECT_EQ(text.view(), value.substr(0, 253));
}

TEST_F(Settings, WhatOneSpellingWritesTheOtherReads) {
  WriteSettingText(file, XR_LAST_FOLDER, "Mail:priv");
  EXPECT_EQ(ReadSettingText(file, XR_LAST_FOLDER_READ).view(), "Mail:priv");
  WriteSettingText(file, XR_LAST_FOLDER_READ, "News: ampr.de.talk");
  // The second write replaces the line of the first instead of adding another, so both constants
  // reach the same key.
  EXPECT_EQ(xrtest::read_file(dir.file("xr.ini")), "[XR]\r\nD=News: ampr.de.talk\r\n");
}

TEST_F(Settings, NumbersAreWrittenAsTheirDecimalText) {
  WriteSettingNumber(file, XR_NORMAL_TOP, -5);
  WriteSettingNumber(file, XR_LIST_HEIGHT, 2147483647);
  EXPECT_EQ(xrtest::read_file(dir.file("xr.ini")), "[XR]\r\nT=-5\r\nA=2147483647\r\n");
  EXPECT_EQ(ReadSettingNumber(file, XR_NORMAL_TOP), -5);
  EXPECT_EQ(ReadSettingNumber(file, XR_LIST_HEIGHT), 2147483647);
}

TEST_F(Settings, WholeStr255ArgumentsReachTheFile) {
  Str255 longValue(std::string(255, 'w'));
  WriteSettingText(file, M_SUBJECT, longValue);
  EXPECT_EQ(xrtest::read_file(dir.file("xr.ini")), "[M]\r\nS=" + std::string(255, 'w') + "\r\n");
}

TEST_F(Settings, ANulTerminatedTextIsWrittenWholeHoweverLong) {
  // 6 + 250 + 9 = 265 characters, more than the 255 a Str255 can hold: a writer that went through
  // one would cut the path.
  std::string path = "/mail/" + std::string(250, 'p') + "/00000001";
  WriteSettingCText(file, M_FILE, path.c_str());
  // A null text is written as an empty value, the line "A=" below.
  WriteSettingCText(file, M_ADDRESS, nullptr);
  EXPECT_EQ(xrtest::read_file(dir.file("xr.ini")), "[M]\r\nF=" + path + "\r\nA=\r\n");
}

TEST_F(Settings, AWriteThatFailsKeepsTheOldValueAndReportsNothing) {
  WriteSettingNumber(file, XR_LIST_HEIGHT, 120);
  platform::testing::clear_write_faults();
  platform::testing::fail_write(1);
  WriteSettingNumber(file, XR_LIST_HEIGHT, 80);
  platform::testing::clear_write_faults();
  // Reading 80 here would mean that the injected fault had not reached the write.
  EXPECT_EQ(ReadSettingNumber(file, XR_LIST_HEIGHT), 120);
  // The directory does not exist, and the write must not create it.
  WriteSettingText(dir.file("nowhere/xr.ini").c_str(), XR_FONT_FACE, "Arial");
  EXPECT_FALSE(xrtest::file_exists(dir.file("nowhere/xr.ini")));
}

// A value with a line break would plant lines of its own: it is cut at the first CR or LF,
// by the writer of texts and by the writer of whole paths alike.
TEST_F(Settings, AValueIsCutAtItsFirstLineBreak) {
  // Lambdas without captures convert to plain function pointers, which gives both writers one
  // signature.
  struct Writer {
    const char* label;
    void (*write)(const Str255& file, const char* value);
  } writers[] = {
      {"WriteSettingText", [](const Str255& f, const char* v) { WriteSettingText(f, XR_LAST_FOLDER, Str255(v)); }},
      {"WriteSettingCText", [](const Str255& f, const char* v) { WriteSettingCText(f, XR_LAST_FOLDER, v); }},
  };
  struct Row {
    const char* label;
    const char* value;
    const char* stored;
  } rows[] = {
      {"CR LF", "a\r\nQ=0\r\nH", "a"},       {"CR", "a\rQ=0", "a"},
      {"LF", "a\nQ=0\n[N]\nC=x", "a"},      {"LF before CR", "ab\n\rQ=0", "ab"},
      {"a break first", "\r\n[M]\r\nA=x", ""}, {"none", "Mail:Eingang", "Mail:Eingang"},
  };
  for (const Writer& writer : writers) {
    for (const Row& row : rows) {
      // Every row starts from the same file, whose Q line is the one that the values try to
      // override.
      xrtest::write_file(dir.file("xr.ini"), "[XR]\r\nQ=5\r\n");
      writer.write(file, row.value);
      EXPECT_EQ(xrtest::read_file(dir.file("xr.ini")), "[XR]\r\nQ=5\r\nD=" + std::string(row.stored) + "\r\n")
          << writer.label << ", " << row.label;
      // Q=0 from a value must not win over the stored 5 when the file is read again.
      EXPECT_EQ(ReadSettingNumber(file, XR_CHECK_BITS), 5) << writer.label << ", " << row.label;
    }
  }
}

}  // namespace
