/*
 * Tests the hotspot trailer that HS_FileWriteHotspots appends to any file and HS_FileReadHotspots
 * reads back. The file keeps its own bytes and then gets a block, the block's length and a 16-byte
 * magic text. The block is a record count followed by records, and each record holds four
 * coordinates, two length-prefixed NUL-ended texts and a mode byte. The expected bytes are built
 * by hand from Le32, Record and Trailer. The tests cover exact layout, round trips, replacing an
 * earlier trailer, files past 4 GiB, text limits, malformed trailers, paths that cannot be opened,
 * and HS_SaveFile's choice by extension.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "HotspotFixtures.h"
#include "testing/SparseFile.h"
#include "testing/TempFolder.h"

namespace {

using hotspots::testing::Contents;
using hotspots::testing::MakeList;
using hotspots::testing::MessageBoxes;
using hotspots::testing::Spot;

// Four little-endian bytes. Negative values go through uint32, so -5 gives the bytes FB FF FF FF.
std::string Le32(std::int32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
  return out;
}

// A trailer made by hand, so that the writer is checked against the format
// and not against itself.
std::string Record(int l, int t, int r, int b, const std::string& name, const std::string& text2, char mode) {
  // Each length counts the terminating NUL, so "P1" is stored with length 3 and an empty text with
  // length 1.
  return Le32(l) + Le32(t) + Le32(r) + Le32(b) + Le32(static_cast<int>(name.size() + 1)) + name + '\0' +
         Le32(static_cast<int>(text2.size() + 1)) + text2 + '\0' + mode;
}
// The length field counts only the block, not itself or the magic. Le32(0) plus the magic is
// therefore the smallest possible ending, at 20 bytes.
std::string Trailer(const std::string& block) { return block + Le32(static_cast<int>(block.size())) + "MORVANT HOTSPOTS"; }

// The second spot covers a negative coordinate, two empty texts and a mode of 255, which must be
// stored as the single byte FF.
const std::vector<Spot> twoSpots = {{1, 2, 30, 40, "P1", "#12", 3}, {-5, 0, 7, 8, "", "", 255}};

class TrailerFile : public testing::Test {
 protected:
  // The full path of name inside this test's temporary folder.
  std::string Path(const std::string& name) { return folder / name; }

  layer::testing::TempFolder folder;
};

// The picture's bytes stay in front, unchanged, and the trailer follows them directly.
TEST_F(TrailerFile, WrittenBytesAreTheFormat) {
  folder.Write("pic.bmp", "BMpicture");
  HS_HANDLE list = MakeList(twoSpots);
  HS_FileWriteHotspots(list, Path("pic.bmp").c_str());
  HS_Delete(list);
  std::string expected = "BMpicture" + Trailer(Le32(2) + Record(1, 2, 30, 40, "P1", "#12", 3) +
                                               Record(-5, 0, 7, 8, "", "", '\xFF'));
  EXPECT_EQ(folder.Read("pic.bmp"), expected);
}

TEST_F(TrailerFile, ReadsBackWhatWasWrittenOnAnyFile) {
  // The sizes run from empty, to shorter and longer than a 20-byte ending, to all zeros. In each
  // case the file's own bytes must survive in front of the trailer.
  for (std::string content : {std::string(), std::string("x"), std::string(20, 'y'), std::string(5000, '\0')}) {
    SCOPED_TRACE(content.size());
    folder.Write("any.dat", content);
    HS_HANDLE list = MakeList(twoSpots);
    HS_FileWriteHotspots(list, Path("any.dat").c_str());
    HS_Delete(list);

    HS_HANDLE read = HS_New();
    HS_FileReadHotspots(read, Path("any.dat").c_str());
    EXPECT_EQ(Contents(read), twoSpots);
    HS_Delete(read);
    EXPECT_EQ(folder.Read("any.dat").substr(0, content.size()), content);
  }
}

// Writing to a path that does not exist creates a file that holds only the trailer.
TEST_F(TrailerFile, AMissingFileIsCreatedWithTheTrailerAlone) {
  HS_HANDLE list = MakeList(twoSpots);
  HS_FileWriteHotspots(list, Path("new.hsp").c_str());
  HS_Delete(list);
  HS_HANDLE read = HS_New();
  HS_FileReadHotspots(read, Path("new.hsp").c_str());
  EXPECT_EQ(Contents(read), twoSpots);
  HS_Delete(read);
}

// The second write finds the first trailer and replaces it. Because the new block is one record
// shorter, the file has to be truncated and not just overwritten.
TEST_F(TrailerFile, ASecondWriteReplacesTheFirstAndMayShortenTheFile) {
  folder.Write("pic.bmp", "BMpicture");
  HS_HANDLE list = MakeList(twoSpots);
  HS_FileWriteHotspots(list, Path("pic.bmp").c_str());
  HS_DeleteHotspot(list, 0);
  HS_FileWriteHotspots(list, Path("pic.bmp").c_str());
  HS_Delete(list);
  EXPECT_EQ(folder.Read("pic.bmp"), "BMpicture" + Trailer(Le32(1) + Record(-5, 0, 7, 8, "", "", '\xFF')));
}

// A picture of 4 GiB and more (a hole here, but for its last bytes): the
// trailer goes behind all of it and is read back from there, and a second
// write replaces it without taking a byte of the picture.
TEST_F(TrailerFile, PicturesOf4GiBAndMoreKeepEveryByte) {
  // 4 GiB plus 3 puts the trailer at offsets that do not fit in 32 bits. The sparse file is a hole
  // of 4 GiB followed by "END".
  const std::uintmax_t picture = (4ull << 30) + 3;
  ASSERT_TRUE(layer::testing::WriteSparseFile(Path("big.bmp"), picture - 3, "END"));
  HS_HANDLE list = MakeList(twoSpots);
  HS_FileWriteHotspots(list, Path("big.bmp").c_str());
  HS_DeleteHotspot(list, 0);
  HS_FileWriteHotspots(list, Path("big.bmp").c_str());
  HS_Delete(list);
  const std::string trailer = Trailer(Le32(1) + Record(-5, 0, 7, 8, "", "", '\xFF'));
  // An exact size shows that the first, longer trailer was removed completely and that no picture
  // byte was lost.
  EXPECT_EQ(std::filesystem::file_size(Path("big.bmp")), picture + trailer.size());
  std::string tail(3 + trailer.size(), '\0');
  std::ifstream in(Path("big.bmp"), std::ios::binary);
  // The check reads only the last bytes, which are "END" and the trailer, so the 4 GiB hole never
  // needs to be read.
  in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, "END" + trailer);
  HS_HANDLE read = HS_New();
  HS_FileReadHotspots(read, Path("big.bmp").c_str());
  EXPECT_EQ(Contents(read), (std::vector<Spot>{twoSpots[1]}));
  HS_Delete(read);
}

// Texts are cut to 98 bytes plus the NUL, so both the 120-byte name and the 99-byte text come back
// as 98 bytes.
TEST_F(TrailerFile, LongTextsAreCutTo98Bytes) {
  std::string name(120, 'n');
  std::string text2(99, 't');
  HS_HANDLE list = MakeList({{0, 0, 1, 1, name, text2, 0}});
  HS_FileWriteHotspots(list, Path("long").c_str());
  HS_Delete(list);
  std::string bytes = folder.Read("long");
  // The name's length field sits after the 4-byte count and the four 4-byte coordinates, at offset
  // 20. It holds 99, meaning 98 bytes plus the NUL.
  EXPECT_EQ(bytes.substr(4 + 16, 4), Le32(99));
  HS_HANDLE read = HS_New();
  HS_FileReadHotspots(read, Path("long").c_str());
  ASSERT_EQ(Contents(read).size(), 1u);
  EXPECT_EQ(Contents(read)[0].name, name.substr(0, 98));
  EXPECT_EQ(Contents(read)[0].text2, text2.substr(0, 98));
  HS_Delete(read);
}

TEST_F(TrailerFile, TextLengthsOf100OrMoreAreReadAs99) {
  // A length beyond the format's limit is taken as 99, as long as the block
  // still parses to its end.
  std::string name(98, 'a');
  // The name length says 150, but 98 bytes and a NUL follow it. Read as 99, it lands exactly on
  // the second text's length field, which is 1 (an empty text), and then on mode 2.
  std::string record = Le32(0) + Le32(0) + Le32(5) + Le32(5) + Le32(150) + name + '\0' + Le32(1) + '\0' + '\x02';
  folder.Write("odd", "pic" + Trailer(Le32(1) + record));
  HS_HANDLE read = HS_New();
  HS_FileReadHotspots(read, Path("odd").c_str());
  EXPECT_EQ(Contents(read), (std::vector<Spot>{{0, 0, 5, 5, name, "", 2}}));
  HS_Delete(read);
}

// Files whose end is not a whole trailer: each reads as none, leaves the
// list as it was, and gets a trailer appended behind everything it holds.
TEST_F(TrailerFile, WithoutAWholeTrailerNothingIsReadAndNothingOverwritten) {
  // This well-formed record is reused below to build a count that is too large and records that
  // are followed by stray bytes.
  std::string good = Record(1, 1, 2, 2, "a", "b", 0);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"20 bytes", std::string(4, '\0') + "MORVANT HOTSPOTS"},
      {"no magic", "picture" + Le32(4) + "MORVANT HOTSPOTX"},
      {"block before the file", "pic" + Le32(0) + Le32(100) + "MORVANT HOTSPOTS"},
      {"negative block length", "picture" + Le32(-8) + "MORVANT HOTSPOTS"},
      {"block shorter than a count", "picture" + Le32(2) + "MORVANT HOTSPOTS"},
      {"negative count", "pic" + Trailer(Le32(-1))},
      {"count beyond the block", "pic" + Trailer(Le32(2) + good)},
      {"records short of the block end", "pic" + Trailer(Le32(1) + good + "xx")},
      {"text length 0", "pic" + Trailer(Le32(1) + Le32(0) + Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(1) + '\0' + '\0')},
      {"text past the block", "pic" + Trailer(Le32(1) + Le32(0) + Le32(0) + Le32(1) + Le32(1) + Le32(60) + "abc")},
  };
  // A rejected trailer leaves the list as it was. Because nothing is recognised as a trailer, the
  // write appends behind all of the file's bytes, including the bad trailer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("f", c.bytes);
    HS_HANDLE list = MakeList({{9, 9, 9, 9, "keep", "", 1}});
    HS_FileReadHotspots(list, Path("f").c_str());
    EXPECT_EQ(Contents(list), (std::vector<Spot>{{9, 9, 9, 9, "keep", "", 1}}));
    HS_FileWriteHotspots(list, Path("f").c_str());
    HS_Delete(list);
    std::string after = folder.Read("f");
    EXPECT_EQ(after, c.bytes + Trailer(Le32(1) + Record(9, 9, 9, 9, "keep", "", 1)));
  }
}

// A path whose folder is missing is neither created nor written, and reading an absent file keeps
// the list's two spots.
TEST_F(TrailerFile, AFileThatCannotBeOpenedIsLeftAlone) {
  HS_HANDLE list = MakeList(twoSpots);
  HS_FileWriteHotspots(list, Path("missing/folder/pic").c_str());
  HS_FileReadHotspots(list, Path("absent").c_str());
  EXPECT_EQ(Contents(list), twoSpots);
  HS_Delete(list);
  EXPECT_FALSE(folder.Exists("missing"));
}

// The table gives, for each name, what HS_SaveFile returns and whether a trailer is added. Where
// it returns 0, the file stays at its 7 bytes of "content".
TEST_F(TrailerFile, SaveFileChoosesTheWayByExtension) {
  MessageBoxes boxes;
  struct Case {
    const char* name;
    int result;
    bool trailer;
  } cases[] = {
      {"pic.bmp", 1, true}, {"pic.PCX", 1, true}, {"a.b.c", 1, true},
      {"pic.hs", 0, false}, {"pic.TXT", 0, false}, {"pic", 0, false}, {"pic.", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(c.name, "content");
    HS_HANDLE list = MakeList(twoSpots);
    EXPECT_EQ(HS_SaveFile(list, Path(c.name).c_str()), c.result);
    HS_Delete(list);
    std::string bytes = folder.Read(c.name);
    EXPECT_EQ(bytes.size() > 7, c.trailer);
    EXPECT_EQ(bytes.substr(0, 7), "content");
  }
  // No message box text was recorded for any of the names.
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
