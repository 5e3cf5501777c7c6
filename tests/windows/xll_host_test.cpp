// A minimal Excel for the two add-ins on Windows: the value record as Excel's C interface publishes
// it, and Excel's callback MdCallBack12, exported by this program, where an add-in that is not
// handed the callback looks for it. It answers the function numbers the add-ins use while they open,
// register, close and are removed, and calls two worksheet functions as formulas would.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- Excel's value record (XLOPER12), as published ---------------------------------------------

typedef INT32 RW;
typedef INT32 COL;
typedef DWORD_PTR IDSHEET;

struct XLREF12 {
  RW rwFirst, rwLast;
  COL colFirst, colLast;
};

struct XLMREF12 {
  WORD count;
  XLREF12 reftbl[1];
};

struct XLOPER12 {
  union {
    double num;
    WCHAR *str;  // counted: the first unit holds the length
    BOOL xbool;
    int err;
    int w;
    struct {
      WORD count;
      XLREF12 ref;
    } sref;
    struct {
      XLMREF12 *lpmref;
      IDSHEET idSheet;
    } mref;
    struct {
      XLOPER12 *lparray;
      RW rows;
      COL columns;
    } array;
    struct {
      union {
        int level;
        int tbctrl;
        IDSHEET idSheet;
      } valflow;
      RW rw;
      COL col;
      BYTE xlflow;
    } flow;
    struct {
      union {
        BYTE *lpbData;
        HANDLE hdata;
      } h;
      long cbData;
    } bigdata;
  } val;
  DWORD xltype;
};
static_assert(sizeof(XLOPER12) == 32, "Excel's XLOPER12 is 32 bytes on both widths");

enum : DWORD {
  xltypeNum = 0x0001, xltypeStr = 0x0002, xltypeBool = 0x0004, xltypeErr = 0x0010,
  xltypeMulti = 0x0040, xltypeMissing = 0x0080, xltypeNil = 0x0100, xltypeInt = 0x0800,
  xlbitXLFree = 0x1000, xlbitDLLFree = 0x4000
};
enum { xlerrValue = 15, xlerrNA = 42 };
enum { xlretSuccess = 0, xlretInvXlfn = 2, xlretInvCount = 4 };
enum {
  xlFree = 16384, xlCoerce = 16386, xlGetName = 16393,
  xlfRegister = 149, xlfSetName = 88, xlfGetBar = 182, xlfAddMenu = 152, xlfDeleteMenu = 158
};

std::wstring text(const XLOPER12 *x) {
  if (x == nullptr || (x->xltype & 0xFFF) != xltypeStr || x->val.str == nullptr) return L"";
  return std::wstring(x->val.str + 1, x->val.str[0]);
}

// ---- This Excel's state -------------------------------------------------------------------------

struct workbook {
  std::wstring addin_path;               // what xlGetName answers
  std::map<std::wstring, std::wstring> registered;  // procedure -> type text
  std::set<std::wstring> names;          // defined names (the function texts)
  std::vector<std::wstring> menus;       // menus on the worksheet menu bar
  std::wstring menu_before;              // where the last menu went
  int strings_out = 0;                   // strings handed to the add-ins not yet released
  std::vector<int> unknown;              // function numbers this Excel does not know
};
workbook book;

WCHAR *counted(const std::wstring &s) {
  WCHAR *p = static_cast<WCHAR *>(std::malloc((s.size() + 1) * sizeof(WCHAR)));
  p[0] = static_cast<WCHAR>(s.size());
  std::copy(s.begin(), s.end(), p + 1);
  ++book.strings_out;
  return p;
}

int answer(int xlfn, int count, XLOPER12 **op, XLOPER12 *res) {
  switch (xlfn) {
    case xlGetName:
      res->xltype = xltypeStr;
      res->val.str = counted(book.addin_path);
      return xlretSuccess;
    case xlFree:
      for (int i = 0; i < count; ++i)
        if ((op[i]->xltype & 0xFFF) == xltypeStr && op[i]->val.str != nullptr) {
          std::free(op[i]->val.str);
          op[i]->val.str = nullptr;
          --book.strings_out;
        }
      return xlretSuccess;
    case xlCoerce: {
      if (count < 2 || res == nullptr) return xlretInvCount;
      const XLOPER12 *v = op[0];
      double d = (v->xltype & 0xFFF) == xltypeNum ? v->val.num : (v->xltype & 0xFFF) == xltypeInt ? v->val.w : NAN;
      if (std::isnan(d)) {
        res->xltype = xltypeErr;
        res->val.err = xlerrValue;
      } else {
        res->xltype = xltypeInt;
        res->val.w = static_cast<int>(d);
      }
      return xlretSuccess;
    }
    case xlfRegister:
      if (count < 4) return xlretInvCount;
      book.registered[text(op[1])] = text(op[2]);
      book.names.insert(text(op[3]));
      if (res) {
        res->xltype = xltypeNum;
        res->val.num = static_cast<double>(book.registered.size());
      }
      return xlretSuccess;
    case xlfSetName:
      if (count == 1) book.names.erase(text(op[0]));
      if (res) {
        res->xltype = xltypeBool;
        res->val.xbool = TRUE;
      }
      return xlretSuccess;
    case xlfGetBar: {
      std::wstring name = count >= 2 ? text(op[1]) : L"";
      for (size_t i = 0; i < book.menus.size(); ++i)
        if (book.menus[i] == name) {
          res->xltype = xltypeNum;
          res->val.num = static_cast<double>(i + 1);
          return xlretSuccess;
        }
      res->xltype = xltypeErr;
      res->val.err = xlerrNA;
      return xlretSuccess;
    }
    case xlfAddMenu:
      if (count < 3 || (op[1]->xltype & 0xFFF) != xltypeMulti) return xlretInvCount;
      book.menus.push_back(text(&op[1]->val.array.lparray[0]));
      book.menu_before = text(op[2]);
      if (res) {
        res->xltype = xltypeNum;
        res->val.num = static_cast<double>(book.menus.size());
      }
      return xlretSuccess;
    case xlfDeleteMenu:
      if (count >= 2)
        for (size_t i = 0; i < book.menus.size(); ++i)
          if (book.menus[i] == text(op[1])) book.menus.erase(book.menus.begin() + i);
      return xlretSuccess;
    default:
      book.unknown.push_back(xlfn);
      return xlretInvXlfn;
  }
}

}  // namespace

// Excel's callback, which the add-ins find in the main program.
extern "C" __declspec(dllexport) int __stdcall MdCallBack12(int xlfn, int count, XLOPER12 **op,
                                                             XLOPER12 *res) {
  XLOPER12 scratch;
  return answer(xlfn, count, op, res ? res : &scratch);
}

namespace {

fs::path deliverables() {
  const char *bin = std::getenv("TV_BIN");
  return fs::path(bin ? bin : ".");
}

const wchar_t *const suffix = sizeof(void *) == 8 ? L"" : L"_32";

struct addin {
  HMODULE module = nullptr;
  template <typename T>
  T entry(const char *name) const {
    return reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(module, name)));
  }
};

addin open(const std::wstring &file) {
  addin a;
  book.addin_path = (deliverables() / file).wstring();
  a.module = LoadLibraryW(book.addin_path.c_str());
  EXPECT_NE(a.module, nullptr) << "LoadLibrary failed: " << GetLastError();
  return a;
}

using auto_fn = int(__stdcall *)();
using free_fn = void(__stdcall *)(XLOPER12 *);
using info_fn = XLOPER12 *(__stdcall *)(XLOPER12 *);

XLOPER12 number(double d) {
  XLOPER12 x{};
  x.xltype = xltypeNum;
  x.val.num = d;
  return x;
}

bool japanese() { return GetSystemDefaultLCID() == 1041; }

TEST(XllHost, BothAddInsOpenRegisterAnswerAndClose) {
  addin ws = open(std::wstring(L"Tarvex") + suffix + L".xll");
  ASSERT_NE(ws.module, nullptr);

  // The worksheet add-in registers its functions under exported procedures.
  ASSERT_EQ(ws.entry<auto_fn>("xlAutoOpen")(), 1);
  EXPECT_EQ(book.registered.size(), 27u);
  for (const auto &r : book.registered) {
    std::string procedure(r.first.begin(), r.first.end());
    EXPECT_NE(ws.entry<void *>(procedure.c_str()), nullptr) << procedure;
  }
  EXPECT_EQ(book.registered[L"WDgesv"], L"UJQQJ");
  EXPECT_EQ(book.strings_out, 0) << "the add-in's path is released after registration";

  // =WDgesv(2, A, B, 1) with A = [2 1; 1 3] and B = [3; 5]: the solution (0.8, 1.4), the
  // reciprocal condition number in the 1-norm (1/(4 * 0.8) = 0.3125) and info 0.
  XLOPER12 a_cells[4] = {number(2), number(1), number(1), number(3)};
  XLOPER12 b_cells[2] = {number(3), number(5)};
  XLOPER12 a{}, b{};
  a.xltype = b.xltype = xltypeMulti;
  a.val.array = {a_cells, 2, 2};
  b.val.array = {b_cells, 2, 1};
  using dgesv_fn = XLOPER12 *(__stdcall *)(int, XLOPER12 *, XLOPER12 *, int);
  XLOPER12 *r = ws.entry<dgesv_fn>("WDgesv")(2, &a, &b, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->xltype, xltypeMulti | xlbitDLLFree);
  ASSERT_EQ(r->val.array.rows, 4);
  ASSERT_EQ(r->val.array.columns, 1);
  const XLOPER12 *cell = r->val.array.lparray;
  EXPECT_NEAR(cell[0].val.num, 0.8, 1e-15);
  EXPECT_NEAR(cell[1].val.num, 1.4, 1e-15);
  EXPECT_NEAR(cell[2].val.num, 0.3125, 1e-15);
  EXPECT_EQ(cell[3].val.num, 0.0);
  ws.entry<free_fn>("xlAutoFree12")(r);

  // =WBesj(2, 0): J0(2) (Abramowitz and Stegun, table 9.1).
  using besj_fn = XLOPER12 *(__stdcall *)(double, double);
  XLOPER12 *j = ws.entry<besj_fn>("WBesj")(2.0, 0.0);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->xltype & 0xFFF, xltypeNum);
  EXPECT_NEAR(j->val.num, 0.2238907791412357, 1e-15);

  // The add-in manager's name, in the system locale's language.
  XLOPER12 one = number(1);
  XLOPER12 *name = ws.entry<info_fn>("xlAddInManagerInfo12")(&one);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(text(name), japanese() ? L"Tarvex ワークシート関数" : L"Tarvex Worksheet Functions");

  // The solver add-in, loaded beside it: nine commands and the menu, added once.
  addin sv = open(std::wstring(L"TarvexSolver") + suffix + L".xll");
  ASSERT_NE(sv.module, nullptr);
  book.registered.clear();
  ASSERT_EQ(sv.entry<auto_fn>("xlAutoOpen")(), 1);
  EXPECT_EQ(book.registered.size(), 9u);
  EXPECT_EQ(book.registered[L"fNLEq"], L"A");
  const std::wstring menu = japanese() ? L"Tarvex ソルバー" : L"Tarvex Solver";
  ASSERT_EQ(book.menus.size(), 1u);
  EXPECT_EQ(book.menus[0], menu);
  EXPECT_EQ(book.menu_before, japanese() ? L"ヘルプ" : L"Help");
  ASSERT_EQ(sv.entry<auto_fn>("xlAutoOpen")(), 1);
  EXPECT_EQ(book.menus.size(), 1u) << "a second opening adds no second menu";

  // Removing the solver add-in deletes its names and its menu; closing the worksheet add-in
  // deletes its function names.
  ASSERT_EQ(sv.entry<auto_fn>("xlAutoRemove")(), 1);
  EXPECT_TRUE(book.menus.empty());
  ASSERT_EQ(sv.entry<auto_fn>("xlAutoClose")(), 1);
  ASSERT_EQ(ws.entry<auto_fn>("xlAutoClose")(), 1);
  EXPECT_TRUE(book.names.empty()) << "names left: " << book.names.size();
  EXPECT_EQ(book.strings_out, 0);
  EXPECT_TRUE(book.unknown.empty()) << "an add-in called function " << book.unknown.front();
  EXPECT_TRUE(FreeLibrary(sv.module));
  EXPECT_TRUE(FreeLibrary(ws.module));
}

}  // namespace
