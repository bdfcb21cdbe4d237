target_sources(ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ayuda_placeholder.cpp)
