#!/usr/bin/python3
"""Expected answers of tests/hosts/excel/values_test.cpp, printed as the rows of its tables.

Decoding: Python's bytes.decode('utf-8', 'replace'), which replaces each maximal subpart of an
ill-formed sequence by one U+FFFD as the Unicode standard recommends. Encoding of UTF-16 with lone
surrogates: Python's UTF-16 decoder with 'replace', then UTF-8. Numbers: the C library's strtod and
printf "%.15g" in the C locale, through ctypes. Run: /usr/bin/python3 values_reference.py
"""
import ctypes

libc = ctypes.CDLL("libc.so.6")
libc.strtod.restype = ctypes.c_double
libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]


def cpp_bytes(b):
    return '"' + "".join("\\x%02X" % x for x in b) + '"'


def cpp_u16(s):
    units = s.encode("utf-16-le", "surrogatepass")
    return "{" + ", ".join("0x%04X" % int.from_bytes(units[i:i + 2], "little")
                           for i in range(0, len(units), 2)) + "}"


decoding = [
    ("one byte", b"A\x7F"), ("two bytes", b"\xC2\x80\xC3\xA9\xDF\xBF"),
    ("three bytes", b"\xE0\xA0\x80\xE3\x81\x82\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"),
    ("four bytes", b"\xF0\x90\x80\x80\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF"),
    ("overlong two", b"\xC0\xAF"), ("overlong two C1", b"\xC1\xBF"),
    ("overlong three", b"\xE0\x80\xAF"), ("overlong four", b"\xF0\x80\x80\xAF"),
    ("encoded high surrogate", b"\xED\xA0\x80"), ("encoded low surrogate", b"\xED\xBF\xBF"),
    ("past U+10FFFF", b"\xF4\x90\x80\x80"), ("lead F5", b"\xF5\x80\x80\x80"),
    ("lead F8, five bytes", b"\xF8\x88\x80\x80\x80"), ("FE FF", b"\xFE\xFF"),
    ("stray continuation", b"a\x80b"), ("two stray", b"\x80\xBF"),
    ("truncated at the end", b"\xE3\x81"), ("truncated four at the end", b"\xF0\x9F\x98"),
    ("lead alone at the end", b"x\xC3"), ("truncated before ASCII", b"\xE3\x81A"),
    ("truncated before a lead", b"\xC3\xC3\xA9"),
    ("the standard's example",
     b"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"),
]
print("// decoding")
for name, b in decoding:
    print('    {"%s", %s, %s},' % (name, cpp_bytes(b), cpp_u16(b.decode("utf-8", "replace"))))

encoding = [
    ("a pair", [0x41, 0xD83D, 0xDE00]), ("lone high", [0xD800]), ("lone low", [0xDC00]),
    ("high at the end", [0x41, 0xD83D]), ("high before ASCII", [0xD800, 0x41]),
    ("pair reversed", [0xDC00, 0xD800]), ("two highs then low", [0xD800, 0xD800, 0xDC00]),
]
print("// encoding")
for name, units in encoding:
    raw = b"".join(u.to_bytes(2, "little") for u in units)
    text = raw.decode("utf-16-le", "replace")
    print('    {"%s", %s, %s},' % (name, "{" + ", ".join("0x%04X" % u for u in units) + "}",
                                    cpp_bytes(text.encode("utf-8"))))

every = "".join(chr(c) for c in range(0x110000) if not 0xD800 <= c < 0xE000).encode("utf-8")
h = 0xCBF29CE484222325
for x in every:
    h = ((h ^ x) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
print("// every scalar value: %d bytes, FNV-1a 0x%016X" % (len(every), h))

numbers = ["1", "+1", "-1", "+-1", "-+1", "--1", "1e-400", "-1e-400", "1e400", "-1e400", ".5", "1.",
           "1e", "1e+", "e5", ".", "+", "", "   ", "  2.5  ", " -0 ", "1 2", "1,5", "1e+5", "1E-5",
           "2.4703282292062327e-324", "2.4703282292062328e-324", "4.9406564584124654e-324",
           "2.2250738585072014e-308", "1.7976931348623157e308", "1.7976931348623159e308",
           "0e99999999999999999999", "1e-99999999999999999999", "0.000001e-320",
           "0.1", "123456789012345678901234567890", "1..2", "1e5.5", "0x10", "inf", "nan", "1d5"]
print("// numbers")
for t in numbers:
    s = t.strip(" ")
    ok = bool(s) and all(c in "0123456789+-.eE" for c in s)
    v = 0.0
    if ok:
        end = ctypes.c_char_p()
        buf = ctypes.create_string_buffer(s.encode())
        v = libc.strtod(buf, ctypes.byref(end))
        consumed = ctypes.cast(end, ctypes.c_void_p).value - ctypes.addressof(buf)
        ok = consumed == len(s) and v == v and abs(v) != float("inf")
    print('    {"%s", %s, %s},' % (t, "true" if ok else "false", float.hex(v) if ok else "0"))

shown = [0.0, -0.0, 1.0, -1.5, 0.1, 1 / 3, 1e15, 1e16, 123456789012345678.0, 1e-5, 1e-4, 1e20,
         2.0 ** -1074, 1.7976931348623157e308, float("inf"), -float("inf")]
print("// number texts")
libc.snprintf.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_double]
for x in shown:
    buf = ctypes.create_string_buffer(32)
    libc.snprintf(buf, 32, b"%.15g", x)
    literal = float.hex(x) if abs(x) != float("inf") else ("-" if x < 0 else "") + "HUGE_VAL"
    print('    {%s, "%s"},' % (literal, buf.value.decode()))
