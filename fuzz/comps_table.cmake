# The translation table loader over arbitrary file contents.
if(TARGET rux_languages)
  rux_add_fuzz_target(comps_table
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/comps_table.cpp
    LIBS rux_languages
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/comps_table)
endif()
