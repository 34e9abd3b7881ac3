# The NXBUS rule file reader over arbitrary file contents, and matching against it.
if(TARGET rux_event_log)
  rux_add_fuzz_target(fuzz_nxbus_rules
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/nxbus_rules.cpp
    LIBS rux_event_log
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/nxbus_rules)
endif()
