# Random numbers: the MT19937 stream and its entry points (paths relative to library/).
list(APPEND TV_CORE_SOURCES
  random/mt19937.cpp
  random/mt19937_entries.cpp
)
