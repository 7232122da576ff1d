/*
 * Tests of the CWV4Var variable store: what a repeated SetVar does to type, flags and value;
 * lookup of names by case; the single snapshot and the trace variables written from it; the
 * assignment code written for one entry; the text dump; and a round trip in which the written code
 * runs back through the fixture's executor. Parameterised cases carry a name that both PrintTo and
 * the suite's name generator use, so a failing case is reported by that name.
 */
#include <gtest/gtest.h>

#include "Main/CWV4Var.h"
#include "Main/tests/Bytes.h"
#include "Main/tests/EngineFixture.h"

using varno::testing::Buf;
using varno::testing::Bytes;
using varno::testing::Str;

namespace {

// One SetVar call of a case and the result that call must return.
struct SetStep {
  VarValue value;
  BYTE type;
  BOOL result;
};

// A run of sets on the single variable A and the one entry that must remain after it.
struct TypeRuleCase {
  const char* name;
  std::vector<SetStep> steps;
  BYTE typeByte;  // the whole type byte afterwards
  LONG lval;      // checked for non-text types
  const char* text;
};
void PrintTo(const TypeRuleCase& c, std::ostream* os) { *os << c.name; }

class VarTypeRulesTest : public ::testing::TestWithParam<TypeRuleCase> {};

// Each step must return its expected result, and however many steps ran, exactly one entry
// remains; a case with text compares the text, any other compares the long value.
TEST_P(VarTypeRulesTest, ExistingVariableKeepsItsTypeAndGathersFlags) {
  const TypeRuleCase& c = GetParam();
  CWV4Var vars;
  for (const SetStep& step : c.steps) EXPECT_EQ(vars.SetVar("A", step.value, step.type), step.result);
  ASSERT_EQ(vars.Entries().size(), 1u);
  const VarEntry& entry = vars.Entries()[0];
  EXPECT_EQ(entry.type, c.typeByte);
  if (c.text != nullptr) EXPECT_STREQ(entry.value.text, c.text);
  else EXPECT_EQ(entry.value.lval, c.lval);
}

// VAR_UNKNOWN lets the first real type set later stand (UnknownTakesFirstType ends as VAR_DUD with
// 7), while VAR_UNKNOWN on a typed variable only ORs in its flags and keeps 4 rather than 99; a
// set of another type is refused and leaves type, flags and value as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, VarTypeRulesTest,
    ::testing::Values(
        TypeRuleCase{"OtherTypeRefused", {{VarValue::Long(3), VAR_LONG, TRUE}, {VarValue::Text("x"), VAR_CHAR, FALSE}},
                     VAR_LONG, 3, nullptr},
        TypeRuleCase{"UnknownTakesFirstType",
                     {{VarValue(), VAR_UNKNOWN, TRUE}, {VarValue::Long(7), VAR_DUD, TRUE}},
                     VAR_DUD, 7, nullptr},
        TypeRuleCase{"UnknownLaterOnlyAddsFlags",
                     {{VarValue::Long(4), VAR_LONG, TRUE}, {VarValue::Long(99), VAR_UNKNOWN | VAR_FLAG_TRACE, TRUE}},
                     VAR_LONG | VAR_FLAG_TRACE, 4, nullptr},
        TypeRuleCase{"FlagsAreNeverCleared",
                     {{VarValue::Text("a"), VAR_CHAR | VAR_FLAG_TRACE, TRUE}, {VarValue::Text("b"), VAR_CHAR, TRUE}},
                     VAR_CHAR | VAR_FLAG_TRACE, 0, "b"},
        TypeRuleCase{"RefusalKeepsTheText",
                     {{VarValue::Text("k"), VAR_DUDCH, TRUE}, {VarValue::Text("x"), VAR_CHAR | VAR_FLAG_SYSTEM, FALSE}},
                     VAR_DUDCH, 0, "k"}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting VAR_UNKNOWN again after the float neither retypes the variable nor replaces 1.5 with the
// empty value.
TEST(CWV4VarTest, FloatAfterDeclarationKeepsValueWhenDeclaredAgain) {
  CWV4Var vars;
  vars.SetVar("F", VarValue(), VAR_UNKNOWN);
  EXPECT_EQ(vars.GetVar("F", nullptr), VAR_UNKNOWN);
  EXPECT_TRUE(vars.SetVar("F", VarValue::Float(1.5F), VAR_FLOAT));
  EXPECT_TRUE(vars.SetVar("F", VarValue(), VAR_UNKNOWN | VAR_FLAG_SYSTEM));
  VarValue out;
  EXPECT_EQ(vars.GetVar("F", &out), VAR_FLOAT);
  EXPECT_EQ(out.fval, 1.5F);
}

// GetVar of a missing name returns VAR_UNKNOWN and leaves out at 42; "a" and "A" become two
// separate entries.
TEST(CWV4VarTest, MissingVariableLeavesTheOutputAndNamesDifferByCase) {
  CWV4Var vars;
  vars.SetVar("a", VarValue::Long(1), VAR_LONG);
  VarValue out = VarValue::Long(42);
  EXPECT_EQ(vars.GetVar("A", &out), VAR_UNKNOWN);
  EXPECT_EQ(out.lval, 42);
  EXPECT_TRUE(vars.SetVar("A", VarValue::Text("t"), VAR_CHAR));
  EXPECT_EQ(vars.GetVar("a", &out), VAR_LONG);
  EXPECT_EQ(vars.GetVar("A", &out), VAR_CHAR);
  EXPECT_STREQ(out.text, "t");
}

// A save with an empty list returns TRUE but holds no snapshot, and a restore then still succeeds.
// A second save while one is held returns FALSE and keeps the first, so the restore brings N back
// to 1, drops M (added after the save) and leaves no snapshot.
TEST(CWV4VarTest, SnapshotRestoresAndRefusesASecondOne) {
  CWV4Var vars;
  EXPECT_TRUE(vars.SaveSnapshot());  // an empty list makes no copy
  EXPECT_FALSE(vars.HasSnapshot());
  EXPECT_TRUE(vars.RestoreSnapshot());

  vars.SetVar("N", VarValue::Long(1), VAR_LONG);
  EXPECT_TRUE(vars.SaveSnapshot());
  vars.SetVar("N", VarValue::Long(2), VAR_LONG);
  EXPECT_FALSE(vars.SaveSnapshot());  // the first snapshot stays
  vars.SetVar("M", VarValue::Text("new"), VAR_CHAR);
  vars.RestoreSnapshot();
  VarValue out;
  EXPECT_EQ(vars.GetVar("N", &out), VAR_LONG);
  EXPECT_EQ(out.lval, 1);
  EXPECT_EQ(vars.GetVar("M", &out), VAR_UNKNOWN);
  EXPECT_FALSE(vars.HasSnapshot());
}

// Without a snapshot WriteTraceVars returns FALSE and leaves the buffer as it was. With one, it
// writes only variables traced at the save, with their values then: with none traced the buffer
// ends empty, and for T only 5 is written, not the later 6, in the same bytes WriteVarCode gives a
// traced LONG.
TEST(CWV4VarTest, TraceVarsComeFromTheSnapshotOnly) {
  CWV4Var vars;
  CDynBuf out = Buf("kept");
  EXPECT_FALSE(vars.WriteTraceVars(out));
  EXPECT_EQ(Str(out), "kept");

  vars.SetVar("U", VarValue::Long(1), VAR_LONG);
  vars.SaveSnapshot();
  EXPECT_TRUE(vars.WriteTraceVars(out));
  EXPECT_EQ(out.GetLength(), 0);
  vars.DiscardSnapshot();

  vars.SetVar("T", VarValue::Long(5), VAR_LONG | VAR_FLAG_TRACE);
  vars.SaveSnapshot();
  vars.SetVar("T", VarValue::Long(6), VAR_LONG);
  EXPECT_TRUE(vars.WriteTraceVars(out));
  EXPECT_EQ(Str(out), Bytes({0, 'O', "T", 0, 'C', "5", 0, '['}));
}

// One entry given straight to WriteVarCode and the exact bytes it must produce.
struct CodeCase {
  const char* name;
  VarValue value;
  BYTE type;
  std::string code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name << ": type " << static_cast<int>(c.type); }

class WriteVarCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(WriteVarCodeTest, WritesOneAssignmentStatement) {
  const CodeCase& c = GetParam();
  VarEntry entry;
  entry.name = "V";
  entry.type = c.type;
  entry.value = c.value;
  CDynBuf out;
  CWV4Var::WriteVarCode(out, entry);
  EXPECT_EQ(Str(out), c.code);
}

// The byte after the leading 0 depends on type and flags (VAR_LONG with VAR_FLAG_TRACE gives 'O').
// A double quote in a text closes the string, stands as '"' in single quotes and opens it again.
// Any nonzero bool, such as 2, gives TRUE, a float is written with six decimals, and VAR_UNKNOWN
// writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteVarCodeTest,
    ::testing::Values(CodeCase{"Char", VarValue::Text("ab"), VAR_CHAR, Bytes({0, 'N', "V", 0, 'C', "\"ab\"", 0, '['})},
                      CodeCase{"EmptyChar", VarValue::Text(""), VAR_CHAR, Bytes({0, 'N', "V", 0, 'C', "\"\"", 0, '['})},
                      CodeCase{"QuoteInText", VarValue::Text("a\"b"), VAR_DUDCH,
                               Bytes({0, '}', "V", 0, 'C', "\"a\"'\"'\"b\"", 0, '['})},
                      CodeCase{"NegativeLong", VarValue::Long(-12), VAR_LONG | VAR_FLAG_TRACE,
                               Bytes({0, 'O', "V", 0, 'C', "-12", 0, '['})},
                      CodeCase{"Dud", VarValue::Long(1234), VAR_DUD, Bytes({0, 'D', "V", 0, 'C', "1234", 0, '['})},
                      CodeCase{"Float", VarValue::Float(2.5F), VAR_FLOAT,
                               Bytes({0, 'P', "V", 0, 'C', "2.500000", 0, '['})},
                      CodeCase{"BoolTwoIsTrue", VarValue::Bool(2), VAR_BOOL, Bytes({0, 'Q', "V", 0, 'C', "TRUE", 0, '['})},
                      CodeCase{"BoolZero", VarValue::Bool(0), VAR_BOOL, Bytes({0, 'Q', "V", 0, 'C', "FALSE", 0, '['})},
                      CodeCase{"Unknown", VarValue(), VAR_UNKNOWN, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line holds the name, the type word, each set flag after a plus, and the value: texts in
// double quotes, a float in short form such as 0.25, a bool as TRUE, and a fixed marker for an
// unknown variable.
TEST(CWV4VarTest, DumpNamesTypeFlagsAndValue) {
  CWV4Var vars;
  vars.SetVar("C", VarValue::Text("x y"), VAR_CHAR | VAR_FLAG_SYSTEM | VAR_FLAG_TRACE);
  vars.SetVar("L", VarValue::Long(-3), VAR_LONG);
  vars.SetVar("F", VarValue::Float(0.25F), VAR_FLOAT | VAR_FLAG_TRACE);
  vars.SetVar("B", VarValue::Bool(2), VAR_BOOL);
  vars.SetVar("D", VarValue::Long(17), VAR_DUD);
  vars.SetVar("K", VarValue::Text("key"), VAR_DUDCH);
  vars.SetVar("U", VarValue(), VAR_UNKNOWN | VAR_FLAG_TRACE);
  CDynBuf out;
  vars.Dump(out);
  EXPECT_EQ(Str(out),
            "C:CHAR+SYSTEM+TRACE \"x y\"\r\n"
            "L:LONG -3\r\n"
            "F:FLOAT+TRACE 0.25\r\n"
            "B:BOOL TRUE\r\n"
            "D:DUD 17\r\n"
            "K:DUDCH \"key\"\r\n"
            "U:Unbekannt !!!\r\n");
}

// Supplies vars() and db(); the test relies on assignments run through db() landing in vars().
class VarRoundTripTest : public varno::testing::EngineFixture {};

// What the store writes, the executor reads back to the same variables, the
// texts with double quotes included.
TEST_F(VarRoundTripTest, UserVarsRunBackToTheSameValues) {
  vars().SetVar("Quote", VarValue::Text("say \"hi\"\""), VAR_CHAR);
  vars().SetVar("Empty", VarValue::Text(""), VAR_CHAR);
  vars().SetVar("Key", VarValue::Text("\"k'"), VAR_DUDCH);
  vars().SetVar("Num", VarValue::Long(-2147483647), VAR_LONG);
  // The lowest int is written as -2147483647 - 1, because the literal 2147483648 does not fit in
  // int.
  vars().SetVar("Lowest", VarValue::Long(-2147483647 - 1), VAR_LONG);
  vars().SetVar("Dud", VarValue::Long(77), VAR_DUD);
  vars().SetVar("Real", VarValue::Float(-3.25F), VAR_FLOAT);
  vars().SetVar("Flag", VarValue::Bool(5), VAR_BOOL);
  vars().SetVar("Sys", VarValue::Text("s"), VAR_CHAR | VAR_FLAG_SYSTEM);
  CDynBuf code;
  vars().WriteUserVars(code);
  CDynBuf before;
  vars().Dump(before);

  // Clearing the store first makes every value after the run come from the written code alone.
  vars().RemoveAll();
  ASSERT_TRUE(db().ExecAssignments(code));
  // Sys is set again with its system flag after the run, so the two dumps agree whether or not the
  // written code carries it.
  vars().SetVar("Sys", VarValue::Text("s"), VAR_CHAR | VAR_FLAG_SYSTEM);
  CDynBuf after;
  vars().Dump(after);
  EXPECT_EQ(Str(after), Str(before));
}

}  // namespace
