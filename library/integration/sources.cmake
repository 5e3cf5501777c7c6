# Sources of subsystem 3 (paths relative to library/).

# Real FFT
list(APPEND TV_CORE_SOURCES
)

# Piecewise cubic Hermite interpolation
list(APPEND TV_CORE_SOURCES
)
