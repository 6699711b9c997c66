# The image picker: thumbnails of camera photos, and the main thread's share of scrolling a
# folder of thousands of pictures.
find_package(Qt6 REQUIRED COMPONENTS Gui)
vx_bench(picker_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/picker/PickerGridBench.cpp LIBS vx_ui Qt6::Gui)
