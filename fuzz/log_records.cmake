# Log records through the decoder, as a sequence so that state carried between records is exercised.
if(TARGET rux_event_log)
  rux_add_fuzz_target(fuzz_log_records
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/log_records.cpp
    LIBS rux_event_log
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/log_records)
endif()
