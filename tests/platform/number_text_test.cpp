// Numbers a person writes: decimal only, and within the type they end in.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/number_text.h"

namespace pw {
namespace {

TEST(NumberText, WholeNumbersAreDigitsWithinTheirType) {
  EXPECT_EQ(ParseWhole<int>("0"), 0);
  EXPECT_EQ(ParseWhole<int>("2147483647"), 2147483647);
  EXPECT_EQ(ParseWhole<int>("-5"), -5);
  EXPECT_EQ(ParseWhole<uint64_t>("18446744073709551615"), UINT64_MAX);
  for (const char* bad : {"", "-", "0x10", " 5", "5 ", "+5", "1e3", "1.0", "2147483648", "--1", "٣"})
    EXPECT_EQ(ParseWhole<int>(bad), std::nullopt) << bad;
  for (const char* bad : {"-1", "-0", "18446744073709551616"})
    EXPECT_EQ(ParseWhole<uint64_t>(bad), std::nullopt) << bad;
}

TEST(NumberText, DecimalsArePlainAndFinite) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"5", 5},          {"0.25", 0.25},      {"-1.5", -1.5},  {"1.5e3", 1500}, {"2E-1", 0.2},
      {"0x10", {}},      {" 5", {}},          {"5 ", {}},      {"+5", {}},      {".5", {}},
      {"5.", {}},        {"1e", {}},          {"1e+3", {}},    {"inf", {}},     {"nan", {}},
      {"infinity", {}},  {"1e400", {}},       {"", {}},        {"1,5", {}},     {"--1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
  EXPECT_EQ(ParseDecimal("1e-400"), 0.0) << "too small to tell from 0 is 0";
  EXPECT_EQ(ParseDecimal("2", 0, 1), std::nullopt);
  EXPECT_EQ(ParseDecimal("-0.5", 0, 1), std::nullopt);
  EXPECT_EQ(ParseDecimal("1", 0, 1), 1.0);
}

}  // namespace
}  // namespace pw
