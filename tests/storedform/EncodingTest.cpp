// The two encodings and the neutral tree between them, without component classes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/storedform/BinaryFormat.h"
#include "platform/storedform/DescriptionSink.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/StoredForm.h"
#include "platform/storedform/TextFormat.h"

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(StoredFloat, EverySingleSurvivesTextAndBinaryBitForBit) {
  const float cases[] = {0.2f,
                         0.1f,
                         1000.0f,
                         45.0f,
                         -0.0f,
                         1.0f / 3.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         1e-30f,
                         123456789.0f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float f : cases) {
    // Every float is exactly representable as a long double, so any difference found below comes
    // from the conversions under test.
    const long double wide = f;
    const std::string text = FloatToText(wide);
    SCOPED_TRACE(text);
    // Never mistaken for an integer by the reader.
    EXPECT_NE(text.find_first_of(".EIN"), std::string::npos);
    const auto back = TextToFloat(text);
    ASSERT_TRUE(back);
    // An x87 long double has 10 bytes of value; the padding behind them is unspecified and must
    // stay out of the comparison.
    EXPECT_EQ(std::memcmp(&*back, &wide, 10), 0) << "text does not give back the same extended value";
    EXPECT_EQ(Bits(ToSingle(*back)), Bits(f));

    const auto from_bytes = DecodeExtended(EncodeExtended(wide));
    ASSERT_TRUE(from_bytes);
    EXPECT_EQ(Bits(ToSingle(*from_bytes)), Bits(f));
  }
}

TEST(StoredFloat, TextIsTheShortestExactDecimal) {
  // 0.2f is exactly 0.20000000298023223876953125. Twenty significant digits suffice to find that
  // extended value again; "0.2" would restore the single but not the extended.
  EXPECT_EQ(FloatToText(0.2f), "0.20000000298023223877");
  // The ".0" stays although the number is whole: "1000" would be read back as an integer.
  EXPECT_EQ(FloatToText(1000.0f), "1000.0");
  EXPECT_EQ(FloatToText(-0.0f), "-0.0");
  EXPECT_EQ(FloatToText(1.5e-20L), "1.5E-20");
  EXPECT_EQ(FloatToText(std::nanf("")), "NAN");
}

// Short decimals take a quicker path than the C library's; both round the same.
TEST(StoredFloat, ShortDecimalsRoundAsTheCLibraryDoes) {
  // A fixed seed repeats the same 20000 numbers in each run, so a failure can be reproduced.
  std::uint64_t seed = 12345;
  // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
  const auto next = [&seed] { return seed = seed * 6364136223846793005u + 1442695040888963407u; };
  for (int i = 0; i < 20000; ++i) {
    // From 1 to 19 digits: the largest such mantissa, 10^19 - 1, still fits in 64 unsigned bits.
    const int digits = 1 + static_cast<int>(next() % 19);
    // The first digit is 1 to 9, so there is no leading zero and the digit count is the true one.
    std::string mantissa = std::to_string(next() % 9 + 1);
    while (static_cast<int>(mantissa.size()) < digits) mantissa += static_cast<char>('0' + next() % 10);
    const int point = static_cast<int>(next() % (mantissa.size() + 1));
    // 0 to 60, less 30, gives exponents from -30 to 30.
    const int exponent = static_cast<int>(next() % 61) - 30;
    const std::string text = mantissa.substr(0, point) + "." + mantissa.substr(point) + "E" + std::to_string(exponent);
    // With the point in front the text needs a digit before it: mantissa "123", point 0 and
    // exponent -4 give "0.123E-4". With the point at the end it is "123.E-4", which must be read
    // too.
    const std::string full = (point == 0 ? "0" : "") + text;
    const auto got = TextToFloat(full);
    ASSERT_TRUE(got) << full;
    const long double expected = std::strtold(full.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&*got, &expected, 10), 0) << full;
  }
}

TEST(StoredFloat, ExtendedLayoutIsX87LittleEndian) {
  // Bytes 0 to 7 hold the significand, whose top bit is an explicit integer bit (0x80 in byte 7).
  // Bytes 8 and 9 hold sign and exponent: 0x3FFF is the bias 16383, meaning 2^0.
  const TExtendedBytes one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(EncodeExtended(1.0L), one);
  // Exponent 1 plus the bias is 0x4000, and the sign bit makes it 0xC000.
  const TExtendedBytes minus_two{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  EXPECT_EQ(EncodeExtended(-2.0L), minus_two);
  // An unnormal (exponent set, integer bit clear) is not a value any FPU writes.
  const TExtendedBytes unnormal{0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x3F};
  EXPECT_FALSE(DecodeExtended(unnormal));
}

TEST(StoredFloat, RoundingToSingleIsToNearestWithInfinityBeyondRange) {
  EXPECT_EQ(ToSingle(0.2L), 0.2f);
  const long double max = std::numeric_limits<float>::max();
  // Neighbouring floats are 2^104 apart at this end of the range. 2^102 is a quarter of that step
  // and rounds back down to the maximum.
  EXPECT_EQ(ToSingle(max + std::ldexp(1.0L, 102)), std::numeric_limits<float>::max());
  // 2^103 is exactly half a step. The tie goes to the even neighbour, which would be 2^128, out of
  // range for a single and so infinity.
  EXPECT_TRUE(std::isinf(ToSingle(max + std::ldexp(1.0L, 103))));
  // Well inside the range of the extended type, so it is the narrowing that gives infinity and not
  // the literal.
  EXPECT_TRUE(std::isinf(ToSingle(-1e4000L)));
  EXPECT_TRUE(std::isnan(ToSingle(std::numeric_limits<long double>::quiet_NaN())));
}

// A description using every value kind, as the text writer lays it out.
const char kSample[] =
    "object Form1: TForm1\n"
    "  Caption = 'Posi'#231#227'o da C'#226'mera em Z'\n"
    "  Quote = 'it''s'\n"
    "  Empty = ''\n"
    "  Long =\n"
    "    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n"
    "    'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' +\n"
    "    'cc'#10'd'\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Height = -11\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  NoStyle = []\n"
    "  Big = 4294967296\n"
    "  Small = -129\n"
    "  Visible = False\n"
    "  Enabled = True\n"
    "  Position.Y = 0.20000000298023223877\n"
    "  ViewFar = 1000.0\n"
    "  Far = -INF\n"
    "  object Cam: TOGLCamera\n"
    "    Left = 160\n"
    "  end\n"
    "  object TUnnamed\n"
    "    object Inner: TThing\n"
    "    end\n"
    "  end\n"
    "end\n";

// kSample has to stay in the writer's own layout. Other spellings parse as well but come back
// changed: $FF, for instance, is kept as the number 255 and not as it was typed.
TEST(StoredEncodings, TextToBinaryToTextIsByteIdentical) {
  const TStoredObject tree = ParseText(kSample);
  const std::string binary = FormatBinary(tree);
  EXPECT_TRUE(IsBinaryDescription(binary));
  EXPECT_EQ(FormatText(ParseBinary(binary)), kSample);
  // Formatting what was just parsed must also give the same bytes, so the binary form has one
  // spelling for this tree.
  EXPECT_EQ(FormatBinary(ParseBinary(binary)), binary);
}

TEST(StoredEncodings, TextReadsNonAsciiAsUtf8) {
  const TStoredObject tree = ParseText(kSample);
  // #231 is a code point, not a byte: it becomes the two UTF-8 bytes of ç.
  EXPECT_EQ(tree.Entries.at(0).Value.Text, "Posição da Câmera em Z");
  EXPECT_EQ(tree.Entries.at(1).Value.Text, "it's");
  // The three literals joined by '+' arrive as one string of 63 + 63 + 4 characters, with #10
  // turned into a line feed.
  EXPECT_EQ(tree.Entries.at(3).Value.Text, std::string(63, 'a') + std::string(63, 'b') + "cc\nd");
  // An object line without a colon gives the class alone, and the name stays empty.
  EXPECT_EQ(tree.Children.at(1).Name, "");
  EXPECT_EQ(tree.Children.at(1).ClassName, "TUnnamed");
}

TEST(StoredEncodings, BinaryIntegersTakeTheSmallestWidth) {
  struct Case {
    std::int64_t value;
    std::size_t payload;
  };
  // The values sit on both sides of each width's limit: 127 still fits in one signed byte, 128
  // needs two.
  const Case cases[] = {{0, 1},        {-128, 1},  {127, 1},       {128, 2},
                        {-32768, 2},   {32768, 4}, {INT32_MIN, 4}, {std::int64_t{INT32_MAX} + 1, 8},
                        {INT64_MIN, 8}};
  for (const Case& c : cases) {
    TStoredObject obj;
    obj.ClassName = "T";
    obj.Entries.push_back({"V", TStoredValue::Integer(c.value), {}});
    const std::string bytes = FormatBinary(obj);
    // signature, "T", empty name, "V", tag, payload, two ends
    EXPECT_EQ(bytes.size(), kBinarySignature.size() + 2 + 1 + 2 + 1 + c.payload + 2) << c.value;
    // A narrow payload must be sign-extended on reading: -128 is stored in one byte and has to
    // come back as -128, not 128.
    EXPECT_EQ(ParseBinary(bytes).Entries.at(0).Value.Int, c.value);
  }
}

TEST(StoredEncodings, HandEditedTextForms) {
  struct Case {
    const char* value;
    TStoredValue::Kind kind;
    const char* text;
    std::int64_t integer;
  };
  // The text and integer columns count only for the kinds that use them; elsewhere "" and 0 are
  // fillers. In "#$41#66" the first code is hexadecimal, 65 or 'A', and the second decimal, 'B'. A
  // point or an exponent makes a number a float even when it is whole, as in "1." and "2e3".
  const Case cases[] = {
      {"'a' + 'b'", TStoredValue::Kind::String, "ab", 0},
      {"'a' +\n\n   'b'", TStoredValue::Kind::String, "ab", 0},
      {"'line'#13#10'next'", TStoredValue::Kind::String, "line\r\nnext", 0},
      {"#$41#66", TStoredValue::Kind::String, "AB", 0},
      {"'Câmera'", TStoredValue::Kind::String, "Câmera", 0},  // UTF-8 typed straight in
      {"$FF", TStoredValue::Kind::Integer, "", 255},
      {"+7", TStoredValue::Kind::Integer, "", 7},
      {"true", TStoredValue::Kind::Ident, "true", 0},
      {"[ fsBold ,fsItalic ]", TStoredValue::Kind::Set, "", 0},
      {"1.", TStoredValue::Kind::Float, "", 0},
      {"2e3", TStoredValue::Kind::Float, "", 0},
      {"Inf", TStoredValue::Kind::Float, "", 0},
      {"nan", TStoredValue::Kind::Float, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The frame tests more leniency: keywords in capitals, a tab as indentation and CR LF line
    // ends.
    const TStoredObject tree = ParseText(std::string("OBJECT A: TA\r\n\tV = ") + c.value + "\r\nEND");
    const TStoredValue& v = tree.Entries.at(0).Value;
    EXPECT_EQ(v.ValueKind, c.kind);
    if (c.kind == TStoredValue::Kind::String || c.kind == TStoredValue::Kind::Ident) {
      EXPECT_EQ(v.Text, c.text);
    }
    if (c.kind == TStoredValue::Kind::Integer) {
      EXPECT_EQ(v.Int, c.integer);
    }
  }
}

// Position and code must match exactly, the problem just has to contain the given words.
// ParseDescription picks the encoding from the data, so a binary case without a valid signature
// passes ParseBinary instead, or it would be read as text. The parameter's type also selects the
// overload that returns a tree.
void ExpectReadError(std::string_view data, const std::string& where, TReadErrorCode code, const std::string& problem,
                     TStoredObject (*parse)(std::string_view) = ParseDescription) {
  try {
    parse(data);
    ADD_FAILURE() << "no error for " << testing::PrintToString(std::string(data));
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Position().ToString(), where) << e.what();
    EXPECT_EQ(e.Code(), code) << e.what();
    EXPECT_NE(e.Problem().find(problem), std::string::npos) << e.what();
  }
}

TEST(StoredEncodings, MalformedTextNamesLineColumnAndProblem) {
  using enum TReadErrorCode;
  struct Case {
    const char* text;
    const char* where;
    TReadErrorCode code;
    const char* problem;
  };
  // Columns count from 1. In "  X = 1.5.3" the value starts at column 7, yet the error is at 10,
  // where the second point spoils the number. An unterminated string is reported at its opening
  // quote: as Syntax when the line ends first, as Truncated when the data does.
  const Case cases[] = {
      {"", "1:1", Truncated, "Expected 'object' but found end of file"},
      {"object A: TA\n  X = 1\n", "3:1", Truncated, "Expected a value name or 'end' but found end of file"},
      {"object A: TA\n  X 1\nend", "2:5", Syntax, "Expected '='"},
      {"object A: TA\n  X = 'abc\nend", "2:7", Syntax, "Unterminated string"},
      {"object A: TA\n  X = 'abc", "2:7", Truncated, "Unterminated string"},
      {"object A: TA\n  X = 1.5.3\nend", "2:10", InvalidNumber, "Invalid number"},
      {"object A: TA\n  X = 99999999999999999999\nend", "2:7", OutOfRange, "Integer out of range"},
      {"object A: TA\n  X = #55296\nend", "2:7", InvalidCharacter, "Invalid character code"},  // a surrogate
      {"object A: TA\n  X = '\xC3('\nend", "2:7", InvalidUtf8, "not valid UTF-8"},
      {"object A: TA\n  X = 'a' +\nend", "3:1", Syntax, "Expected a string after '+'"},
      {"object A: TA\n  X = [a,]\nend", "2:10", Syntax, "Expected a set member"},
      {"object A: TA\n  X = @\nend", "2:7", InvalidCharacter, "Invalid character '@'"},
      {"object A: TA\n  X. = 1\nend", "2:6", Syntax, "Expected a value name after '.'"},
      {"object A: TA\nend\nend", "3:1", TrailingData, "Expected end of description"},
      {"object A: TA\n  X = =\nend", "2:7", Syntax, "Expected a value but found '='"},
      // The first error wins, however bad what follows it is: nothing after it is read.
      {"object A: TA\n  X 1\n@'", "2:5", Syntax, "Expected '='"},
      // A reference to a component named like a float would read back as the float.
      {"object NAN: TA\nend", "1:8", InvalidName, "Invalid component name 'NAN'"},
      {"object A: TA\n  object inf: TB\n  end\nend", "2:10", InvalidName, "Invalid component name 'inf'"},
      {"object A: TA\n  object B: TB\n  end\n  X = 1\nend", "4:3", Syntax,
       "Values must come before the objects inside"},
      {"object A: TA\n  object B: TB\n  end\n  1\nend", "4:3", Syntax, "Expected 'object' or 'end' but found '1'"},
      // Lines end with LF, CR LF or CR; a byte-order mark does not count as a column.
      {"object A: TA\r  X 1\rend", "2:5", Syntax, "Expected '='"},
      {"object A: TA\r\n\r\n  X 1\r\nend", "3:5", Syntax, "Expected '='"},
      {"\xEF\xBB\xBFobject A: TA\n  X 1\nend", "2:5", Syntax, "Expected '='"},
      {"\xEF\xBBobject A: TA\nend", "1:1", InvalidCharacter, "Invalid character #239"},
  };
  for (const Case& c : cases) ExpectReadError(c.text, c.where, c.code, c.problem);

  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "object A: TA\n";
  ExpectReadError(deep, "33:1", TooDeep, "Objects nested too deeply");

  // The other limits, each one past its end.
  namespace limits = description_limits;
  ExpectReadError("object A: TA\n  " + std::string(limits::kMaxIdent + 1, 'X') + " = 1\nend", "2:3", TooLong,
                  "Identifier too long");
  std::string members;
  // The <= gives one member more than allowed, and the "a" added below yet another.
  for (std::size_t i = 0; i <= limits::kMaxSetMembers; ++i) members += "a,";
  // "  X = [" fills 7 columns and each "a," takes 2, so the first member past the limit n starts
  // at column 8 + 2n.
  ExpectReadError("object A: TA\n  X = [" + members + "a]\nend", "2:" + std::to_string(8 + 2 * limits::kMaxSetMembers),
                  TooMany, "Too many set members");
  std::string siblings = "object A: TA\n";
  for (std::size_t i = 0; i < limits::kMaxObjects; ++i) siblings += "object B: TB\nend\n";
  ExpectReadError(siblings + "end", std::to_string(2 * limits::kMaxObjects) + ":1", TooMany, "Too many objects");
}

TEST(StoredEncodings, MalformedBinaryNamesOffsetAndProblem) {
  using namespace std::string_literals;
  const std::string sig(kBinarySignature);
  using enum TReadErrorCode;
  struct Case {
    std::string data;
    const char* where;
    TReadErrorCode code;
    const char* problem;
  };
  // Strings carry the s suffix because it keeps embedded zero bytes. After the 5-byte signature,
  // "\x02TA\x00" is the class name with its length and an empty name, offsets 5 to 8; "\x01V"
  // follows at 9 and the tag at 11. "\x02" and "1A" are separate literals because the escape would
  // otherwise take in the digits.
  const Case cases[] = {
      {sig + "\x02TA\x00\x01V\x0E"s, "offset 11", Syntax, "Invalid value tag 14"},
      {sig + "\x02TA\x00\x01V\x05\0\0\0\0\0\0\0\0\xFF\x3F\0\0"s, "offset 12", InvalidNumber, "Invalid extended float"},
      {sig + "\x02TA\x00\x01V\x06\xFF\xFF\xFF\x7F"s, "offset 11", TooLong, "String too long"},
      {sig + "\x02TA\x00\x01V\x06\x02\0\0\0\xC3(\0\0"s, "offset 16", InvalidUtf8, "not valid UTF-8"},
      {sig + "\x02"s + "1A"s, "offset 5", InvalidName, "Invalid class name"},
      {sig + "\x02TA\x00\x02V.\x01\x01\0\0"s, "offset 9", InvalidName, "Invalid value name"},
      {sig + "\x02TA\x00\x00\x00\x00"s, "offset 11", TrailingData, "Data after the end"},
      {sig + "\x02TA\x00\x01V\x07\x03INF\0\0"s, "offset 11", InvalidName, "Invalid identifier"},
      {sig + "\x02TA\x00\x01V\x01"s, "offset 12", Truncated, "Unexpected end of data"},
      {sig + "\x02TA\x03NaN\x00\x00"s, "offset 8", InvalidName, "Invalid component name 'NaN'"},
  };
  for (const Case& c : cases) ExpectReadError(c.data, c.where, c.code, c.problem);
  // Offset 4 is the version byte, right after the four letters.
  ExpectReadError("OGLF\x02", "offset 4", UnsupportedVersion, "Binary description version 2 is not supported",
                  ParseBinary);
  ExpectReadError("OGLF\x00\x02TA\x00\x00\x00"s, "offset 4", UnsupportedVersion,
                  "Binary description version 0 is not supported");
  ExpectReadError("OGLX", "offset 0", MissingSignature, "signature", ParseBinary);

  std::string deep = sig;
  for (int i = 0; i < 40; ++i) deep += "\x02TA\x00\x00"s;
  // One level is 5 bytes: length, two letters, empty name and the end of its values. The 33rd
  // object thus starts at 5 + 32 * 5 = 165.
  ExpectReadError(deep, "offset " + std::to_string(5 + 32 * 5), TooDeep, "Objects nested too deeply");
}

TEST(StoredEncodings, TextWithAByteOrderMarkReads) {
  const TStoredObject tree = ParseDescription(
      "\xEF\xBB\xBF"
      "object A: TA\r  X = 1\rend\r");
  EXPECT_EQ(tree.Name, "A");
  EXPECT_EQ(tree.Entries.at(0).Value.Int, 1);
}

// Counts what a reader hands on, keeping nothing.
struct TCountingSink final : TDescriptionSink {
  void BeginObject(std::string_view, std::string_view, const TSourcePos&) override { ++objects; }
  void Value(std::string_view, const TStoredValue&, const TSourcePos&) override { ++values; }
  void EndObject() override {}
  std::size_t objects = 0;
  std::size_t values = 0;
};

// False means refused for size. Any other read error also returns false, but fails the test
// through the expectations. Reading into the sink avoids building a tree for these large inputs.
bool Reads(std::string_view data) {
  TCountingSink sink;
  try {
    ParseDescription(data, sink);
    return true;
  } catch (const EReadError& e) {
    EXPECT_NE(e.Problem().find("Description too large"), std::string::npos) << e.what();
    EXPECT_EQ(e.Code(), TReadErrorCode::TooLarge) << e.what();
    return false;
  }
}

// Whatever one encoding accepts converts into something the other accepts:
// limits count the same thing in both. Near the limit: strings of control
// characters, which take 2 characters a byte in text and are written 32
// objects deep, and floats, which take 13 bytes in binary and 5 in text.
TEST(StoredEncodings, WhatEitherEncodingAcceptsTheOtherAcceptsToo) {
  TStoredObject root;
  root.ClassName = "TA";
  TStoredObject* inner = &root;
  for (int depth = 2; depth <= description_limits::kMaxDepth; ++depth) {
    // The pointer stays valid, since each Children list gets a single element and the parent is
    // not moved afterwards.
    inner = &inner->Children.emplace_back();
    inner->ClassName = "TA";
  }
  const std::string control(description_limits::kMaxString, '\x01');
  bool refused = false;
  // 64 merely stops the loop if no limit is ever met; the check after it then reports that.
  for (int strings = 1; strings < 64 && !refused; ++strings) {
    inner->Entries.push_back({"S", TStoredValue::String(control), {}});
    const std::string binary = FormatBinary(root);
    const std::string text = FormatText(root);
    SCOPED_TRACE(strings);
    refused = !Reads(binary);
    // Both forms of the same tree must be refused at the same number of strings, not merely at
    // some point.
    EXPECT_EQ(Reads(text), !refused);
    if (!refused) {
      EXPECT_EQ(ConvertDescription(binary, TDescriptionFormat::Text), text);
    }
  }
  EXPECT_TRUE(refused) << "the limit was never reached";

  std::string text = "object A: TA\n";
  std::size_t accepted = 0;
  // The text is kept between rounds while the step doubles: 1, 3, then 7 Mi lines of 5 bytes, so
  // the limit is met after few rounds.
  for (std::size_t step = 1u << 20;; step *= 2) {
    for (std::size_t i = 0; i < step; ++i) text += "X=1.\n";
    // "end" is added to a copy, so that the text itself can go on growing.
    if (!Reads(text + "end\n")) break;
    const std::string binary = ConvertDescription(text + "end\n", TDescriptionFormat::Binary);
    // A line of 5 bytes becomes 13: two for the name, one for the tag and ten for the float. A
    // limit on the plain size of the binary data would refuse what the text form was allowed.
    EXPECT_GT(binary.size(), 2 * text.size());
    EXPECT_TRUE(Reads(binary));
    accepted = text.size();
  }
  EXPECT_GT(accepted, 0u);
}

// The limit counts a string as the text it is written as: a description of
// strings alone is accepted in both encodings exactly while its text form
// fits, whatever the characters cost in text. Twelve captions of 1 MiB of
// ASCII are far inside it.
TEST(StoredEncodings, StringsCountAsTheTextTheyAreWrittenAs) {
  const std::string ascii(description_limits::kMaxString, 'x');
  TStoredObject twelve;
  twelve.ClassName = "TForm";
  twelve.Name = "Form";
  for (int i = 0; i < 12; ++i) {
    TStoredObject& label = twelve.Children.emplace_back();
    label.ClassName = "TLabel";
    label.Name = "Label" + std::to_string(i);
    label.Entries.push_back({"Caption", TStoredValue::String(ascii), {}});
  }
  EXPECT_TRUE(Reads(FormatText(twelve)));
  EXPECT_TRUE(Reads(FormatBinary(twelve)));

  struct Filler {
    const char* what;
    std::string character;  // in UTF-8
  };
  // The fillers cost differently in text: x is written as itself, a quote is doubled, and é turns
  // from two bytes into the four characters #233.
  const Filler fillers[] = {{"ASCII", "x"}, {"quotes", "'"}, {"e acute", "\xC3\xA9"}};
  for (const Filler& f : fillers) {
    SCOPED_TRACE(f.what);
    std::string text;
    while (text.size() + f.character.size() <= description_limits::kMaxString) text += f.character;
    TStoredObject root;
    root.ClassName = "TA";
    root.Name = "A";
    root.Entries.push_back({"S", TStoredValue::String(text), {}});
    // The text grows by the same amount with each string: the last count that fits.
    const std::size_t one = FormatText(root).size();
    root.Entries.push_back(root.Entries.back());
    const std::size_t each = FormatText(root).size() - one;
    // one - each is the fixed part, the object's own lines. With one = 110, each = 100 and a limit
    // of 1000 that is 10, and (1000 - 10) / 100 gives 9 strings: 910 characters fit, 1010 do not.
    const std::size_t fits = (description_limits::kMaxText - (one - each)) / each;
    root.Entries.resize(fits, root.Entries.back());
    const std::string binary = FormatBinary(root);
    const std::string written = FormatText(root);
    // These two confirm that the count is exactly the last that fits, which the checks below
    // depend on.
    ASSERT_LE(written.size(), description_limits::kMaxText);
    ASSERT_GT(written.size() + each, description_limits::kMaxText);
    EXPECT_TRUE(Reads(binary));
    EXPECT_TRUE(Reads(written));
    EXPECT_EQ(ConvertDescription(binary, TDescriptionFormat::Text), written);
    root.Entries.push_back(root.Entries.back());
    EXPECT_FALSE(Reads(FormatBinary(root))) << "one string more is past the limit";
  }
}

TEST(StoredEncodings, EveryTruncationOfABinaryDescriptionIsAnError) {
  const std::string binary = FormatBinary(ParseText(kSample));
  for (std::size_t length = 0; length < binary.size(); ++length) {
    // Short prefixes lack the signature and would be read as text: parse as binary.
    try {
      ParseBinary(std::string_view(binary).substr(0, length));
      ADD_FAILURE() << "no error at " << length;
    } catch (const EReadError& e) {
      const bool has_signature = length >= kBinarySignature.size();
      // Up to 4 bytes the signature itself is incomplete; from 5 on it is recognised and the data
      // after it is what breaks off.
      EXPECT_EQ(e.Code(), has_signature ? TReadErrorCode::Truncated : TReadErrorCode::MissingSignature) << e.what();
    }
  }
}

}  // namespace
