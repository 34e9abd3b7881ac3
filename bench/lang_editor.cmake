if(TARGET rux_lang_editor_forms)
  rux_add_benchmark(bench_lang_editor SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lang_editor.cpp
    LIBS rux_lang_editor rux_lang_editor_forms)
endif()
