// Fuzz target: the worksheet functions of the worksheet add-in, called as formulas through the
// stand-in Excel with arguments of every kind a cell or range can hold: numbers of any size, texts,
// Booleans, errors, empty and omitted arguments, ranges of any shape. After every formula each
// value Excel handed over must have been released and every result handed back (xlAutoFree12),
// and the stand-in must have seen no fault.
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "excel.h"
#include "fuzz_input.h"

namespace {

using tv::excel::value;

struct session {
  tv::excel::excel xl;
  std::unique_ptr<tv::excel::addin> addin;
};
session *open_session() {
  // The core library loads the message library for each report and unloads it again. Held here
  // for the whole run, it stays mapped: libFuzzer keeps reading the coverage counters of every
  // module it has seen.
  if (dlopen(MESSAGE_LIBRARY, RTLD_NOW | RTLD_NODELETE) == nullptr) std::abort();
  session *s = new session;
  s->addin = std::make_unique<tv::excel::addin>(s->xl, WORKSHEET_ADDIN);
  if (!s->addin->loaded()) std::abort();
  s->addin->hand_entry_point();
  s->addin->auto_open();
  return s;
}
session *excel_session = nullptr;

const char16_t *const functions[] = {
    u"WFma",    u"WHypot",   u"WCbrt",   u"WExpm1",   u"WLog1p",  u"WLi",    u"WEi",
    u"WE_1",    u"WDigamma", u"WBesj",   u"WBesy",    u"WBesi",   u"WBesk",  u"WCelli1",
    u"WCelli2", u"WCelli3",  u"WDconst", u"WDgesv",   u"WDposv",  u"WDsyev", u"WDgels",
    u"WPchse",  u"WPchfe",   u"WPchia",  u"WRpzero2", u"WRfft1f", u"WRfft1b"};

// A size for a cell. The add-in reserves its work space for N before it reads the ranges, so sizes
// in the hundreds of millions cost gigabytes, and under the sanitizers (which mark every byte of
// it) half a minute; they are kept to a million here.
int cell_size(tvfuzz::input &in) {
  const int s = in.size(40);
  return s > (1 << 20) ? 1 << 20 : s;
}

value scalar(tvfuzz::input &in) {
  switch (in.pick(12)) {
    case 0: return value::of_text(in.flag() ? u"3" : u"L");
    case 1: return value::of_bool(in.flag());
    case 2: return value::of_error(in.flag() ? 15 : 36);
    case 3: return value::empty();
    case 4: return value::of(static_cast<double>(cell_size(in)));
    case 5: return value::of_int(cell_size(in));
    default: {
      // A number that an int argument would take for a size in the hundreds of millions is
      // brought down to a million, as cell_size does.
      double v = in.pick(3) == 0 ? in.value() : in.tame();
      if (std::fabs(v) > 0x1p20 && std::fabs(v) < 0x1p31) v = v > 0 ? 0x1p20 : -0x1p20;
      return value::of(v);
    }
  }
}

value argument(tvfuzz::input &in) {
  switch (in.pick(6)) {
    case 0: return value::omitted();
    case 1:
    case 2: {
      const int rows = 1 + in.pick(8), columns = 1 + in.pick(in.flag() ? 1 : 8);
      std::vector<value> cells;
      for (int i = 0; i < rows * columns; ++i)
        cells.push_back(in.pick(8) == 0 ? scalar(in) : value::of(in.tame()));
      return value::range(rows, columns, cells);
    }
    default: return scalar(in);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  excel_session = open_session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  tvfuzz::input in(data, size);
  tv::excel::excel &xl = excel_session->xl;
  for (int op = 0; op < 8 && !in.empty(); ++op) {
    const char16_t *name = functions[in.pick(sizeof functions / sizeof functions[0])];
    std::vector<value> args;
    const int count = in.pick(9);
    for (int k = 0; k < count; ++k) args.push_back(argument(in));
    xl.call(name, args);
    if (xl.unreleased() != 0 || !xl.faults().empty()) std::abort();
  }
  return 0;
}
