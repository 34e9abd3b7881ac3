# Saved period-log files of any content through the deciphering reader.
if(TARGET rux_common)
  rux_add_fuzz_target(fuzz_encrypted_strings
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/encrypted_strings.cpp
    LIBS rux_common
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/encrypted_strings)
endif()
