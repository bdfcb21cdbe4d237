# The window-procedure framework (ui/), MAIN, ANALIZAR, VER_RESUMEN and the program.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../dialog_units.h
  ${CMAKE_CURRENT_LIST_DIR}/../dialog_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../window_procedure.h
  ${CMAKE_CURRENT_LIST_DIR}/../window_procedure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../list_box.h
  ${CMAKE_CURRENT_LIST_DIR}/../list_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../message_box_presenter.h
  ${CMAKE_CURRENT_LIST_DIR}/../message_box_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../file_lookup.h
  ${CMAKE_CURRENT_LIST_DIR}/../file_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../modal_answer.h
  ${CMAKE_CURRENT_LIST_DIR}/../modal_answer.cpp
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
