// The order-data dialog: delivery dates checked against the locale's date
// order, the lists' entries chosen, and the header taken back on OK only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProtocolFixture.h"
#include "orderlist/COrderDataDlg.h"
#include "orderlist/DateForm.h"
#include "orderlist/OrderHeader.h"
#include "orderlist/res/resource.h"
#include "win32/UserWindows.h"

namespace {

// One row of the date table: the name the case runs under, the typed date, the short order code
// passed to CheckDeliveryDate, and the value it must return, where 0 means the date is accepted
// and any other value is a refusal.
struct DateCase {
  const char* name;
  const char* date;
  const char* order;
  long refusal;
};

class DeliveryDates : public ::testing::TestWithParam<DateCase> {};

// The long order is passed empty, so the short order alone decides. The rows show "1" reads day
// first, "0" month first and "2" year first. 29.02.1900 is refused while 29.02.2000 passes, so the
// century rule of leap years holds. An empty date is accepted, and an order code the check does
// not know gives 3256 rather than 3257.
TEST_P(DeliveryDates, AreCheckedInTheLocalesOrder) {
  EXPECT_EQ(COrderDataDlg::CheckDeliveryDate(GetParam().date, GetParam().order, ""), GetParam().refusal);
}

// The empty first argument leaves the suite without a prefix, and the lambda names each instance
// by the row's name field.
INSTANTIATE_TEST_SUITE_P(
    , DeliveryDates,
    ::testing::Values(DateCase{"LeapDay2000", "29.02.2000", "1", 0}, DateCase{"NoLeapDay1900", "29.02.1900", "1", 3257},
                      DateCase{"April31", "31.04.2001", "1", 3257}, DateCase{"YearBelow100", "1.1.99", "1", 3257},
                      DateCase{"OneSeparator", "12.2001", "1", 3257}, DateCase{"EmptyPart", "1..2001", "1", 3257},
                      DateCase{"Empty", "", "1", 0}, DateCase{"MonthFirst", "02/29/2004", "0", 0},
                      DateCase{"MonthFirstWrongWay", "29/02/2004", "0", 3257},
                      DateCase{"YearFirst", "2001-12-31", "2", 0}, DateCase{"Month13", "1.13.2001", "1", 3257},
                      DateCase{"UnknownOrder", "1.1.2001", "", 3256}),
    [](const auto& info) { return std::string(info.param.name); });

// With the short order "x" unknown, the long order "2" decides and the year-first date passes.
// With a known short order "1", the short order wins and the same date is refused.
TEST(DeliveryDateOrder, TheLongOrderCountsWhenTheShortNamesNone) {
  EXPECT_EQ(COrderDataDlg::CheckDeliveryDate("2001-12-31", "x", "2"), 0);
  EXPECT_EQ(COrderDataDlg::CheckDeliveryDate("2001-12-31", "1", "2"), 3257);
}

struct FormCase {
  const char* name;
  const char* text;
  const char* localeOrder;  // "" for no order the locale knows
  const char* christmas;    // 24 December 2026 in the form, "" for no form
};

class DateForms : public ::testing::TestWithParam<FormCase> {};

// A form counts as valid exactly when its row has a Christmas text, so every invalid form must
// also format to an empty string.
TEST_P(DateForms, NameTheirOrderAndWriteDatesInIt) {
  const DateForm form(GetParam().text);
  EXPECT_EQ(form.Valid(), *GetParam().christmas != '\0');
  EXPECT_STREQ(form.LocaleOrder(), GetParam().localeOrder);
  EXPECT_STREQ(form.Format(24, 12, 2026), GetParam().christmas);
}

// Both the German letters TT/JJJJ and DD/YYYY are read. A year-day-month form is still valid and
// writes dates, but has no locale order. Mixed separators, a missing year, a repeated day, an
// empty text and trailing text are all invalid.
INSTANTIATE_TEST_SUITE_P(
    , DateForms,
    ::testing::Values(FormCase{"GermanDayFirst", "TT.MM.JJJJ", "1", "24.12.2026"},
                      FormCase{"BritishDayFirst", "DD/MM/YYYY", "1", "24/12/2026"},
                      FormCase{"AmericanMonthFirst", "MM/DD/YYYY", "0", "12/24/2026"},
                      FormCase{"YearFirst", "YYYY-MM-DD", "2", "2026-12-24"},
                      FormCase{"ShortYearAndBareDay", "D.M.YY", "1", "24.12.26"},
                      FormCase{"AnOrderNoLocaleNames", "YYYY-DD-MM", "", "2026-24-12"},
                      FormCase{"TwoSeparators", "DD.MM/YYYY", "", ""}, FormCase{"NoYear", "DD.MM", "", ""},
                      FormCase{"DayTwice", "DD.MM.DD", "", ""}, FormCase{"Empty", "", "", ""},
                      FormCase{"TrailingText", "DD.MM.YYYY h", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class OrderDataDialog : public protocol_testing::ProtocolFrameTest {};

// The English installation types dates day first, as its printed order shows
// them, also on a desktop whose locale puts the month first; a refusal says
// which form is wanted.
TEST_F(OrderDataDialog, TheDeliveryDateIsTypedInTheProgramLanguagesForm) {
  // Both locale orders are set to month first. The program language GB still makes the dialog want
  // DD/MM/YYYY, so 12/20/2026 is refused because 20 is not a month. A single box is shown and only
  // the second text reaches the header.
  OpenFrame();
  m_app->m_date_order = "0";
  m_app->m_long_date_order = "0";
  ASSERT_TRUE(m_app->m_texts.DdmTextSetLanguage("GB"));
  // Both OK presses run inside one Command. After the refusal the dialog is still open, so the
  // second text goes into the same dialog.
  Command(ID_ORDER_DATA, [&](HWND dialog) {
    SetDlgItemText(dialog, IDC_DELIVERY_DATE, "12/20/2026");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    SetDlgItemText(dialog, IDC_DELIVERY_DATE, "20/12/2026");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Not a date: enter it as DD/MM/YYYY"});
  EXPECT_STREQ(m_app->m_header_texts[kDeliveryDate], "20/12/2026");
}

TEST_F(OrderDataDialog, TheHeaderIsTakenOnValidOk) {
  OpenFrame();
  m_app->m_date_order = "1";
  m_app->m_bv_list.Add("Eil");
  m_app->m_bv_list.Add("Normal");
  m_app->m_va_list.Add("Post");
  m_app->m_header_texts[kOrderVariant] = "Normal";
  m_app->m_header_texts[kShippingMethod] = "Schiff";  // not in the list: the first entry
  // This is recorded right after the refused OK. It shows that a bad date keeps the dialog open
  // rather than closing it unaccepted.
  bool stayedOpen = false;
  Command(ID_ORDER_DATA, [&](HWND dialog) {
    SetDlgItemText(dialog, IDC_ORDER_NUMBER, "B-9");
    // 31 April is refused in day-first order; 30.04.2001 is then accepted.
    SetDlgItemText(dialog, IDC_DELIVERY_DATE, "31.04.2001");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    stayedOpen = IsWindowVisible(dialog) != FALSE;
    SetDlgItemText(dialog, IDC_DELIVERY_DATE, "30.04.2001");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Kein g\xfcltiges Datum"});
  EXPECT_STREQ(m_app->m_header_texts[kOrderNumber], "B-9");
  // "Normal" is in m_bv_list, so the variant stays as it was set.
  EXPECT_STREQ(m_app->m_header_texts[kOrderVariant], "Normal");
  EXPECT_STREQ(m_app->m_header_texts[kShippingMethod], "Post");
  EXPECT_STREQ(m_app->m_header_texts[kDeliveryDate], "30.04.2001");

  // The second run is cancelled, so the number typed there must not reach the header, which keeps
  // "B-9".
  Command(ID_ORDER_DATA, [](HWND dialog) {
    SetDlgItemText(dialog, IDC_ORDER_NUMBER, "anders");
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_STREQ(m_app->m_header_texts[kOrderNumber], "B-9");
}

TEST_F(OrderDataDialog, AnUnknownDateOrderIsLoggedAndShown) {
  OpenFrame();
  // The short order "9" is unknown and the long order is empty. The box text shows both, short
  // then long, between parentheses as "(9/)". The same text must appear in the log. Cancel then
  // closes the dialog that the refusal left open.
  m_app->m_date_order = "9";
  m_app->m_long_date_order = "";
  Command(ID_ORDER_DATA, [](HWND dialog) {
    SetDlgItemText(dialog, IDC_DELIVERY_DATE, "1.1.2001");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Datumsformat 1 unbekannt (9/)"});
  EXPECT_NE(Log().find("Datumsformat 1 unbekannt (9/)"), std::string::npos);
}

}  // namespace
