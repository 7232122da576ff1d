// A where-used file of 4 GiB and more, as a catalogue of very many uses
// delivers it: the where-used search reads it whole, and a part whose use
// stands behind the first 4 GiB is found and leads to its page, in either
// program language. The file is the sample's own records behind a hole of
// more than 4 GiB, which the file system keeps as nothing.
#include <filesystem>
#include <string>

#include "Journey.h"
#include "testing/SparseFile.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::large_where_used_file_journey {
namespace {

namespace fs = std::filesystem;

// A record of the sample's where-used file: section VNW of rm46.prj (text 16,
// key 12, block 20, two flag columns in one byte).
constexpr unsigned long long kRecordLength = 49;

struct Language {
  const char* name;
  const char* code;
  const char* searchMenu;
  const char* whereUsedEntry;
  const char* caption;
  const char* ok;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const Language kGerman{"German", "D", "Suchen", "Verwendungsnachweis...", "Verwendungsnachweis", "OK"};
const Language kEnglish{"English", "GB", "Search", "Where used...", "Where used", "OK"};

class LargeWhereUsedFile : public Journey, public ::testing::WithParamInterface<Language> {};

TEST_P(LargeWhereUsedFile, APartWhoseUseStandsBeyond4GiBIsFound) {
  const Language& language = GetParam();
  const std::string file = (fs::path(system->Folder()) / "data" / "vnw.bin").string();
  const std::string sample = FileText(file);
  ASSERT_FALSE(sample.empty());
  const unsigned long long hole = ((4ull << 30) / kRecordLength + 1) * kRecordLength;
  ASSERT_TRUE(layer::testing::WriteSparseFile(file, hole, sample));

  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);
  ChooseMenu(viewer, {language.searchMenu, language.whereUsedEntry});
  TopWindow search = WaitForDialog(language.caption);
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  SearchWhereUsed(search, "RM-1001", language.ok);
  // One use of the model's column: taken at once, the viewer shows its page.
  EXPECT_TRUE(WaitUntilGone(search)) << "the search stays open";
  const SeenWindow page = WaitForText(viewer, "RM-1002");
  system->Screenshot("found");
  EXPECT_NE(page.Find("text", "RM-1001"), nullptr) << page.Dump();
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, LargeWhereUsedFile, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::large_where_used_file_journey
