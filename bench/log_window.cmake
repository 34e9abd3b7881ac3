# Rows per second of the event-log window: adding rows with auto-scroll, re-filtering a
# full table and reopening a long saved log (offscreen).
if(TARGET rux_event_log_forms)
  rux_add_benchmark(bench_log_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_log_window.cpp LIBS rux_event_log_forms)
endif()
