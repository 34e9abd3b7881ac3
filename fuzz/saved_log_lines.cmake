# Lines of a reopened "_comm" file: the line parser, and the lines through the decoder.
if(TARGET rux_event_log)
  rux_add_fuzz_target(fuzz_saved_log_lines
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/saved_log_lines.cpp
    LIBS rux_event_log
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/saved_log_lines)
endif()
