// The order's lines: adding and raising, pricing, totals with VAT, cell texts,
// sorting and the text export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProtocolFixture.h"
#include "orderlist/OrderHeader.h"
#include "user/CommonDialogs.h"

namespace {

using protocol_testing::Ini;
using protocol_testing::Line;
using protocol_testing::StandardSettings;

class OrderView : public protocol_testing::ProtocolTest {
 protected:
  void Open(const std::string& settings = "") {
    // The extra settings are appended to the standard ones as lines of the form "Key=value\r\n"
    // before Start, so they are read when the program comes up.
    m_folder.Write("V4Prot.ini", StandardSettings(settings));
    m_app = Start();
    ASSERT_TRUE(m_app->m_constructed) << Log();
    m_view = std::make_unique<CProtocolView>(*m_app);
  }
  // Returns AddOrderLines' result. The tests read 1 as a line that was added or raised, and 0 as
  // nothing done.
  int Add(const OrderItem& item) { return m_view->AddOrderLines(nullptr, &item, 1); }
  // Collects one column's cell texts from top to bottom, so the order after a sort can be compared
  // in a single step.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < m_view->GetItemCount(); ++row) {
      CString text;
      m_view->GetCellText(text, row, column);
      texts.push_back(static_cast<const char*>(text));
    }
    return texts;
  }

  std::unique_ptr<CProtocolApp> m_app;
  std::unique_ptr<CProtocolView> m_view;
};

TEST_F(OrderView, LinesArePricedByQuantity) {
  Open();
  Add(Line("A", "3", "Bolzen", 1999));
  // A dot is read as a decimal separator just like a comma: 1.5 × 1999 = 2998.5 cents, which
  // rounds half up to 2999.
  Add(Line("B", "1.5", "Mutter", 1999));
  Add(Line("C", "0,333", "Feder", 300));  // 99.9 cents: rounded half up
  Add(Line("D", "", "ohne Anzahl", 500));
  EXPECT_EQ(m_view->GetItem(0).lineTotal, 5997);
  EXPECT_STREQ(m_view->GetItem(0).lineTotalText, "59,97");
  EXPECT_STREQ(m_view->GetItem(0).unitPriceText, "19,99");
  EXPECT_EQ(m_view->GetItem(1).lineTotal, 2999);
  EXPECT_EQ(m_view->GetItem(2).lineTotal, 100);
  EXPECT_EQ(m_view->GetItem(3).lineTotal, 0);  // no quantity: not priced
  EXPECT_STREQ(m_view->GetItem(3).lineTotalText, "");

  // The second currency: the unit price converted, the total from it.
  m_app->m_price_display = kPricesCurrency2;
  // Changing m_price_display alone changes no line; each line takes the new mode only when it is
  // priced again here.
  m_view->RepriceAll();
  EXPECT_STREQ(m_view->GetItem(0).unitPriceText, "39,10");  // 19.99 * 1.95583 = 39.0970...
  EXPECT_EQ(m_view->GetItem(0).lineTotal, 3 * 3910);
  EXPECT_EQ(m_view->GetItem(1).lineTotal, 5865);
  EXPECT_STREQ(m_view->Totals().totalText, "177,90 DEM");
  m_app->m_price_display = kPricesHidden;
  m_view->RepriceAll();
  EXPECT_STREQ(m_view->GetItem(0).unitPriceText, "");
  EXPECT_EQ(m_view->GetItem(0).lineTotal, 0);
  EXPECT_FALSE(m_view->Totals().showTotal);
}

TEST_F(OrderView, TotalsWithVatByGroup) {
  Open();
  Add(Line("A", "1", "", 10000, 0));  // 16 %
  Add(Line("B", "2", "", 1000, 1));   // 7.5 %
  Add(Line("C", "1", "", 500, 7));    // no such rate: in the order total only
  const OrderTotals& totals = m_view->Totals();
  EXPECT_EQ(totals.lineCount, 3);
  EXPECT_EQ(totals.orderTotal, 12500);
  // The order total is 10000 + 2000 + 500 = 12500. The gross is 10000 + 1600 for 16 %, plus 2000 +
  // 150 for 7.5 % of 2000, which is 13750. Line C's 500 does not appear in the gross.
  EXPECT_EQ(totals.grossTotal, 10000 + 1600 + 2000 + 150);
  EXPECT_TRUE(totals.showGross);
  EXPECT_STREQ(totals.totalText, "125,00 EUR");
  EXPECT_STREQ(totals.grossText, "137,50 EUR");
  // Tax on a sum rounds half up at the cent: 0.333 * 7.5 % = 2.4975 cents.
  m_view->DeleteAllItems();
  Add(Line("D", "1", "", 333, 1));
  // 7.5 % of 333 cents is 24.975, which rounds up to 25.
  EXPECT_EQ(m_view->Totals().grossTotal, 333 + 25);
  m_view->DeleteAllItems();
  EXPECT_EQ(m_view->Totals().lineCount, 0);
  EXPECT_STREQ(m_view->Totals().totalText, "0,00 EUR");  // an empty list shows zero
}

TEST_F(OrderView, WithoutPricesThereAreNoTotals) {
  // V4Preise.ini is removed before Open, so the program starts without prices. The list then has 5
  // columns instead of the 7 seen in CellTextsAndTitles.
  std::filesystem::remove(m_folder / "V4Preise.ini");
  Open();
  Add(Line("A", "3", "Bolzen", 1999));
  EXPECT_EQ(m_view->Totals().lineCount, 1);
  EXPECT_FALSE(m_view->Totals().showTotal);
  EXPECT_FALSE(m_view->Totals().showGross);
  EXPECT_EQ(m_view->ColumnCount(), 5);
  EXPECT_STREQ(m_view->GetItem(0).lineTotalText, "");
}

TEST_F(OrderView, APartBookedTwiceRaisesItsQuantity) {
  // DoubleInc=1 makes a second booking of the same part number raise the existing line instead of
  // adding a new one.
  Open("DoubleInc=1\r\n");
  struct Case {
    const char* first;
    const char* second;
    const char* sum;
  } cases[] = {
      {"2", "1,5", "3,5"}, {"0,05", "0,01", "0,06"}, {"1.25", "2", "3,25"}, {"10", "5", "15"}, {"1,x5", "1", "2,5"},
  };
  for (const auto& c : cases) {
    m_view->DeleteAllItems();
    Add(Line("A", c.first, "", 1000));
    EXPECT_EQ(Add(Line("A", c.second)), 1);
    ASSERT_EQ(m_view->GetItemCount(), 1) << c.first << '+' << c.second;
    EXPECT_STREQ(m_view->GetItem(0).quantity, c.sum) << c.first << '+' << c.second;
  }
  // Priced again with the new quantity.
  EXPECT_EQ(m_view->GetItem(0).lineTotal, 2500);
  // No quantity in the second booking: nothing changes; no part number: a line of its own.
  EXPECT_EQ(Add(Line("A", "")), 0);
  EXPECT_EQ(m_view->GetItemCount(), 1);
  // Two lines with an empty part number do not count as the same part, so both are added and the
  // count goes from 1 to 3.
  Add(Line("", "1"));
  Add(Line("", "1"));
  EXPECT_EQ(m_view->GetItemCount(), 3);
  // Without AskInc no question is shown before raising.
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OrderView, AskingBeforeRaising) {
  // AskInc=1 asks before each raise. A No leaves the quantity at "2" and returns 0, while a Yes
  // raises it to 3.
  Open("DoubleInc=1\r\nAskInc=1\r\n");
  Add(Line("A", "2"));
  m_answer = IDNO;
  EXPECT_EQ(Add(Line("A", "1")), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Anzahl erh\xf6hen ?");
  EXPECT_STREQ(m_view->GetItem(0).quantity, "2");
  m_answer = IDYES;
  EXPECT_EQ(Add(Line("A", "1")), 1);
  EXPECT_STREQ(m_view->GetItem(0).quantity, "3");
  EXPECT_EQ(m_view->GetItemCount(), 1);
}

TEST_F(OrderView, LinesFromAnAnswerBlock) {
  Open();
  CDynBuf block;
  // The columns without the price column, then price, VAT group and discount
  // group, although the price column stands before the last two.
  const char answer[] = "2\0A1\0Bolzen\0Lager\0Fach 3\0" "1999\0" "1\0R5\0";
  // sizeof includes the literal's own closing zero, so the block ends in an empty field after
  // "R5".
  block.Append(answer, sizeof answer);
  EXPECT_EQ(m_view->AddOrderLines(&block, nullptr, 1), 1);
  const OrderItem& item = m_view->GetItem(0);
  EXPECT_STREQ(item.quantity, "2");
  EXPECT_STREQ(item.partNumber, "A1");
  EXPECT_STREQ(item.name, "Bolzen");
  EXPECT_EQ(item.price, 1999);
  EXPECT_EQ(item.vatGroup, 1);
  EXPECT_STREQ(item.discountGroup, "R5");
  EXPECT_STREQ(item.Extra(0), "Lager");
  EXPECT_STREQ(item.Extra(1), "Fach 3");
  // The line is priced from the block as well: 2 × 1999 = 3998.
  EXPECT_EQ(item.lineTotal, 3998);
  // A block that ends early leaves the rest empty.
  CDynBuf shortBlock;
  shortBlock.Append("5");
  EXPECT_EQ(m_view->AddOrderLines(&shortBlock, nullptr, 1), 1);
  EXPECT_STREQ(m_view->GetItem(1).quantity, "5");
  EXPECT_STREQ(m_view->GetItem(1).partNumber, "");
  // Exactly one source.
  EXPECT_EQ(m_view->AddOrderLines(nullptr, nullptr, 1), 0);
  EXPECT_EQ(m_view->AddOrderLines(&block, &item, 1), 0);
}

TEST_F(OrderView, CellTextsAndTitles) {
  Open();
  Add(Line("A1", "2", "Bolzen", 1999, 0, {"Lager", "Fach 3"}));
  EXPECT_EQ(m_view->ColumnCount(), 7);
  std::vector<std::string> titles, cells;
  for (int column = 0; column < m_view->ColumnCount(); ++column) {
    CString title, cell;
    // Row -1 asks for the column's title rather than a cell.
    EXPECT_EQ(m_view->GetCellText(title, -1, column), 1);
    EXPECT_EQ(m_view->GetCellText(cell, 0, column), 1);
    titles.push_back(static_cast<const char*>(title));
    cells.push_back(static_cast<const char*>(cell));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Anzahl", "Teilenummer", "Benennung", "Preis (EUR)", "Bemerkung", "Lager",
                                              "Summe (EUR)"}));
  // The two extras fill columns 4 and 5 in order, whatever titles those columns carry.
  EXPECT_EQ(cells, (std::vector<std::string>{"2", "A1", "Bolzen", "19,99", "Lager", "Fach 3", "39,98"}));
  CString text;
  // With one line, row 1 is past the end. Column 7 equals ColumnCount, and row -2 is below the
  // title row, so each returns 0.
  EXPECT_EQ(m_view->GetCellText(text, 1, 0), 0);
  EXPECT_EQ(m_view->GetCellText(text, 0, 7), 0);
  EXPECT_EQ(m_view->GetCellText(text, -2, 0), 0);
}

TEST_F(OrderView, SortingAlternatesAndKeepsTheCurrentLine) {
  Open();
  Add(Line("C", "10", "beta", 500));
  Add(Line("A", "9", "", -200));
  Add(Line("B", "1,5", "Alpha", 100));
  Add(Line("D", "2", "gamma", 2000));
  m_view->SetCurrentItem(2);  // "B"
  const int name = 2, price = 3, quantity = 0, total = 6;
  // The first sort on a column is ascending, with case ignored: "Alpha" comes before "beta". A
  // second sort on the same column reverses the order.
  m_view->SortByColumn(name);
  EXPECT_EQ(Column(name), (std::vector<std::string>{"Alpha", "beta", "gamma", ""}));  // no name goes last
  EXPECT_STREQ(m_view->GetItem(m_view->GetCurrentItem()).partNumber, "B");
  m_view->SortByColumn(name);
  EXPECT_EQ(Column(name), (std::vector<std::string>{"", "gamma", "beta", "Alpha"}));
  // A sort on a new column starts ascending again, even though the previous column was sorted
  // descending.
  m_view->SortByColumn(price);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"A", "B", "C", "D"}));  // -2,00 is the lowest price
  m_view->SortByColumn(quantity);
  EXPECT_EQ(Column(quantity), (std::vector<std::string>{"1,5", "2", "9", "10"}));  // numbers, "1,5" read as 1
  // Line totals are A: 9 × -200 = -1800, B: 1.5 × 100 = 150, D: 2 × 2000 = 4000, C: 10 × 500 =
  // 5000, hence A, B, D, C.
  m_view->SortByColumn(total);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"A", "B", "D", "C"}));
  m_view->SortByColumn(total);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"C", "D", "B", "A"}));
  // The current line is followed through every sort, so it still points at "B" after the rows have
  // moved.
  EXPECT_STREQ(m_view->GetItem(m_view->GetCurrentItem()).partNumber, "B");
  m_view->SortByColumn(99);  // no such column: nothing moves
  EXPECT_EQ(Column(1), (std::vector<std::string>{"C", "D", "B", "A"}));
}

TEST_F(OrderView, TheTextExport) {
  // ASCIIExportFull=0 writes only the order lines, without the header block.
  Open("ASCIIExportFull=0\r\n");
  Add(Line("A1", "2", "Bolzen", 1999, 1, {"Lager", "Fach 3"}));
  Add(Line("B2", "1", "Mutter", 50, 9));
  ASSERT_EQ(m_view->ExportText((m_folder / "export.txt").c_str()), 1);
  // Each line starts with the part number, then quantity, name, price and the VAT rate text ("7,5"
  // for group 1). VAT group 9 has no rate, so its field is empty.
  EXPECT_EQ(m_folder.Read("export.txt"),
            "A1\t2\tBolzen\t19,99\t7,5\t\tLager\tFach 3\r\n"
            "B2\t1\tMutter\t0,50\t\t\t\t\r\n");
  // A folder that does not exist makes the export return 0.
  EXPECT_EQ(m_view->ExportText((m_folder / "no/such/folder/export.txt").c_str()), 0);

  m_app->m_ascii_export_full = true;
  m_app->m_header_texts[kOrderNumber] = "4711";
  m_folder.Write("v4prot_user.ini", Ini({"[ADR_KUNDE]", "I01=Maier"}));
  ASSERT_EQ(m_view->ExportText((m_folder / "full.txt").c_str()), 1);
  std::string full = m_folder.Read("full.txt");
  EXPECT_EQ(full.substr(0, 6), "4711\r\n");
  // Five header texts, five times twelve address fields, the column count, the currency.
  size_t lines = 0;
  for (size_t at = full.find("\r\n"); at != std::string::npos; at = full.find("\r\n", at + 2)) ++lines;
  // The final 2 counts the one order line and the column count line, together with the currency
  // line.
  EXPECT_EQ(lines, 5u + 60u + 2u + 2u);
  EXPECT_NE(full.find("\r\nMaier\r\n"), std::string::npos);
  // The column count written here is 6, followed by the currency and then the first order line.
  EXPECT_NE(full.find("\r\n6\r\nEUR\r\nA1\t"), std::string::npos);
}

// Without a file name the user chooses the file in the save dialog: text
// files offered first, "TXT" added to a name without an extension, a file
// that is there replaced only when the user says so.
TEST_F(OrderView, TheTextExportIntoAFileTheUserChooses) {
  Open("ASCIIExportFull=0\r\n");
  Add(Line("A1", "2", "Bolzen", 1999, 1, {"Lager", "Fach 3"}));
  const std::string line = "A1\t2\tBolzen\t19,99\t7,5\t\tLager\tFach 3\r\n";
  std::vector<layer::FileDialogRequest> requests;
  std::vector<std::string> answers;
  auto previous = layer::SetFileDialogPresenter(
      [&](const layer::FileDialogRequest& request, std::string& path, int&) {
        requests.push_back(request);
        if (answers.empty()) return false;
        path = answers.front();
        answers.erase(answers.begin());
        return !path.empty();
      });

  // "liste" has no extension, so the export writes liste.TXT.
  answers = {m_folder / "liste"};
  EXPECT_EQ(m_view->ExportText(nullptr), 1);
  ASSERT_EQ(requests.size(), 1u);
  const layer::FileDialogRequest& request = requests[0];
  EXPECT_TRUE(request.save);
  using Filter = std::pair<std::string, std::string>;
  EXPECT_EQ(request.filters, (std::vector<Filter>{{"Textdateien (*.TXT)", "*.TXT"}, {"Alle Dateien (*.*)", "*.*"}}));
  EXPECT_EQ(request.defaultExtension, "TXT");
  // Only these three flags are required, and any others may be set as well.
  const DWORD asked = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  EXPECT_EQ(request.flags & asked, asked);
  EXPECT_EQ(m_folder.Read("liste.TXT"), line);

  // The file is there: "No" asks for another name, and cancel writes nothing.
  Add(Line("B2", "1", "Mutter", 50, 9));
  m_answer = IDNO;
  // The first name exists, so the overwrite question is shown and answered No. The dialog then
  // opens again, the empty answer cancels it, and the export still returns 1 while the file stays
  // unchanged.
  answers = {m_folder / "liste.TXT", ""};
  EXPECT_EQ(m_view->ExportText(nullptr), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("liste.TXT"), std::string::npos) << m_boxes[0];
  EXPECT_EQ(m_folder.Read("liste.TXT"), line);
  m_answer = IDYES;
  answers = {m_folder / "liste.TXT"};
  // With Yes the existing file is replaced by both lines.
  EXPECT_EQ(m_view->ExportText(nullptr), 1);
  EXPECT_EQ(m_folder.Read("liste.TXT"), line + "B2\t1\tMutter\t0,50\t\t\t\t\r\n");
  layer::SetFileDialogPresenter(previous);
}

// The save dialog names the types in the program language; their patterns stay.
TEST_F(OrderView, TheExportsDialogNamesTheFileTypesInTheProgramLanguage) {
  Open();
  using Filter = std::pair<std::string, std::string>;
  const struct {
    const char* language;
    std::vector<Filter> filters;
  } cases[] = {
      {"D", {{"Textdateien (*.TXT)", "*.TXT"}, {"Alle Dateien (*.*)", "*.*"}}},
      {"GB", {{"Text Files (*.TXT)", "*.TXT"}, {"All Files (*.*)", "*.*"}}},
  };
  std::vector<layer::FileDialogRequest> requests;
  // This dialog always cancels, so each export only records the request and writes nothing.
  auto previous = layer::SetFileDialogPresenter([&](const layer::FileDialogRequest& request, std::string&, int&) {
    requests.push_back(request);
    return false;
  });
  for (const auto& each : cases) {
    SCOPED_TRACE(each.language);
    // Only the language changes between the cases, and the filter patterns stay the same.
    m_app->m_prg_language = each.language;
    requests.clear();
    EXPECT_EQ(m_view->ExportText(nullptr), 1) << "cancelled, the export writes nothing and fails not";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filters, each.filters);
  }
  layer::SetFileDialogPresenter(previous);
}

}  // namespace
