# The build keeps Qt inside the Platform targets: a source above them that includes a Qt header
# does not compile. The probe is built on demand by its test, never by the default build.
add_library(vx_layering_qt_probe OBJECT EXCLUDE_FROM_ALL
            ${CMAKE_CURRENT_LIST_DIR}/QtIncludeProbe.cpp)
target_link_libraries(vx_layering_qt_probe PRIVATE vx_classes vx_extensions vx_jtgui vx_main)
add_test(NAME Layering.QtHeadersStayInPlatform
         COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target vx_layering_qt_probe)
# Passes only on the missing Qt header, not on any other build failure.
set_tests_properties(Layering.QtHeadersStayInPlatform PROPERTIES
  PASS_REGULAR_EXPRESSION "QString: No such file or directory|'QString' file not found"
  RUN_SERIAL TRUE)
