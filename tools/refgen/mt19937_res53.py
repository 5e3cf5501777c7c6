#!/usr/bin/python3
"""Reference doubles of the 53-bit MT19937 draws, from numpy's legacy generator.

numpy.random.RandomState seeded with an integer seeds MT19937 as init_genrand does, and its
random_sample() makes each double from two consecutive words, (a >> 5) * 2^26 + (b >> 6), times
2^-53. The draws kept here straddle the first refill of the 624-word state (draw 312 takes the last
two words, draw 313 the first two of the refilled state) and go past the second refill (draw 1000).
The bit patterns go to mt19937_res53_ref.inc for tests/random/mt19937_test.cpp.

Run with Debian's Python (which sees python3-numpy):
    /usr/bin/python3 tools/refgen/mt19937_res53.py > tools/refgen/mt19937_res53_ref.inc
"""
import numpy as np

from c_tables import double_bits, print_macro

SEEDS = [5489, 1, 12345, 4294967295]
DRAWS = [1, 2, 3, 311, 312, 313, 314, 1000]  # counted from 1 after seeding


def main():
    print('// Written by tools/refgen/mt19937_res53.py (numpy %s, RandomState.random_sample).'
          % np.__version__)
    print('// Do not edit; run the script again.')
    print('')
    print('// {seed, draw number counted from 1 after seeding, bits of the double}')
    rows = []
    for seed in SEEDS:
        values = np.random.RandomState(seed).random_sample(max(DRAWS))
        for k in DRAWS:
            bits = double_bits(float(values[k - 1]))
            rows.append('{%uU, %d, 0x%016XULL},' % (seed, k, bits))
    print_macro('TV_REF_RES53', rows)


if __name__ == '__main__':
    main()
