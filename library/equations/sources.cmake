# Sources of subsystem 2 (paths relative to library/).
list(APPEND TV_CORE_SOURCES
)
