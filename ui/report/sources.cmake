# The report engine (layout, paint, PDF) on Qt Gui alone, so the comparer can export without the
# windows; the preview and REPORTE go into ui.
add_library(report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/take_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_definition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_run.cpp
)
target_include_directories(report PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(report PUBLIC ui_text engine platform Qt6::Gui)

target_link_libraries(ui PUBLIC report)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/preview_window.h
  ${CMAKE_CURRENT_LIST_DIR}/preview_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reporte_window.h
  ${CMAKE_CURRENT_LIST_DIR}/reporte_window.cpp
)
