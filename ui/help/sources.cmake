# VIEWER2 (the text viewer and its list box) and AYUDA.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/line_index.h
  ${CMAKE_CURRENT_LIST_DIR}/line_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ascii_file.h
  ${CMAKE_CURRENT_LIST_DIR}/ascii_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paged_list_box.h
  ${CMAKE_CURRENT_LIST_DIR}/paged_list_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_viewer.h
  ${CMAKE_CURRENT_LIST_DIR}/text_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ayuda.h
  ${CMAKE_CURRENT_LIST_DIR}/ayuda.cpp
)
