# The event-log window at a million rows: each figure beside a plain pass over the same
# data (offscreen). A plain program: it prints one table rather than benchmark runs.
if(TARGET rux_event_log_forms)
  add_executable(bench_log_window_scale ${CMAKE_CURRENT_LIST_DIR}/bench_log_window_scale.cpp)
  target_include_directories(bench_log_window_scale PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(bench_log_window_scale PRIVATE rux_event_log_forms)
endif()
