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
  ${CMAKE_CURRENT_LIST_DIR}/placeholders.cpp
)
