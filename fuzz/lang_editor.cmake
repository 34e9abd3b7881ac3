# The language editor's reader, padding, writer and row texts over arbitrary file contents.
if(TARGET rux_lang_editor)
  rux_add_fuzz_target(lang_editor
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/lang_editor.cpp
    LIBS rux_lang_editor
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/lang_editor)
endif()
