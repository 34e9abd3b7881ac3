# Period logs built from the input and damaged as it says, through the deciphering reader.
if(TARGET rux_common)
  rux_add_fuzz_target(fuzz_damaged_period_log
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/damaged_period_log.cpp
    LIBS rux_common
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/damaged_period_log)
endif()
