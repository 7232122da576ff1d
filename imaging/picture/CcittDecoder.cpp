/*
 * Builds the decoder's lookup tables at compile time from the code lists and exports them through
 * the pointers the header declares. Each colour gets a table indexed by peek bits that gives the
 * code those bits begin with. There is also a white-step table that resolves a white terminating
 * code and the black one after it in one lookup. A change-step table gives up to two codes of
 * either colour. DecodeCCITTRuns passes DecodeCcittRow a sink that counts each black pixel into a
 * scaled output column.
 */
#include "imaging/picture/CcittDecoder.h"

#include <algorithm>
#include <array>

namespace {

// The bits are right-aligned, so shifting them left by the peek width minus length puts the code
// at the top of a peek-bit index.
struct Code {
  WORD bits;    // the code, right-aligned
  BYTE length;  // in bits
  WORD run;
};

// Terminating codes (runs 0 to 63) and make-up codes (64 to 1728) of each
// colour, and the extended make-up codes (1792 to 2560) that both share.
constexpr Code kExtendedMakeUp[] = {{0x0008, 11, 1792}, {0x000C, 11, 1856}, {0x000D, 11, 1920}, {0x0012, 12, 1984},
                                    {0x0013, 12, 2048}, {0x0014, 12, 2112}, {0x0015, 12, 2176}, {0x0016, 12, 2240},
                                    {0x0017, 12, 2304}, {0x001C, 12, 2368}, {0x001D, 12, 2432}, {0x001E, 12, 2496},
                                    {0x001F, 12, 2560}};

// Terminating codes come first, with the run equal to the index from 0 to 63, and the make-up
// codes follow.
constexpr Code kWhite[] = {
    {0x0035, 8, 0},    {0x0007, 6, 1},    {0x0007, 4, 2},    {0x0008, 4, 3},    {0x000B, 4, 4},    {0x000C, 4, 5},
    {0x000E, 4, 6},    {0x000F, 4, 7},    {0x0013, 5, 8},    {0x0014, 5, 9},    {0x0007, 5, 10},   {0x0008, 5, 11},
    {0x0008, 6, 12},   {0x0003, 6, 13},   {0x0034, 6, 14},   {0x0035, 6, 15},   {0x002A, 6, 16},   {0x002B, 6, 17},
    {0x0027, 7, 18},   {0x000C, 7, 19},   {0x0008, 7, 20},   {0x0017, 7, 21},   {0x0003, 7, 22},   {0x0004, 7, 23},
    {0x0028, 7, 24},   {0x002B, 7, 25},   {0x0013, 7, 26},   {0x0024, 7, 27},   {0x0018, 7, 28},   {0x0002, 8, 29},
    {0x0003, 8, 30},   {0x001A, 8, 31},   {0x001B, 8, 32},   {0x0012, 8, 33},   {0x0013, 8, 34},   {0x0014, 8, 35},
    {0x0015, 8, 36},   {0x0016, 8, 37},   {0x0017, 8, 38},   {0x0028, 8, 39},   {0x0029, 8, 40},   {0x002A, 8, 41},
    {0x002B, 8, 42},   {0x002C, 8, 43},   {0x002D, 8, 44},   {0x0004, 8, 45},   {0x0005, 8, 46},   {0x000A, 8, 47},
    {0x000B, 8, 48},   {0x0052, 8, 49},   {0x0053, 8, 50},   {0x0054, 8, 51},   {0x0055, 8, 52},   {0x0024, 8, 53},
    {0x0025, 8, 54},   {0x0058, 8, 55},   {0x0059, 8, 56},   {0x005A, 8, 57},   {0x005B, 8, 58},   {0x004A, 8, 59},
    {0x004B, 8, 60},   {0x0032, 8, 61},   {0x0033, 8, 62},   {0x0034, 8, 63},   {0x001B, 5, 64},   {0x0012, 5, 128},
    {0x0017, 6, 192},  {0x0037, 7, 256},  {0x0036, 8, 320},  {0x0037, 8, 384},  {0x0064, 8, 448},  {0x0065, 8, 512},
    {0x0068, 8, 576},  {0x0067, 8, 640},  {0x00CC, 9, 704},  {0x00CD, 9, 768},  {0x00D2, 9, 832},  {0x00D3, 9, 896},
    {0x00D4, 9, 960},  {0x00D5, 9, 1024}, {0x00D6, 9, 1088}, {0x00D7, 9, 1152}, {0x00D8, 9, 1216}, {0x00D9, 9, 1280},
    {0x00DA, 9, 1344}, {0x00DB, 9, 1408}, {0x0098, 9, 1472}, {0x0099, 9, 1536}, {0x009A, 9, 1600}, {0x0018, 6, 1664},
    {0x009B, 9, 1728},

};

// The longest codes here are 13 bits, which is why the black tables peek 13 bits.
constexpr Code kBlack[] = {
    {0x0037, 10, 0},    {0x0002, 3, 1},     {0x0003, 2, 2},     {0x0002, 2, 3},     {0x0003, 3, 4},
    {0x0003, 4, 5},     {0x0002, 4, 6},     {0x0003, 5, 7},     {0x0005, 6, 8},     {0x0004, 6, 9},
    {0x0004, 7, 10},    {0x0005, 7, 11},    {0x0007, 7, 12},    {0x0004, 8, 13},    {0x0007, 8, 14},
    {0x0018, 9, 15},    {0x0017, 10, 16},   {0x0018, 10, 17},   {0x0008, 10, 18},   {0x0067, 11, 19},
    {0x0068, 11, 20},   {0x006C, 11, 21},   {0x0037, 11, 22},   {0x0028, 11, 23},   {0x0017, 11, 24},
    {0x0018, 11, 25},   {0x00CA, 12, 26},   {0x00CB, 12, 27},   {0x00CC, 12, 28},   {0x00CD, 12, 29},
    {0x0068, 12, 30},   {0x0069, 12, 31},   {0x006A, 12, 32},   {0x006B, 12, 33},   {0x00D2, 12, 34},
    {0x00D3, 12, 35},   {0x00D4, 12, 36},   {0x00D5, 12, 37},   {0x00D6, 12, 38},   {0x00D7, 12, 39},
    {0x006C, 12, 40},   {0x006D, 12, 41},   {0x00DA, 12, 42},   {0x00DB, 12, 43},   {0x0054, 12, 44},
    {0x0055, 12, 45},   {0x0056, 12, 46},   {0x0057, 12, 47},   {0x0064, 12, 48},   {0x0065, 12, 49},
    {0x0052, 12, 50},   {0x0053, 12, 51},   {0x0024, 12, 52},   {0x0037, 12, 53},   {0x0038, 12, 54},
    {0x0027, 12, 55},   {0x0028, 12, 56},   {0x0058, 12, 57},   {0x0059, 12, 58},   {0x002B, 12, 59},
    {0x002C, 12, 60},   {0x005A, 12, 61},   {0x0066, 12, 62},   {0x0067, 12, 63},   {0x000F, 10, 64},
    {0x00C8, 12, 128},  {0x00C9, 12, 192},  {0x005B, 12, 256},  {0x0033, 12, 320},  {0x0034, 12, 384},
    {0x0035, 12, 448},  {0x006C, 13, 512},  {0x006D, 13, 576},  {0x004A, 13, 640},  {0x004B, 13, 704},
    {0x004C, 13, 768},  {0x004D, 13, 832},  {0x0072, 13, 896},  {0x0073, 13, 960},  {0x0074, 13, 1024},
    {0x0075, 13, 1088}, {0x0076, 13, 1152}, {0x0077, 13, 1216}, {0x0052, 13, 1280}, {0x0053, 13, 1344},
    {0x0054, 13, 1408}, {0x0055, 13, 1472}, {0x005A, 13, 1536}, {0x005B, 13, 1600}, {0x0064, 13, 1664},
    {0x0065, 13, 1728},

};

// Every pattern of peek bits that begins with a code maps to that code.
template <int Peek, std::size_t N>
constexpr std::array<CcittEntry, (1u << Peek)> MakeTable(const Code (&colourCodes)[N]) {
  // Value-initialised, so any pattern that no code begins with keeps length 0 and kind
  // kCcittInvalid.
  std::array<CcittEntry, (1u << Peek)> table{};
  auto enter = [&table](const Code& code) {
    // A 4-bit code in a 12-bit table gives a shift of 8, so all 256 patterns that start with it
    // map to it.
    const unsigned shift = Peek - code.length;
    const unsigned first = static_cast<unsigned>(code.bits) << shift;
    for (unsigned pattern = first; pattern < first + (1u << shift); ++pattern)
      table[pattern] = {code.run, code.length, static_cast<BYTE>(code.run < 64 ? kCcittTerminating : kCcittMakeUp)};
  };
  for (const Code& code : colourCodes) enter(code);
  // Both colours share the extended make-up codes, so they are entered into each table.
  for (const Code& code : kExtendedMakeUp) enter(code);
  return table;
}

constexpr auto kWhiteTable = MakeTable<kCcittWhitePeek>(kWhite);
constexpr auto kBlackTable = MakeTable<kCcittBlackPeek>(kBlack);

// Every pattern of white step bits: the white code it begins with, and where
// that is a terminating code followed by a black terminating one, both. The
// codes of a colour form a prefix code, so no pattern begins with two
// different pairs.
constexpr std::array<DWORD, (1u << kCcittWhiteStepPeek)> MakeWhiteSteps() {
  // Zero-initialised, so unmatched patterns are kind kCcittNoStep and take no bits.
  std::array<DWORD, (1u << kCcittWhiteStepPeek)> steps{};
  auto single = [](const Code& code) {
    const DWORD kind = code.run < 64 ? kCcittWhiteEnds : kCcittWhiteGoesOn;
    // For a single code, the bits to take and the white length are both the code's length, and the
    // black-run field stays 0.
    return code.length | static_cast<DWORD>(code.length) << 8 | static_cast<DWORD>(code.run) << 12 | kind << 30;
  };
  auto enter = [&steps](unsigned bits, unsigned length, DWORD step) {
    const unsigned shift = kCcittWhiteStepPeek - length;
    const unsigned first = bits << shift;
    for (unsigned pattern = first; pattern < first + (1u << shift); ++pattern) steps[pattern] = step;
  };
  for (const Code& code : kWhite) enter(code.bits, code.length, single(code));
  for (const Code& code : kExtendedMakeUp) enter(code.bits, code.length, single(code));
  for (const Code& white : kWhite) {
    for (const Code& black : kBlack) {
      const unsigned length = white.length + black.length;
      // Only pairs of two terminating codes are entered, with a non-empty black run, that fit in
      // 12 bits. DecodeCcittRow relies on every pair's black run being non-empty.
      if (white.run >= 64 || black.run >= 64 || black.run == 0 || length > kCcittWhiteStepPeek) continue;
      const DWORD step = length | static_cast<DWORD>(white.length) << 8 | static_cast<DWORD>(white.run) << 12 |
                         static_cast<DWORD>(black.run) << 24 | kCcittWhiteThenBlack << 30;
      // This runs after the single codes, so for these patterns the pair overwrites the white
      // code's single entry.
      enter((static_cast<unsigned>(white.bits) << black.length) | black.bits, length, step);
    }
  }
  return steps;
}

constexpr auto kWhiteSteps = MakeWhiteSteps();

// The code that the bits (left-aligned in 13) begin with in the colour's
// table; length 0 where none does.
constexpr CcittEntry CodeAt(unsigned colour, unsigned bits13) {
  // The white table indexes only 12 bits, so the lowest of the 13 is dropped.
  return colour ? kBlackTable[bits13] : kWhiteTable[bits13 >> 1];
}

// What a colour's 13 bits begin with: a code and, when the code after it
// ends within the bits as well, that one too.
constexpr DWORD ChangeStep(unsigned colour, unsigned bits13) {
  // Code length 0 means no code begins here, and the whole step is 0.
  const CcittEntry code = CodeAt(colour, bits13);
  if (code.length == 0) return 0;
  const unsigned terminating = code.kind == kCcittTerminating ? 1 : 0;
  unsigned used = code.length, first = terminating ? code.run : 0, runs = code.run, count = terminating,
           lastTerminating = terminating;
  // A terminating code flips the colour of the code that follows. The bits are shifted in as
  // zeros, so the check below accepts the second code only if it ends within the real 13 bits.
  const CcittEntry next = CodeAt(colour ^ terminating, (bits13 << code.length) & 0x1FFF);
  if (next.length != 0 && code.length + next.length <= kCcittChangePeek) {
    used += next.length;
    runs += next.run;
    lastTerminating = next.kind == kCcittTerminating ? 1 : 0;
    // For a make-up code followed by a terminating one, first covers both. White 64 (5 bits) then
    // white 3 (4 bits) gives first 67, runs 67, 9 bits used and count 1.
    if (lastTerminating && !terminating) first = runs;
    count += lastTerminating;
  }
  return first | runs << 12 | used << 24 | count << 28 | lastTerminating << 30;
}

constexpr std::array<DWORD, 2u << kCcittChangePeek> MakeChangeSteps() {
  // The index is the colour shifted left by 13 plus the bits, so white steps fill the first 8192
  // entries and black steps the next 8192.
  std::array<DWORD, 2u << kCcittChangePeek> steps{};
  for (unsigned colour = 0; colour < 2; ++colour)
    for (unsigned bits13 = 0; bits13 < (1u << kCcittChangePeek); ++bits13)
      steps[colour << kCcittChangePeek | bits13] = ChangeStep(colour, bits13);
  return steps;
}

constexpr auto kChangeSteps = MakeChangeSteps();

}  // namespace

const CcittEntry* const kCcittWhiteTable = kWhiteTable.data();
const CcittEntry* const kCcittBlackTable = kBlackTable.data();
const DWORD* const kCcittWhiteSteps = kWhiteSteps.data();
const DWORD* const kCcittChangeSteps = kChangeSteps.data();

// Returns the next row's position from DecodeCcittRow.
DWORD DecodeCCITTRuns(LONG xStart, LONG xEnd, LONG rowWidth, const BYTE* data, DWORD length, DWORD position,
                      WORD* columns, LONG numerator, LONG denominator) {
  return DecodeCcittRow(data, length, position, rowWidth, [&](LONG from, LONG to) {
    // Only pixels of each black run that fall in [xStart, xEnd) are counted. The 64-bit product
    // keeps the offset times numerator from overflowing. With a ratio of 1/2, pixels xStart and
    // xStart + 1 both land in column 0.
    for (LONG pixel = std::max(from, xStart); pixel < std::min(to, xEnd); ++pixel)
      ++columns[static_cast<std::int64_t>(pixel - xStart) * numerator / denominator];
  });
}
