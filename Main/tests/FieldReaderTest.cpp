/*
 * Tests the catalogue's field reader, db().GetField, on records built from source text. Inside a
 * field, byte 1 followed by a kind number marks an element such as a variable, text number, text
 * key, insertion, assignment or link block. Each case opens a fresh database with one record "K"
 * and reads one of its fields. It then checks the bytes the reader wrote and, on failure, the
 * newest error code. The fixture first sets variables of every type and opens two dictionaries, so
 * that markers have values to resolve. Tests that build masters or clear the error trace reset
 * that shared global state themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "Main/tests/CatalogueFixture.h"

using varno::testing::Bytes;
using varno::testing::Quoted;
using varno::testing::Readable;
using varno::testing::Str;

namespace {

// Record "K" of eight fields; each case puts its bytes into one field, beside
// a field 5 to insert and a field 6 that inserts itself.
class FieldReaderTest : public varno::testing::CatalogueFixture {
 protected:
  // One variable of each type lets the variable markers show each type: the "Variables" case turns
  // C, L, F and B into "txt|-12|1.500000|FALSE|". The unknown name "none" and the DUD variable D
  // both come out empty there.
  void SetUp() override {
    CatalogueFixture::SetUp();
    vars().SetVar("C", VarValue::Text("txt"), VAR_CHAR);
    vars().SetVar("L", VarValue::Long(-12), VAR_LONG);
    vars().SetVar("F", VarValue::Float(1.5F), VAR_FLOAT);
    vars().SetVar("B", VarValue::Bool(0), VAR_BOOL);
    vars().SetVar("D", VarValue::Long(7), VAR_DUD);
    vars().SetVar("K", VarValue::Text("k1"), VAR_DUDCH);
    // Entry 7 and key "k1" back the text-number (kind 3) and text-key (kind 10) markers. Through
    // the DUD variable D and the DUDCH variable K, they also back text-variable markers (kind 4).
    OpenTexts(theGlobals.m_datadud, "duden.ddm", "dictionary\nlanguage \"D\"\n7 = \"Sieben\"\n");
    OpenTexts(theGlobals.m_datachdud, "dudench.ddm", "dictionary\nlanguage \"D\"\n\"k1\" = \"Ventil\"\n");
  }

  // Reads `field` of a record holding bytes there; false on a build failure.
  BOOL Read(int field, const std::string& bytes, CDynBuf& out, int hit = 0) {
    // Field 5 or 6 is left out when it is the field under test, so the case's bytes are that
    // field's only definition. Field 6 normally holds 1,14,6,1,14, which inserts field 6 into
    // itself.
    std::string source = "database\nfields 8\nrecord \"K\"\n";
    if (field != 5) source += "5 = \"five\"\n";
    if (field != 6) source += "6 = " + Quoted(Bytes({1, 14, 6, 1, 14})) + "\n";
    source += std::to_string(field) + " = " + Quoted(bytes) + "\n";
    // The counter gives every read its own file, k1.ddm, k2.ddm and so on. Many reads in one test,
    // as in the cut loop, therefore never reopen an earlier file.
    OpenDatabase(link, "k" + std::to_string(++built) + ".ddm", source, "K");
    // A hit of 0 reads the first record found for the key "K".
    return db().GetField(&link, hit, field, &out);
  }

  // Shared by Read and by the tests that call GetField directly; it refers to the database opened
  // last.
  DdmDbLink link;
  int built = 0;
};

// One row of the table: the field read, its bytes, and the expected code and output.
struct FieldCase {
  const char* name;
  int field;
  std::string bytes;
  // The output is compared even on failure, because the reader keeps what it wrote before the bad
  // marker. In "MarkerInFieldZero", the "a" before the marker stays.
  int code;  // 0: read; else the failure's code
  std::string out;  // what the reader wrote, also before a failure
};
// gtest prints this for a failing case; Readable makes the control bytes visible.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name << ": field " << c.field << " " << Readable(c.bytes); }

class FieldCases : public FieldReaderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldCases, DecodesOrFailsWithItsCode) {
  const FieldCase& c = GetParam();
  CDynBuf out;
  const BOOL ok = Read(c.field, c.bytes, out);
  EXPECT_EQ(ok, c.code == 0 ? TRUE : FALSE);
  // The code is compared only on failure; a successful read is judged by its output alone.
  if (c.code != 0) {
    EXPECT_EQ(NewestCode(), c.code);
  }
  EXPECT_EQ(Str(out), c.out);
}

// A text-number marker whose four bytes 7,0,0,0 name dictionary entry 7, so it reads as "Sieben".
const std::string kSeven = Bytes({1, 3, 7, 0, 0, 0, 1, 3});

// As the rows show, link blocks are accepted from field 4 up and assignments from field 2 up.
// Inside a link block, markers come out as 0 followed by a code: an opening 1,7 becomes 0,2, a
// closing 1,7 becomes 0,4, and 1,8 becomes 0,0x4D.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldCases,
    ::testing::Values(
        FieldCase{"PlainTextInFieldZero", 0, "Pumpe 12", 0, "Pumpe 12"},
        FieldCase{"MarkerInFieldZero", 0, Bytes({"a", 1, 11}), 86, "a"},
        FieldCase{"Variables", 2,
                  Bytes({1, 2, "C", 1, 2, "|", 1, 2, "L", 1, 2, "|", 1, 2, "F", 1, 2, "|", 1, 2, "B", 1, 2, "|", 1, 2,
                         "none", 1, 2, "|", 1, 2, "D", 1, 2}),
                  0, "txt|-12|1.500000|FALSE||"},
        FieldCase{"TextNumberAndKey", 1, kSeven + Bytes({"/", 1, 10, "k1", 1, 10}), 0, "Sieben/Ventil"},
        FieldCase{"TextVariables", 1, Bytes({1, 4, "D", 1, 4, 1, 4, "K", 1, 4, 1, 4, "none", 1, 4}), 0, "SiebenVentil"},
        // A variable of another type is logged and shows nothing.
        FieldCase{"TextVariableOfWrongType", 1, Bytes({"<", 1, 4, "C", 1, 4, ">"}), 0, "<>"},
        FieldCase{"TogglesAlternate", 1, Bytes({1, 11, 1, 11, 1, 11, 1, 12, 1, 12}), 0,
                  Bytes({0, 6, 0, 7, 0, 6, 0, 9, 0, 8})},
        FieldCase{"FieldInsertion", 1, Bytes({"<", 1, 14, 5, 1, 14, ">"}), 0, "<five>"},
        FieldCase{"LinkBlock", 4, Bytes({1, 7, "Text", 1, 8, "KEY", 1, 7}), 0,
                  Bytes({0, 2, "Text", 0, 0x4D, "KEY", 0, 4})},
        FieldCase{"LinkBlockClosedByAnotherKind", 4, Bytes({1, 7, "T", 1, 8, "K", 1, 9}), 0,
                  Bytes({0, 2, "T", 0, 0x4D, "K", 0, 5})},
        FieldCase{"LinkBlockWithoutTarget", 4, Bytes({1, 7, "T", 1, 7}), 117, Bytes({0, 2, "T"})},
        FieldCase{"LinkBlockAssignmentForTheScreen", 4,
                  Bytes({1, 25, "T", 1, 8, 1, 17, "N", 1, 5, "v", 1, 2, "x", 1, 2, 1, 5, 1, 26}), 0,
                  Bytes({0, 132, "T", 0, 0x4D, 0, 0x4E, "N", 0, 0x43, "v", 0, 0x41, "x", 0, 0x40, 0, 0x5B, 0, 135})},
        FieldCase{"LinkBlockVariableValue", 4, Bytes({1, 9, 1, 2, "C", 1, 2, 1, 2, "L", 1, 2, 1, 8, "k", 1, 9}), 0,
                  Bytes({0, 3, "txt", 0, 0x4D, "k", 0, 5})},
        FieldCase{"LinkBlockValueLeftOpen", 4, Bytes({1, 7, 1, 8, 1, 17, "N", 1, 5, "v", 1, 7}), 121,
                  Bytes({0, 2, 0, 0x4D, 0, 0x4E, "N", 0, 0x43, "v", 0, 4})},
        FieldCase{"LinkBlockAtEndOfFieldIsAccepted", 4, Bytes({1, 28, "T", 1, 8, "K"}), 0,
                  Bytes({0, 143, "T", 0, 0x4D, "K"})},
        FieldCase{"LinkBlockBelowFieldFour", 3, Bytes({1, 7, "T", 1, 8, "K", 1, 7}), 116, ""},
        FieldCase{"LinkBlockUnknownKind", 4, Bytes({1, 7, 1, 30}), 120, Bytes({0, 2})},
        FieldCase{"LinkBlockOpenedAtEnd", 4, Bytes({1, 29}), 87, Bytes({0, 145})},
        FieldCase{"AssignmentBelowFieldTwo", 1, Bytes({1, 17, "X", 1, 5, "'a'", 1, 5}), 95, ""},
        FieldCase{"AssignmentWithoutKindFive", 2, Bytes({1, 18, "X", 1, 6, "1", 1, 5}), 101, ""},
        FieldCase{"AssignmentValueNotClosed", 2, Bytes({1, 18, "X", 1, 5, "1"}), 87, ""},
        FieldCase{"AssignmentNameNotClosed", 2, Bytes({1, 19, "X"}), 104, ""},
        FieldCase{"AssignmentValueFails", 2, Bytes({1, 20, "X", 1, 5, "+", 1, 5}), 110, ""},
        FieldCase{"DudAsLongOverExistingDud", 2, Bytes({1, 6, "D", 1, 5, "3", 1, 5}), 115, ""},
        FieldCase{"MarkerAtEnd", 1, Bytes({"a", 1}), 87, "a"},
        FieldCase{"VariableNotClosed", 1, Bytes({1, 2, "C"}), 88, ""},
        FieldCase{"VariableWrongClose", 1, Bytes({1, 2, "C", 1, 4}), 90, ""},
        FieldCase{"TextNumberWrongClose", 1, Bytes({1, 3, 7, 0, 0, 0, 1, 4}), 473, ""},
        FieldCase{"TextNumberNoMarker", 1, Bytes({1, 3, 7, 0, 0, 0, 'x', 3}), 472, ""},
        FieldCase{"TextNumberCut", 1, Bytes({1, 3, 7, 0}), 87, ""},
        FieldCase{"TextKeyWrongClose", 1, Bytes({1, 10, "k1", 1, 11}), 31, ""},
        FieldCase{"FieldInsertionWrongClose", 1, Bytes({1, 14, 5, 1, 15}), 471, ""},
        FieldCase{"FieldInsertionNoMarker", 1, Bytes({1, 14, 5, 2, 14}), 470, ""},
        FieldCase{"UnknownKind", 1, Bytes({"a", 1, 5, "b"}), 131, "a"},
        FieldCase{"TextKeyNotClosed", 1, Bytes({1, 10, "k1"}), 30, ""},
        FieldCase{"BlockVariableNotClosed", 4, Bytes({1, 7, 1, 2, "C"}), 28, Bytes({0, 2})},
        FieldCase{"BlockTextKeyNotClosed", 4, Bytes({1, 7, 1, 10, "k1"}), 28, Bytes({0, 2})},
        FieldCase{"BlockTextKeyWrongClose", 4, Bytes({1, 7, 1, 10, "k1", 1, 11}), 29, Bytes({0, 2})},
        FieldCase{"BlockTextKey", 4, Bytes({1, 7, 1, 10, "k1", 1, 10, 1, 8, "K", 1, 7}), 0,
                  Bytes({0, 2, "Ventil", 0, 0x4D, "K", 0, 4})},
        FieldCase{"BlockVariableToggleLeftOpen", 4, Bytes({1, 7, 1, 8, 1, 17, "N", 1, 5, 1, 2, "x", 1, 5, 1, 7}), 122,
                  Bytes({0, 2, 0, 0x4D, 0, 0x4E, "N", 0, 0x43, 0, 0x41, "x", 0, 0x5B, 0, 4})},
        FieldCase{"BlockTextVariableToggleLeftOpen", 4, Bytes({1, 7, 1, 8, 1, 20, "N", 1, 4, "x", 1, 7}), 339,
                  Bytes({0, 2, 0, 0x4D, 0, 0x51, "N", 0, 0x42, "x", 0, 4})},
        FieldCase{"LeftNeighbourNotClosed", 1, Bytes({1, 21, "P~L"}), 127, ""},
        FieldCase{"LeftNeighbourWrongClose", 1, Bytes({1, 21, "P~L", 1, 22}), 128, ""},
        FieldCase{"RightNeighbourNotClosed", 1, Bytes({1, 22, "P~R"}), 129, ""},
        FieldCase{"RightNeighbourWrongClose", 1, Bytes({1, 22, "P~R", 1, 21}), 130, ""},
        FieldCase{"MasterInsertionWrongClose", 1, Bytes({1, 27, 5, 2, 1, 28}), 489, ""},
        FieldCase{"MasterInsertionNoMarker", 1, Bytes({1, 27, 5, 2, 2, 27}), 488, ""},
        FieldCase{"MasterInsertionEndsBehindField", 1, Bytes({1, 27, 5}), 87, ""},
        FieldCase{"TextVariableNotClosed", 1, Bytes({1, 4, "D"}), 91, ""},
        FieldCase{"TextVariableWrongClose", 1, Bytes({1, 4, "D", 1, 2}), 94, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A field that inserts itself ends at a depth limit instead of exhausting
// the stack.
TEST_F(FieldReaderTest, SelfInsertionIsRefusedWithTheDepthCode) {
  CDynBuf out;
  // Field 6 inserts itself, so each reader starts another reader on the same bytes until the depth
  // limit stops it.
  EXPECT_FALSE(Read(6, Bytes({1, 14, 6, 1, 14}), out));
  // The deepest reader names the depth limit; every reader above it 119.
  EXPECT_EQ(NewestCode(), 541);
  // Walks the trace from newest to oldest. More than two nodes show that nested readers left their
  // own codes; fewer than 80 show that the limit cut the nesting short.
  int nodes = 0;
  for (CErrorTrace* node = theGlobals.m_error_trace_newest; node != nullptr; node = node->older) ++nodes;
  EXPECT_GT(nodes, 2);
  EXPECT_LT(nodes, 80);
}

// A damaged field ends in an error code wherever it is cut, never in a read
// past its end.
TEST_F(FieldReaderTest, EveryCutOfAFieldFailsCleanlyOrDecodes) {
  // One field holding most kinds of marker, so that cuts land inside every kind of element.
  const std::string field = Bytes({"a", 1, 2, "C", 1, 2, 1, 3, 7, 0, 0, 0, 1, 3, 1, 4, "D", 1, 4, 1, 10, "k1", 1, 10,
                                   1, 11, 1, 14, 5, 1, 14, 1, 21, "L", 1, 21, 1, 27, 5, 2, 1, 27, 1, 17, "S", 1, 5,
                                   "\"v\"", 1, 5, 1, 7, "t", 1, 8, 1, 18, "N", 1, 5, 1, 2, "x", 1, 2, 1, 5, 1, 7});
  CDynBuf out;
  // The whole field must decode; otherwise the cuts below would not test damage.
  ASSERT_TRUE(Read(4, field, out)) << NewestCode();
  // Every prefix from one byte up to one short of the whole is read. The result is ignored: only
  // an error code or a decode may come out, never a read past the end.
  for (size_t cut = 1; cut < field.size(); ++cut) {
    Read(4, field.substr(0, cut), out);
    // Clearing the trace keeps each cut's codes from piling onto the previous ones.
    CErrorTrace::RemoveAll();
  }
}

TEST_F(FieldReaderTest, AssignmentsSetTheirVariablesWithTheirTypes) {
  CDynBuf out;
  // S takes 'x' plus field 5 ("five"). N takes 6 under kind 6, Q takes "k1" under kind 24, and T
  // takes TRUE under kind 20. The a and b around them are plain text.
  const std::string field =
      Bytes({"a", 1, 17, "S", 1, 5, "'x'", 1, 14, 5, 1, 14, 1, 5, 1, 6, "N", 1, 5, "6", 1, 5, 1, 24, "Q", 1, 5,
             "\"k1\"", 1, 5, 1, 20, "T", 1, 5, "TRUE", 1, 5, "b"});
  ASSERT_TRUE(Read(2, field, out)) << NewestCode();
  // Assignments write nothing into the output, so only the plain text "ab" remains.
  EXPECT_EQ(Str(out), "ab");
  VarValue v;
  EXPECT_EQ(vars().GetVar("S", &v), VAR_CHAR);
  EXPECT_STREQ(v.text, "xfive");
  EXPECT_EQ(vars().GetVar("N", &v), VAR_LONG);  // kind 6 stores LONG, not DUD
  EXPECT_EQ(v.lval, 6);
  EXPECT_EQ(vars().GetVar("Q", &v), VAR_DUDCH);
  EXPECT_EQ(vars().GetVar("T", &v), VAR_BOOL);
  // Reading the field leaves the link's current line at 0.
  EXPECT_EQ(link.cur_line, 0);
}

TEST_F(FieldReaderTest, NeighbourKeysGoToTheInterpreterAndTheVariables) {
  CDynBuf out;
  // Kinds 21 and 22 hold the left and right neighbour keys; they too write nothing into the
  // output.
  ASSERT_TRUE(Read(1, Bytes({1, 21, "P~L", 1, 21, 1, 22, "P~R", 1, 22}), out));
  EXPECT_EQ(Str(out), "");
  EXPECT_STREQ(db().m_leftneighbour, "P~L");
  EXPECT_STREQ(db().m_rightneighbour, "P~R");
  VarValue v;
  EXPECT_EQ(vars().GetVar("RIGHTNEIGHBOUR", &v), VAR_CHAR);
  EXPECT_STREQ(v.text, "P~R");
}

TEST_F(FieldReaderTest, MissingFieldsReadEmptyAndTheFieldCountIsLogged) {
  CDynBuf out;
  ASSERT_TRUE(Read(1, "x", out));
  // A stale value shows that each empty read below clears the buffer rather than leaving it alone.
  out = "stale";
  EXPECT_TRUE(db().GetField(&link, 0, 3, &out));  // empty field
  EXPECT_EQ(out.GetLength(), 0);
  EXPECT_TRUE(db().GetField(&link, 5, 1, &out));  // no such hit
  EXPECT_EQ(out.GetLength(), 0);
  // With "fields 8", numbers run 0 to 7, so field 8 lies past the last field. It reads empty and
  // is only logged.
  EXPECT_TRUE(db().GetField(&link, 0, 8, &out));  // the field count itself
  EXPECT_EQ(out.GetLength(), 0);
  EXPECT_EQ(theGlobals.m_error_trace_newest, nullptr);
  EXPECT_TRUE(dialog->shown.empty());  // logged only
}

TEST_F(FieldReaderTest, ElementsOfTheListFieldAreFieldsFromFour) {
  // "list 4" makes field 4 a list whose elements are read as fields 4, 5 and 6; fields past the
  // last element read empty.
  OpenDatabase(link, "list.ddm", "database\nfields 5\nlist 4\nrecord \"K\"\n4 = [\"e0\", \"e1\", \"e2\"]\n", "K");
  CDynBuf out;
  for (const auto& [field, text] : std::initializer_list<std::pair<int, const char*>>{
           {4, "e0"}, {6, "e2"}, {7, ""}, {40, ""}}) {
    EXPECT_TRUE(db().GetField(&link, 0, field, &out));
    EXPECT_EQ(Str(out), text) << field;
  }
}

TEST_F(FieldReaderTest, PartsMasterInsertionTriesTheSecondMaster) {
  DdmDbLink& master = NewLink();
  DdmDbLink& master2 = NewLink();
  OpenDatabase(master, "tsp.ddm", "database\nfields 3\nrecord \"P1\"\n2 = \"Schraube\"\n", "P1");
  OpenDatabase(master2, "tsp2.ddm", "database\nfields 3\nrecord \"P2\"\n2 = \"Mutter\"\n", "P2");
  theGlobals.m_pstamm = &master;
  theGlobals.m_pstamm2 = &master2;
  // A master insertion with 5 and 2: the record's field 5 supplies the key, and field 2 of the
  // master record found under it is inserted, as the results below show.
  const std::string insert = Bytes({1, 27, 5, 2, 1, 27});
  std::string source = "database\nfields 8\nrecord \"K\"\n1 = " + Quoted("[" + insert + "]") + "\n5 = \"P2\"\n";
  source += "record \"K\"\n1 = " + Quoted(insert) + "\n5 = \"P1\"\n";
  OpenDatabase(link, "parts.ddm", source, "K");
  CDynBuf out;
  // Key "P2" is not in the first master, so the reader falls back to the second and inserts
  // "Mutter".
  EXPECT_TRUE(db().GetField(&link, 0, 1, &out));
  EXPECT_EQ(Str(out), "[Mutter]");
  // Hit 1 is the second record, whose key "P1" lies in the first master.
  EXPECT_TRUE(db().GetField(&link, 1, 1, &out));
  EXPECT_EQ(Str(out), "Schraube");
  // Without the first master nothing is inserted, and the second is not tried.
  master.dbc->DdmDbDelete(1);
  // Clearing dbc leaves the first master without a database; the reader then inserts nothing and
  // does not fall back.
  master.dbc = nullptr;
  EXPECT_TRUE(db().GetField(&link, 0, 1, &out));
  EXPECT_EQ(Str(out), "[]");
  // Resetting the global master pointers keeps later tests from reaching links that belong to this
  // test.
  theGlobals.m_pstamm = nullptr;
  theGlobals.m_pstamm2 = nullptr;
}

}  // namespace
