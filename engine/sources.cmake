# The engine's sources, relative to this folder: its library and the fuzzing build (which
# compiles them with its own sanitizers) both take them from here.
set(COTEJO_ENGINE_SOURCES
  cp1252.cpp
  fixed_text.cpp
  summary_rules.cpp
  file_byte_source.cpp
  cpu.cpp
  line_reader.cpp
  line_tests.cpp
  summary_table.cpp
  table_list.cpp
  analysis.cpp
  depurar.cpp
  listings.cpp
  module_checks.cpp
  label_feed.cpp
  # The declaration parser and the change model: a reading of the region of its own, apart
  # from the scanner, for the comparer's change report; and the line diff of its aligned
  # listing.
  line_diff.cpp
  unified_diff.cpp
  declarations/source_lines.cpp
  declarations/declarations.cpp
  declarations/changes.cpp
)
