# Input reports of any length and content through the device link's input handler.
if(TARGET rux_device)
  rux_add_fuzz_target(fuzz_input_reports
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/input_reports.cpp
    LIBS rux_device
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/input_reports)
endif()
