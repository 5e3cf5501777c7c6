"""What the reference scripts share: bit patterns of doubles and the C macro that holds a table."""
import struct


def double_bits(x):
    """The IEEE bit pattern of the double x as an integer."""
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def print_macro(name, rows):
    """#define name row, row, ... with one row a line (the rows carry their own commas)."""
    print('#define %s \\' % name)
    print(' \\\n'.join('  ' + r for r in rows))
