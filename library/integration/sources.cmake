# Sources of subsystem 3 (paths relative to library/).
list(APPEND TV_CORE_SOURCES
)
