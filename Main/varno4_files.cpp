// The viewer's configuration: the installation's main ini with its
// variables, languages and system keys, the project file, and the user's
// settings. Most values are plain-text expressions, so a literal text is
// written between double quotes and a bare name stands for a variable.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Main/CErrorTrace.h"
#include "Main/CWV4Db.h"
#include "Main/CWV4Globals.h"
#include "Main/PlainExpression.h"
#include "Main/CWV4Logic.h"
#include "Main/CWV4Var.h"
#include "Main/MissingFiles.h"
#include "Main/varno4.h"
#include "interfaces/ProtocolCommands.h"
#include "foundation/CIniClass.h"
#include "foundation/SettingNumber.h"
#include "interfaces/QorDdm.h"
#include "win32/Files.h"
#include "win32/Version.h"

namespace {

constexpr const char* kSystem = "SYSTEM";
constexpr const char* kSettings = "SETTINGS";
// The text type with the system flag; SetSystemText gives it to every variable it sets.
constexpr BYTE kSystemChar = VAR_CHAR | VAR_FLAG_SYSTEM;

// Pairs a variable section with its variable type and the two codes LoadProject reports for it:
// evalCode when a line's expression does not evaluate, setCode when SetVar refuses the evaluated
// value.
struct VariableSection {
  const char* name;
  BYTE type;
  int evalCode;  // failure codes of the project file
  int setCode;
};

// LoadSystemConfig only uses the names and types of these sections and returns 0 without their
// codes; LoadProject reports the codes.
constexpr VariableSection kChar{"VARIABLES_CHAR", VAR_CHAR, 346, 347};
constexpr VariableSection kLong{"VARIABLES_LONG", VAR_LONG, 348, 349};
constexpr VariableSection kDuden{"VARIABLES_DUDEN", VAR_DUD, 350, 351};
constexpr VariableSection kDudench{"VARIABLES_DUDENCH", VAR_DUDCH, 450, 451};
constexpr VariableSection kFloat{"VARIABLES_FLOAT", VAR_FLOAT, 352, 353};
constexpr VariableSection kBool{"VARIABLES_BOOL", VAR_BOOL, 354, 355};

// Every reader and writer here goes through this, so theGlobals.m_pini must be set before any of
// them runs.
CIniClass& Ini() { return *theGlobals.m_pini; }

// A value of the given type from a plain-text expression.
bool EvalTyped(const CString& expression, BYTE type, VarValue& value) {
  // The evaluators take the code as a CDynBuf, so the expression is appended to a fresh one.
  CDynBuf code;
  code += expression;
  CWV4Db& db = *theGlobals.m_pinterp;
  // Masking drops flags such as VAR_FLAG_TRACE, so traced variables are evaluated like plain ones.
  // VAR_DUDCH is evaluated as text, like VAR_CHAR, while VAR_LONG, VAR_DUD and any other type fall
  // to EvalLong. Only the member of value that matches the type is filled.
  switch (type & VAR_TYPE_MASK) {
    case VAR_CHAR:
    case VAR_DUDCH: return db.EvalString(code, value.text, FALSE, TRUE, nullptr) != 0;
    case VAR_FLOAT: return db.EvalFloat(code, value.fval, FALSE, TRUE, nullptr) != 0;
    case VAR_BOOL: return db.EvalBool(code, value.bval, FALSE, TRUE, nullptr) != 0;
    default: return db.EvalLong(code, value.lval, FALSE, TRUE, nullptr) != 0;
  }
}

void SetSystemText(const char* name, const CString& value) {
  theGlobals.m_pvar->SetVar(name, VarValue::Text(value), kSystemChar);
}

// The lines of a section, each ended by a zero byte.
template <typename Visit>
void ForEachLine(const CDynBuf& lines, Visit visit) {
  // The walk ends at the first empty line or at the buffer's length, whichever comes first. For
  // "a=1\0b=2\0\0" (length 9): pos 0 visits "a=1", pos 4 visits "b=2", pos 8 finds length 0 and
  // stops.
  const char* text = lines;
  const int length = lines.GetLength();
  for (int pos = 0; pos < length;) {
    const int lineLength = static_cast<int>(std::strlen(text + pos));
    if (lineLength == 0) break;
    visit(CString(text + pos, lineLength));
    pos += lineLength + 1;
  }
}

// Reads every "name = expression" line of a variable section. On failure
// name holds the variable and setFailed says which step failed.
bool ReadVariables(const char* file, const char* section, BYTE type, CString& name, bool& setFailed) {
  CDynBuf lines;
  // The result of ReadSection is not checked: a missing section leaves lines empty, no line is
  // visited, and the function returns true.
  Ini().ReadSection(section, lines, file, 0);
  bool ok = true;
  ForEachLine(lines, [&](const CString& line) {
    // A lambda cannot end ForEachLine, so after the first failure the remaining lines are skipped
    // here; name keeps the variable that failed.
    if (!ok) return;
    const int equals = line.Find('=');
    // Lines without '=' are passed over without error.
    if (equals < 0) return;
    name = line.Left(equals);
    name.TrimLeft();
    name.TrimRight();
    VarValue value;
    // Only the name is trimmed; the text after '=' goes to the evaluator with its leading spaces.
    if (!EvalTyped(line.Mid(equals + 1), type, value)) {
      ok = false;
      setFailed = false;
    } else if (!theGlobals.m_pvar->SetVar(name, value, type)) {
      ok = false;
      setFailed = true;
    }
  });
  return ok;
}

// Reads a key with its codes: cannot be read, is empty (0: allowed), does not
// evaluate. An allowed empty value leaves target alone.
class KeyReader {
 public:
  // m_file is the file that every key is read from; m_detail is the detail Fail reports when the
  // caller gives none.
  KeyReader(CErrorTrace* node, const CString& file, const CString& detail)
      : m_node(node), m_file(file), m_detail(detail) {}

  bool Raw(const char* key, CString& value, int unreadable, const char* fallback = "") {
    // Keys are always read from the SYSTEM section. A failed read counts as an error only when
    // unreadable is not 0; with 0 the call always returns true.
    if (Ini().ReadKey(kSystem, key, fallback, value, m_file, 0) == 0 && unreadable != 0) return Fail(unreadable);
    return true;
  }
  bool Expression(const char* key, CString& target, int unreadable, int empty, int noEval) {
    CString value;
    if (!Raw(key, value, unreadable)) return false;
    // With empty 0 a blank key succeeds and target keeps its earlier value, so a blank "Rules"
    // keeps the rules file already set.
    if (value.IsEmpty()) return empty == 0 || Fail(empty);
    if (!EvalPlainText(value, target)) return Fail(noEval);
    return true;
  }
  // Fail always returns false, so callers can write return keys.Fail(...); in the int methods that
  // false becomes 0.
  bool Fail(int code, const char* detail = nullptr, int value = 0) {
    ERROR_TRACE_FAIL(m_node, SEVERITY_ERROR, code, detail != nullptr ? detail : static_cast<const char*>(m_detail),
                     value);
    return false;
  }

 private:
  CErrorTrace* m_node;
  CString m_file;
  CString m_detail;
};

// "command id = code expression , text number".
bool ReadLanguages(KeyReader& keys, const char* section, int low, int high, int codes[3], LanguageEntry*& table,
                   short& count) {
  // The table is replaced and count reset before anything is read, so a failed call leaves an
  // empty table rather than the old entries.
  delete[] table;
  table = new LanguageEntry[kLanguageSlots];
  count = 0;
  CDynBuf lines;
  // codes[0] is reported when the section cannot be read, codes[1] when a command id lies outside
  // low..high, codes[2] when the code expression does not evaluate.
  if (Ini().ReadSection(section, lines, theGlobals.m_main_prj_file, 0) == 0) return keys.Fail(codes[0]);
  bool ok = true;
  ForEachLine(lines, [&](const CString& line) {
    if (!ok) return;
    const int equals = line.Find('=');
    // Without '=' the whole line is taken as the id. atoi gives 0 for text that does not start
    // with a number, and 0 is outside both ranges passed in by LoadSystemConfig, so such a line
    // fails with codes[1].
    const int cmdid = std::atoi(equals < 0 ? line : line.Left(equals));
    if (cmdid < low || cmdid > high) {
      // The detail is "" rather than nullptr, so the report carries an empty detail instead of the
      // file name, with the id as its value.
      ok = keys.Fail(codes[1], "", cmdid);
      return;
    }
    // Every slot of the table is taken; further lines are left out.
    if (count >= kLanguageSlots) return;
    // For "431 = \"E\" , 12", rest is " \"E\" , 12": the text before the first comma is evaluated
    // into lang_code, and atoi of " 12", after the last comma, gives text_number 12.
    const CString rest = equals < 0 ? CString() : line.Mid(equals + 1);
    const int comma = rest.Find(',');
    const int lastComma = rest.ReverseFind(',');
    LanguageEntry& entry = table[count];
    // Without a comma an empty expression is evaluated, and its result decides whether the line
    // fails.
    if (!EvalPlainText(comma < 0 ? CString() : rest.Left(comma), entry.lang_code)) {
      ok = keys.Fail(codes[2], line);
      return;
    }
    entry.cmdid = cmdid;
    // The last comma is used, so in "x,y,5" the number is 5; with no comma the whole rest goes to
    // atoi.
    entry.text_number = std::atoi(lastComma < 0 ? rest : rest.Mid(lastComma + 1));
    ++count;
  });
  return ok;
}

// The numbers n below count of the keys "Var%02d" that the section holds, in
// ascending order. The count is only a claim: the work follows the keys the
// file really holds, so a count of two thousand million costs nothing.
std::set<int> DeclaredVariableKeys(const char* section, const char* file, int count) {
  std::set<int> numbers;
  CDynBuf lines;
  // A count of zero or less gives an empty set without reading the section.
  if (count <= 0 || !Ini().ReadSection(section, lines, file, 0)) return numbers;
  ForEachLine(lines, [&](const CString& line) {
    const int equals = line.Find('=');
    if (equals < 0) return;
    CString key = line.Left(equals);
    key.TrimLeft();
    key.TrimRight();
    // Mid is clamped to the key's length so keys shorter than three characters give empty digits
    // and are skipped.
    const CString digits = key.Mid(std::min(3, key.GetLength()));
    // At most nine digits keep atoi inside the range of int.
    if (key.Left(3) != "Var" || digits.IsEmpty() || digits.GetLength() > 9 ||
        digits.SpanIncluding("0123456789") != digits)
      return;
    const int number = std::atoi(digits);
    CString canonical;
    // Only the spelling Var%02d would give counts: "Var1" becomes 1, whose canonical form "Var01"
    // differs, and "Var007" becomes "Var07", so both are dropped; "Var100" is kept. Duplicate keys
    // collapse in the set.
    canonical.Format("Var%02d", number);
    if (number < count && canonical == key) numbers.insert(number);
  });
  return numbers;
}

// The database is closed and deleted before the link is freed, and the pointer is cleared so a
// second call does nothing.
void CloseMaster(DdmDbLink*& link) {
  if (link == nullptr) return;
  if (link->dbc != nullptr) {
    link->dbc->DdmDbClose();
    link->dbc->DdmDbDelete(1);
  }
  delete link;
  link = nullptr;
}

}  // namespace

int CViewerApp::LoadSystemConfig() {
  CWV4Globals& g = theGlobals;
  CString value;
  // A non-empty VarFile key names another file for the variable sections; a missing or blank key
  // keeps the main project file, and a VarFile that does not evaluate ends the load with 0.
  CString varFile = g.m_main_prj_file;
  if (Ini().ReadKey(kSystem, "VarFile", "", value, g.m_main_prj_file, 0) != 0 && !value.IsEmpty() &&
      !EvalPlainText(value, varFile)) {
    return 0;
  }
  CString name;
  bool setFailed = false;
  // Plain sections are read before their TRACE_ counterparts, which add VAR_FLAG_TRACE to the
  // type. No error node exists yet, so a failure here returns 0 without a report.
  for (const VariableSection* s : {&kChar, &kLong, &kDuden, &kDudench, &kFloat, &kBool}) {
    if (!ReadVariables(varFile, s->name, s->type, name, setFailed)) return 0;
  }
  for (const VariableSection* s : {&kChar, &kDudench, &kLong, &kDuden, &kFloat, &kBool}) {
    const CString section = CString("TRACE_") + s->name;
    if (!ReadVariables(varFile, section, s->type | VAR_FLAG_TRACE, name, setFailed)) return 0;
  }

  // The user's ini comes first, then the main project file, then the quoted default, which
  // evaluates to the text D.
  Ini().ReadKey(kSystem, "Language", "", value, g.m_main_user_ini, 0);
  if (value.IsEmpty()) Ini().ReadKey(kSystem, "Language", "", value, g.m_main_prj_file, 0);
  if (value.IsEmpty()) value = "\"D\"";
  if (!EvalPlainText(value, g.m_prg_language)) return 0;
  SetSystemText("PRGLANGUAGE", g.m_prg_language);

  if (Ini().ReadKey(kSystem, "Message", "", value, g.m_main_prj_file, 0) == 0 || value.IsEmpty() ||
      !EvalPlainText(value, g.m_message)) {
    return 0;
  }
  // A message file that cannot be opened is only noted; the load goes on.
  if (!g.m_msgdud.DdmTextOpen(g.m_message, g.m_prg_language, "D0", 0, 0))
    MissingFiles::Note(g.m_message, MissingFiles::kMessages);
  SetSystemText("MESSAGEFILE", g.m_message);

  // From here every failure is reported through keys under this node; the node is removed only on
  // success.
  CErrorTrace* node = ERROR_TRACE_PUSH();
  KeyReader keys(node, g.m_main_prj_file, g.m_main_prj_file);

  // The data language: the variable, overridden by the user's choice.
  VarValue language;
  // Only a text variable counts as set.
  const bool languageSet = g.m_pvar->GetVar("DATALANGUAGE", &language) == VAR_CHAR;
  if (languageSet) g.m_language = language.text;
  Ini().ReadKey("VARIABLES_CHAR", "DATALANGUAGE", "", value, g.m_main_user_ini, 0);
  // A non-empty user value overrides the variable; with neither, the data language becomes "D".
  // The user's value is an expression, read as SaveSettings writes it, between quotes.
  if (!value.IsEmpty() || !languageSet) {
    CString chosen = "D";
    if (!value.IsEmpty() && !EvalPlainText(value, chosen)) return keys.Fail(346, "DATALANGUAGE");
    g.m_language = chosen;
    g.m_pvar->SetVar("DATALANGUAGE", VarValue::Text(chosen), VAR_CHAR);
  }

  if (!keys.Raw("Start", value, 317)) return 0;
  if (value.IsEmpty()) return keys.Fail(318);
  // A start key without '~' is given the current project as prefix: with project "P", "Intro"
  // becomes "P~Intro", while "Q~Intro" stays as written.
  g.m_key_start = value.Find('~') >= 0 ? value : g.m_cur_prj + "~" + value;
  if (!keys.Raw("FirstStart", value, 319)) return 0;
  if (!value.IsEmpty()) g.m_key_firststart = value;
  g.m_cur_read_key = g.m_key_firststart.IsEmpty() ? g.m_key_start : g.m_key_firststart;
  // -1 remains when the key is missing or empty; text that is not a number gives 0.
  g.m_WaitFirstStart = -1;
  if (keys.Raw("WaitFirstStart", value, 0) && !value.IsEmpty()) g.m_WaitFirstStart = std::atol(value);

  if (!keys.Expression("Rules", g.m_rules_file, 321, 0, 322)) return 0;
  if (!keys.Expression("Extern", g.m_ext_file, 323, 0, 324)) return 0;
  if (!keys.Expression("Duden", g.m_duden, 325, 0, 326)) return 0;
  if (!keys.Expression("DudenCh", g.m_chduden, 454, 0, 455)) return 0;
  // The data texts are opened with the data language chosen above, so the language must be settled
  // first.
  if (!g.m_datadud.DdmTextOpen(g.m_duden, g.m_language, "D0", 0, 0))
    MissingFiles::Note(g.m_duden, MissingFiles::kDataTexts);
  if (!g.m_datachdud.DdmTextOpen(g.m_chduden, g.m_language, "D0", 0, 0))
    MissingFiles::Note(g.m_chduden, MissingFiles::kDataTexts);

  // Buttons and Menu must not be blank; ButtonsPop may be unreadable or blank.
  if (!keys.Expression("Buttons", g.m_button_file, 330, 332, 331)) return 0;
  if (!keys.Expression("ButtonsPop", g.m_button_file_popup, 0, 0, 533)) return 0;
  if (!keys.Expression("Menu", g.m_menu_file, 333, 335, 334)) return 0;

  keys.Raw("UserPageDef", value, 0);
  // Only the exact texts "FALSE" and "TRUE" change the flag; any other value keeps its earlier
  // setting.
  if (value == "FALSE") g.m_UserPageDef = FALSE;
  if (value == "TRUE") g.m_UserPageDef = TRUE;
  // The folder is created only when it does not exist.
  if (g.m_UserPageDef && GetFileAttributes(g.m_user_page_def_path) == INVALID_FILE_ATTRIBUTES) {
    CreateDirectory(g.m_user_page_def_path, nullptr);
  }

  if (!keys.Raw("Notiz", value, 336)) return 0;
  if (value.IsEmpty()) return keys.Fail(338);
  g.m_notiz_cmdid = static_cast<int>(std::atol(value));
  // A value that is not a number gives 0 and is refused, as is a literal 0.
  if (g.m_notiz_cmdid == 0) return keys.Fail(337);

  int dataCodes[3] = {366, 367, 368};
  int prgCodes[3] = {369, 370, 371};
  // Data language ids lie in 430..459, program language ids in 400..429.
  if (!ReadLanguages(keys, "LANGUAGE_DATA", 430, 459, dataCodes, g.m_lang_data, g.m_lang_data_num)) return 0;
  if (!ReadLanguages(keys, "LANGUAGE_PRG", 400, 429, prgCodes, g.m_lang_prg, g.m_lang_prg_num)) return 0;

  if (!keys.Expression("DummyPic", g.m_dummy_pic, 509, 0, 510)) return 0;

  if (Ini().ReadKey(kSystem, "Internet", "0", value, g.m_main_prj_file, 0) != 0) {
    g.m_internet_mode = std::atoi(value);
  }
  if (g.m_internet_mode == kInternetClient) {
    Ini().ReadKey(kSystem, "IV4ComClient", "C:\\IV4\\", value, g.m_main_prj_file, 0);
    // An exchange folder that does not evaluate falls back to the fixed default folder.
    if (!EvalPlainText(value, g.m_exchange_dir_client)) g.m_exchange_dir_client = "C:\\IV4\\";
  }
  if (g.m_internet_mode != kInternetNormal) {
    Ini().ReadKey(kSystem, "VarCnt", "0", value, g.m_main_prj_file, 0);
    for (int i : DeclaredVariableKeys(kSystem, g.m_main_prj_file, std::atoi(value))) {
      CString key;
      key.Format("Var%02d", i);
      Ini().ReadKey(kSystem, key, "", value, g.m_main_prj_file, 0);
      // Each comma-separated name is trimmed of spaces; empty pieces are skipped. For "a,b"
      // (length 3): start 0 takes "a", start 2 takes "b", start 4 ends the loop.
      for (int start = 0; !value.IsEmpty() && start <= value.GetLength();) {
        int comma = value.Find(',', start);
        if (comma < 0) comma = value.GetLength();
        CString declared = value.Mid(start, comma - start);
        declared.TrimLeft(' ');
        declared.TrimRight(' ');
        // Each name is declared with an empty value, unknown type and the system flag.
        if (!declared.IsEmpty()) g.m_pvar->SetVar(declared, VarValue(), VAR_UNKNOWN | VAR_FLAG_SYSTEM);
        start = comma + 1;
      }
    }
  }

  // The project file's failure is reported under this node as well as under LoadProject's own.
  if (!LoadProject()) return keys.Fail(308, g.m_cur_prj_file);
  CErrorTrace::Remove(node);
  return 1;
}

int CViewerApp::LoadProject() {
  CWV4Globals& g = theGlobals;
  CErrorTrace* node = ERROR_TRACE_PUSH();
  KeyReader keys(node, g.m_cur_prj_file, g.m_cur_prj_file);
  SetSystemText("CURPROJECTFILE", g.m_cur_prj_file);

  CString name;
  // Each failure reports the section's setCode or evalCode with the variable's name as detail.
  for (const VariableSection* s : {&kChar, &kDudench, &kLong, &kDuden, &kFloat, &kBool}) {
    bool setFailed = false;
    if (!ReadVariables(g.m_cur_prj_file, s->name, s->type, name, setFailed)) {
      return keys.Fail(setFailed ? s->setCode : s->evalCode, name);
    }
  }

  CString value;
  if (!keys.Raw("Projectname", value, 315)) return 0;
  if (value.IsEmpty()) return keys.Fail(316);
  g.m_cur_prj_name = value;
  // The project may replace the main file's dictionaries; blank keys keep the ones already set.
  if (!keys.Expression("Duden", g.m_duden, 325, 0, 326)) return 0;
  if (!keys.Expression("DudenCh", g.m_chduden, 454, 0, 455)) return 0;
  if (!keys.Expression("Database", g.m_database, 327, 329, 328)) return 0;

  // A blank key clears the master name and closes both master links.
  if (!keys.Raw("Teilestamm", value, 464)) return 0;
  if (!value.IsEmpty()) {
    if (!EvalPlainText(value, g.m_teilestamm)) return keys.Fail(465);
  } else {
    g.m_teilestamm.Empty();
    CloseMaster(g.m_pstamm);
    CloseMaster(g.m_pstamm2);
  }
  if (!keys.Raw("CDName", g.m_cdname, 441)) return 0;

  VarValue language;
  // The project's text variables may have set DATALANGUAGE, so the data language is taken from it
  // again.
  if (g.m_pvar->GetVar("DATALANGUAGE", &language) == VAR_CHAR) g.m_language = language.text;

  if (!keys.Raw("Rules", value, 321)) return 0;
  // Rules are reloaded only for a non-empty key and only when the logic object exists.
  if (!value.IsEmpty()) {
    if (!EvalPlainText(value, g.m_rules_file)) return keys.Fail(322);
    if (g.m_plogic != nullptr) g.m_plogic->LoadRules(g.m_rules_file);
  }
  if (!keys.Expression("DummyPic", g.m_dummy_pic, 509, 0, 510)) return 0;
  // With a main window, both dictionary names are sent as zero-ended texts, e.g. "a\0b\0".
  if (m_hMainWnd != nullptr) {
    CDynBuf dictionaries;
    dictionaries.Append(g.m_duden);
    dictionaries.Append('\0');
    dictionaries.Append(g.m_chduden);
    dictionaries.Append('\0');
    SendProtocolData(PROTOCOL_CMD_DICTIONARIES, &dictionaries);
  }
  CErrorTrace::Remove(node);
  return 1;
}

namespace {

// A settings value, counted as true unless it is "0".
void ReadSwitch(const char* file, const char* key, const char* fallback, BOOL& target) {
  CString value;
  // Any value other than exactly "0", the empty text included, counts as true; a failed read
  // leaves target alone.
  if (Ini().ReadKey(kSettings, key, fallback, value, file, 1) != 0) target = value != "0";
}

void ReadNumber(const char* file, const char* key, const char* fallback, int& target) {
  CString value;
  if (Ini().ReadKey(kSettings, key, fallback, value, file, 1) != 0) target = SettingNumber(value);
}

// "a,b" into two numbers; left alone without a comma.
void ReadPair(const char* file, const char* key, int (&target)[2]) {
  CString value;
  if (Ini().ReadKey(kSettings, key, "-1,-1", value, file, 1) == 0) return;
  const int comma = value.Find(',');
  // A value without a comma leaves both numbers as they were.
  if (comma < 0) return;
  target[0] = SettingNumber(value.Left(comma));
  target[1] = SettingNumber(value.Mid(comma + 1));
}

// The user's toolbar place, or the default place when none is set.
void ReadPlace(const char* file, const char* key, int fallback, int& target) {
  CString value;
  // A missing or blank user place falls back to the default place.
  if (Ini().ReadKey(kSettings, key, "", value, file, 1) == 0 || value.IsEmpty()) target = fallback;
  else target = SettingNumber(value);
}

}  // namespace

void CViewerApp::LoadSettings() {
  CWV4Globals& g = theGlobals;
  // Hotspot linking, window and user toolbar places come from the user's ini; the other switches
  // come from the main project file.
  const CString user = g.m_main_user_ini;
  const CString main = g.m_main_prj_file;
  ReadSwitch(user, "HotSpotLink", "1", g.m_hs_connect_onoff);
  ReadSwitch(user, "HotspotDelay", "0", g.m_hs_connect_use_timer);
  ReadSwitch(user, "Window", "0", g.m_window_maximized);
  ReadPair(user, "WindowSize", g.m_window_size);
  ReadPair(user, "WindowPos", g.m_window_pos);
  ReadSwitch(main, "InvertAtMouse", "1", g.m_invert_at_mousepos);
  ReadSwitch(main, "HotspotsCaseSensitive", "1", g.m_hs_is_case_sensitive);
  ReadSwitch(main, "ToolbarModeFrm", "1", g.m_toolbar_mode_frm);
  ReadNumber(main, "ToolbarPlaceDefaultFrm", "0", g.m_toolbar_place_default_frm);
  // The default place is read first so that it is the fallback here.
  ReadPlace(user, "ToolbarPlaceUserFrm", g.m_toolbar_place_default_frm, g.m_toolbar_place_user_frm);
  ReadSwitch(main, "ToolbarModePop", "1", g.m_toolbar_mode_pop);
  ReadNumber(main, "ToolbarPlaceDefaultPop", "0", g.m_toolbar_place_default_pop);
  ReadPlace(user, "ToolbarPlaceUserPop", g.m_toolbar_place_default_pop, g.m_toolbar_place_user_pop);
  ReadSwitch(main, "CheckHSAbilities", "0", g.m_check_hs_abilities);
  ReadSwitch(main, "CacheTSPNT", "0", g.m_cache_stamm_pointer);
  ReadSwitch(main, "CacheTSPNT2", "0", g.m_cache_stamm_pointer2);
  ReadSwitch(main, "CacheTSBIN", "0", g.m_cache_stamm_data);
  ReadSwitch(main, "CacheDUDPNT", "0", g.m_cache_duden_pointer);
  ReadSwitch(main, "CacheDUDBIN", "0", g.m_cache_duden_data);
  ReadSwitch(main, "CacheDUDCHPNT", "0", g.m_cache_dudench_pointer);
  ReadSwitch(main, "CacheDUDCHBIN", "0", g.m_cache_dudench_data);
  ReadSwitch(main, "CacheMessage", "0", g.m_cache_message);

  // Caching follows the switches just read and applies to the message and dictionary texts opened
  // by LoadSystemConfig.
  if (g.m_cache_message) {
    g.m_msgdud.DdmDbCachePointers(0);
    g.m_msgdud.DdmDbCacheData();
  }
  if (g.m_cache_duden_data) g.m_datadud.DdmDbCacheData();
  if (g.m_cache_duden_pointer) g.m_datadud.DdmDbCachePointers(0);
  if (g.m_cache_dudench_data) g.m_datachdud.DdmDbCacheData();
  if (g.m_cache_dudench_pointer) g.m_datachdud.DdmDbCachePointers(0);
  // Lets SaveSettings write from now on.
  m_settings_loaded = TRUE;
}

void CViewerApp::SaveSettings() {
  // Before LoadSettings has run, nothing is written, so unread defaults never overwrite the user's
  // file.
  if (!m_settings_loaded) return;
  CWV4Globals& g = theGlobals;
  const CString user = g.m_main_user_ini;
  // Every setting goes to the SETTINGS section of the user's ini.
  auto write = [&user](const char* key, const CString& value) { Ini().WriteKey(kSettings, key, value, user, 1); };
  auto pair = [](const int (&values)[2]) {
    CString text;
    text.Format("%d,%d", values[0], values[1]);
    return text;
  };
  auto number = [](int value) {
    CString text;
    text.Format("%d", value);
    return text;
  };
  write("HotSpotLink", g.m_hs_connect_onoff ? "1" : "0");
  write("HotspotDelay", g.m_hs_connect_use_timer ? "1" : "0");
  write("WindowSize", pair(g.m_window_size));
  write("WindowPos", pair(g.m_window_pos));
  write("Window", g.m_window_maximized ? "1" : "0");
  write("ToolbarPlaceUserFrm", number(g.m_toolbar_place_user_frm));
  write("ToolbarPlaceUserPop", number(g.m_toolbar_place_user_pop));
  // Written as quoted texts, so that they read back as text expressions.
  Ini().WriteKey("VARIABLES_CHAR", "DATALANGUAGE", "\"" + g.m_language + "\"", user, 0);
  // LoadSystemConfig reads Language from the user's ini first, so this saved value wins at the
  // next start.
  Ini().WriteKey(kSystem, "Language", "\"" + g.m_prg_language + "\"", user, 0);
}

// Returns 0 when there is no version block, the buffer or block cannot be got, or no translation
// is found; otherwise 1, with version left empty when the file has no FileVersion string.
int CViewerApp::GetFileVersion(const CString& file, CString& version) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(file, &handle);
  if (size == 0) return 0;
  CDynBuf block;
  if (!block.SetLength(static_cast<int>(size)) || !GetFileVersionInfo(file, handle, size, block.GetData())) return 0;
  void* translation = nullptr;
  UINT length = 0;
  // Fewer than four bytes cannot hold the two WORDs of a translation pair.
  if (!VerQueryValue(block.GetData(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4) return 0;
  const auto* pair = static_cast<const WORD*>(translation);
  CString query;
  // The pair forms the language block name: words 1 and 2 give
  // "\StringFileInfo\00010002\FileVersion".
  query.Format("\\StringFileInfo\\%04x%04x\\FileVersion", pair[0], pair[1]);
  void* text = nullptr;
  version.Empty();
  if (VerQueryValue(block.GetData(), query, &text, &length) && text != nullptr) {
    version = static_cast<const char*>(text);
  }
  return 1;
}
