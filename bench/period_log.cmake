# Reading period-log files: whole, damaged, and refusing files that are none.
if(TARGET rux_common)
  rux_add_benchmark(bench_period_log SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_period_log.cpp LIBS rux_common)
endif()
