// A small add-in that shows what the stand-in Excel hands to worksheet functions and what it does
// with their results. Built twice (ProbeA.xll, ProbeB.xll) with different function-text prefixes,
// so that two add-ins with their own pools and call layers share one process.
#include <cstdio>
#include <string>

#include "work_pool.h"
#include "xlcall.h"

namespace {

struct probe_state {
  XLOPER12 answer;
  XCHAR text[1 + 512];
  int frees = 0;
  tv::addin::work_pool results;
};
probe_state st;

XLOPER12 *answer_text(const std::u16string &s) {
  std::size_t n = s.size() < 512 ? s.size() : 512;
  st.text[0] = XCHAR(n);
  for (std::size_t i = 0; i < n; ++i) st.text[i + 1] = s[i];
  st.answer.xltype = xltypeStr;
  st.answer.val.str = st.text;
  return &st.answer;
}

std::u16string ascii(const std::string &s) { return std::u16string(s.begin(), s.end()); }

std::u16string number(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", x);
  return ascii(buf);
}

// The raw record, as it arrived.
std::u16string record_text(const XLOPER12 &x) {
  switch (x.xltype) {
    case xltypeNum: return u"num " + number(x.val.num);
    case xltypeStr: return u"str " + number(x.val.str[0]) + u" " + std::u16string(x.val.str + 1, x.val.str[0]);
    case xltypeBool: return u"bool " + number(x.val.xbool);
    case xltypeErr: return u"err " + number(x.val.err);
    case xltypeInt: return u"int " + number(x.val.w);
    case xltypeMissing: return u"missing";
    case xltypeNil: return u"nil";
    case xltypeMulti: {
      std::u16string s = u"multi " + number(x.val.array.rows) + u"x" + number(x.val.array.columns);
      for (int i = 0; i < x.val.array.rows * x.val.array.columns; ++i)
        s += u", " + record_text(x.val.array.lparray[i]);
      return s;
    }
    default: return u"type " + number(x.xltype);
  }
}

struct probe_function {
  const XCHAR *procedure, *type_text, *name;
};
const probe_function functions[] = {
    {u"ProbeDescribe", u"UQ", PROBE_PREFIX u"Describe"},
    {u"ProbeMix", u"BJBJB", PROBE_PREFIX u"Mix"},
    {u"ProbeBytes", u"UC", PROBE_PREFIX u"Bytes"},
    {u"ProbeArray", u"UJJ", PROBE_PREFIX u"Array"},
    {u"ProbeNothing", u"U", PROBE_PREFIX u"Nothing"},
    {u"ProbeFrees", u"J", PROBE_PREFIX u"Frees"},
    {u"ProbeExcelValue", u"U", PROBE_PREFIX u"ExcelValue"},
    {u"ProbeCallExcel", u"JJJ", PROBE_PREFIX u"CallExcel"},
    {u"ProbeTake", u"BJ", PROBE_PREFIX u"Take"},
    {u"ProbeRelease", u"J", PROBE_PREFIX u"Release"},
    {u"ProbeNotExported", u"J", PROBE_PREFIX u"NotExported"},
};

}  // namespace

extern "C" {

TV_EXPORT int TV_STDCALL xlAutoOpen(void) {
  XLOPER12 module;
  if (Excel12f(xlGetName, &module, 0) != xlretSuccess) return 1;
  for (const probe_function &f : functions) {
    Excel12f(xlfRegister, nullptr, 7, &module, TempStr12(f.procedure), TempStr12(f.type_text),
             TempStr12(f.name), TempStr12(u""), TempStr12(u"1"), TempStr12(u"Probe"));
  }
  Excel12f(xlFree, nullptr, 1, &module);
  return 1;
}

TV_EXPORT int TV_STDCALL xlAutoClose(void) {
  for (const probe_function &f : functions) Excel12f(xlfSetName, nullptr, 1, TempStr12(f.name));
  return 1;
}

TV_EXPORT void TV_STDCALL xlAutoFree12(LPXLOPER12 p) {
  ++st.frees;
  if (p->xltype == (xltypeMulti | xlbitDLLFree)) tv::addin::work_pool_free_all(st.results);
}

TV_EXPORT LPXLOPER12 TV_STDCALL ProbeDescribe(LPXLOPER12 x) { return answer_text(record_text(*x)); }

TV_EXPORT double TV_STDCALL ProbeMix(int i, double x, int j, double y) {
  return i * 1000.0 + x * 100.0 + j * 10.0 + y;
}

TV_EXPORT LPXLOPER12 TV_STDCALL ProbeBytes(const char *s) {
  std::u16string t;
  for (; *s != 0; ++s) t += char16_t(static_cast<unsigned char>(*s));
  return answer_text(t);
}

// rows x columns cells from the result pool, cell (i, j) = 10 i + j.
TV_EXPORT LPXLOPER12 TV_STDCALL ProbeArray(int rows, int columns) {
  if (rows < 1 || columns < 1) return nullptr;
  std::uint64_t cells = std::uint64_t(rows) * std::uint64_t(columns);
  auto *a = static_cast<XLOPER12 *>(tv::addin::work_pool_alloc(st.results, cells * sizeof(XLOPER12)));
  if (a == nullptr) return nullptr;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      a[i * columns + j].xltype = xltypeNum;
      a[i * columns + j].val.num = 10 * i + j;
    }
  }
  st.answer.xltype = xltypeMulti | xlbitDLLFree;
  st.answer.val.array.lparray = a;
  st.answer.val.array.rows = rows;
  st.answer.val.array.columns = columns;
  return &st.answer;
}

TV_EXPORT LPXLOPER12 TV_STDCALL ProbeNothing(void) { return nullptr; }

TV_EXPORT int TV_STDCALL ProbeFrees(void) { return st.frees; }

// A value Excel handed out, returned for Excel to release.
TV_EXPORT LPXLOPER12 TV_STDCALL ProbeExcelValue(void) {
  if (Excel12(xlGetName, &st.answer, 0) != xlretSuccess) return nullptr;
  st.answer.xltype |= xlbitXLFree;
  return &st.answer;
}

// Asks Excel for the add-in's path, then: how 0 releases it once, 1 twice, 2 never; 3 calls an
// Excel function number the add-ins never use. Answers the last return code.
TV_EXPORT int TV_STDCALL ProbeCallExcel(int how, int) {
  XLOPER12 path;
  if (how == 3) return Excel12(1, nullptr, 0);  // ISNA, which no add-in calls
  int rc = Excel12(xlGetName, &path, 0);
  if (rc != xlretSuccess) return rc;
  if (how <= 1) rc = Excel12(xlFree, nullptr, 1, &path);
  if (how == 1) rc = Excel12(xlFree, nullptr, 1, &path);
  return rc;
}

// Takes bytes from the add-in's work pool; answers the units handed out so far from its newest
// block.
TV_EXPORT double TV_STDCALL ProbeTake(int bytes) {
  if (tv::addin::pool_alloc(std::uint64_t(bytes)) == nullptr) return -1;
  const tv::addin::work_pool &p = tv::addin::the_work_pool();
  return p.size[p.count] - p.remaining[p.count];
}

TV_EXPORT int TV_STDCALL ProbeRelease(void) {
  tv::addin::pool_free_all();
  return 1;
}

}  // extern "C"
