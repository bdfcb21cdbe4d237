target_sources(ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reporte_placeholder.cpp)
