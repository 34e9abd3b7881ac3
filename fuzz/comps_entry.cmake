# The comps editor's section lists, entry insertion and shape check over arbitrary file contents.
if(TARGET rux_languages)
  rux_add_fuzz_target(comps_entry
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/comps_entry.cpp
    LIBS rux_languages
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/comps_table)
endif()
