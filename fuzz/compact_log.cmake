# Compact-log files (.rlc) through the reader, the decoder and the writer; the same bytes as block replies.
if(TARGET rux_event_log)
  rux_add_fuzz_target(fuzz_compact_log
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/compact_log.cpp
    LIBS rux_event_log
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/compact_log)
endif()
