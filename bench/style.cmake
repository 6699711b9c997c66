# Style editing: from the tap on another preset to the new preview (the menu's part and the
# render's part), and one colour picker slider step with its frame.
if(TARGET vx_style AND TARGET vx_main)
  vx_bench(style_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/style/StyleBench.cpp
           LIBS vx_style vx_main)
endif()
