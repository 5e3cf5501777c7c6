#!/usr/bin/python3
"""Reference bit patterns for the machine-constant tables and the table of 34 constants.

Each constant is computed by mpmath to 60 significant digits from its defining formula and rounded
once to the nearest double (or float); the bit patterns go to machine_constants_ref.inc, which the
tests in tests/machine_constants include. Entry 30 of the constant table has no formula here: it is
the value 0.9375482543158438 as the library defines it, read back through mpmath's correctly
rounded conversion.

Run with Debian's Python (which sees python3-mpmath):
    /usr/bin/python3 tools/refgen/machine_constants.py > tools/refgen/machine_constants_ref.inc
"""
import math
import struct

import mpmath as mp

from c_tables import double_bits, print_macro

mp.mp.dps = 60


def nearest_double(x):
    """The double nearest to the mpmath number x (ties to even)."""
    with mp.workprec(53):
        return float(+x)


def nearest_float_bits(x):
    """The bit pattern of the single-precision number nearest to x."""
    # Round to 24 bits with the exponent range of single precision (all our values are normal).
    with mp.workprec(24):
        y = float(+x)
    return struct.unpack('<I', struct.pack('<f', y))[0]


phi = (1 + mp.sqrt(5)) / 2
DCONST = [
    ('sqrt(2)', mp.sqrt(2), lambda: math.sqrt(2)),
    ('sqrt(3)', mp.sqrt(3), lambda: math.sqrt(3)),
    ('sqrt(5)', mp.sqrt(5), lambda: math.sqrt(5)),
    ('sqrt(10)', mp.sqrt(10), lambda: math.sqrt(10)),
    ('cbrt(2)', mp.cbrt(2), lambda: 2 ** (1 / 3)),
    ('cbrt(3)', mp.cbrt(3), lambda: 3 ** (1 / 3)),
    ('2^(1/4)', mp.root(2, 4), lambda: 2 ** 0.25),
    ('ln 2', mp.log(2), lambda: math.log(2)),
    ('ln 3', mp.log(3), lambda: math.log(3)),
    ('ln 10', mp.log(10), lambda: math.log(10)),
    ('log2 e', 1 / mp.log(2), lambda: 1 / math.log(2)),
    ('log10 e', 1 / mp.log(10), lambda: 1 / math.log(10)),
    ('pi', mp.pi, lambda: math.pi),
    ('pi/180', mp.pi / 180, lambda: math.pi / 180),
    ('1/pi', 1 / mp.pi, lambda: 1 / math.pi),
    ('pi^2', mp.pi ** 2, lambda: math.pi ** 2),
    ('sqrt(pi)', mp.sqrt(mp.pi), lambda: math.sqrt(math.pi)),
    ('Gamma(1/3)', mp.gamma(mp.mpf(1) / 3), lambda: math.gamma(1 / 3)),
    ('Gamma(2/3)', mp.gamma(mp.mpf(2) / 3), lambda: math.gamma(2 / 3)),
    ('e', mp.e, lambda: math.e),
    ('1/e', 1 / mp.e, lambda: 1 / math.e),
    ('e^2', mp.e ** 2, lambda: math.exp(2)),
    ('Euler gamma', mp.euler, lambda: 0.5772156649015329),
    ('ln pi', mp.log(mp.pi), lambda: math.log(math.pi)),
    ('golden ratio', phi, lambda: (1 + math.sqrt(5)) / 2),
    ('e^gamma', mp.exp(mp.euler), lambda: math.exp(0.5772156649015329)),
    ('e^(pi/4)', mp.exp(mp.pi / 4), lambda: math.exp(math.pi / 4)),
    ('sin 1', mp.sin(1), lambda: math.sin(1)),
    ('cos 1', mp.cos(1), lambda: math.cos(1)),
    ('entry 30 as defined', mp.mpf('0.9375482543158438'), lambda: 0.9375482543158438),
    ('zeta(3)', mp.zeta(3), lambda: 1.2020569031595942),
    ('ln phi', mp.log(phi), lambda: math.log((1 + math.sqrt(5)) / 2)),
    ('1/ln phi', 1 / mp.log(phi), lambda: 1 / math.log((1 + math.sqrt(5)) / 2)),
    ('-ln(ln 2)', -mp.log(mp.log(2)), lambda: -math.log(math.log(2))),
]

D1MACH = [
    ('smallest positive normal', mp.ldexp(1, -1022)),
    ('largest finite', (2 - mp.ldexp(1, -52)) * mp.ldexp(1, 1023)),
    ('2^-53', mp.ldexp(1, -53)),
    ('2^-52', mp.ldexp(1, -52)),
    ('log10(2)', mp.log10(2)),
]

R1MACH = [
    ('smallest positive normal', mp.ldexp(1, -126)),
    ('largest finite', (2 - mp.ldexp(1, -23)) * mp.ldexp(1, 127)),
    ('2^-24', mp.ldexp(1, -24)),
    ('2^-23', mp.ldexp(1, -23)),
    ('log10(2)', mp.log10(2)),
]


def main():
    print('// Written by tools/refgen/machine_constants.py (mpmath %s, 60 digits, rounded once).'
          % mp.__version__)
    print('// Do not edit; run the script again.')
    print('')
    print('// {index, bits of the nearest double, what it is}')
    print_macro('TV_REF_D1MACH', ['{%d, 0x%016XULL, "%s"},' % (i, double_bits(nearest_double(v)), what)
                                  for i, (what, v) in enumerate(D1MACH, 1)])
    print('')
    print('// {index, bits of the nearest float, what it is}')
    print_macro('TV_REF_R1MACH', ['{%d, 0x%08XU, "%s"},' % (i, nearest_float_bits(v), what)
                                  for i, (what, v) in enumerate(R1MACH, 1)])
    print('')
    print('// {index, bits of the nearest double, what it is}; "naive differs" marks the entries where')
    print('// the obvious double-precision formula misses the nearest double.')
    rows = []
    for i, (what, v, naive) in enumerate(DCONST, 1):
        d = nearest_double(v)
        note = ' (naive differs)' if naive() != d else ''
        rows.append('{%d, 0x%016XULL, "%s%s"},' % (i, double_bits(d), what, note))
    print_macro('TV_REF_DCONST', rows)


if __name__ == '__main__':
    main()
