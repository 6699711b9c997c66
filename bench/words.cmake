# The word set screens: scrolling a long list of sets, and the ink check of a typed word.
if(TARGET vx_wordscreens)
  vx_bench(words_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/words/WordScreensBench.cpp
           LIBS vx_wordscreens $<TARGET_NAME_IF_EXISTS:vx_ui_test_support>)
endif()
