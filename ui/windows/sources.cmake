# MAIN, ANALIZAR, VER_RESUMEN and the program.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analizar_window.h
  ${CMAKE_CURRENT_LIST_DIR}/analizar_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ver_resumen_window.h
  ${CMAKE_CURRENT_LIST_DIR}/ver_resumen_window.cpp
)

add_executable(cotejotabs ${CMAKE_CURRENT_LIST_DIR}/cotejotabs_main.cpp)
target_link_libraries(cotejotabs PRIVATE ui)
install(TARGETS cotejotabs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
