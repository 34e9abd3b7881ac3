# Records per second of the log decoder and its text routines on a mix of live records.
if(TARGET rux_event_log)
  rux_add_benchmark(bench_log_decoder SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_log_decoder.cpp LIBS rux_event_log)
endif()
