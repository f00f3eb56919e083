# One test program per test source file, so that a unit's tests build and
# run on their own. Files under a ui/ folder, and the tests of the Qt
# folders, run with a QApplication on the offscreen platform.
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(zavtestsupport STATIC
  tests/support/TestSupport.cpp)
target_link_libraries(zavtestsupport PUBLIC zavcore GTest::gtest)
target_compile_definitions(zavtestsupport PUBLIC
  ZAV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")

add_library(zavqttestmain STATIC tests/support/QtTestMain.cpp)
target_link_libraries(zavqttestmain PUBLIC zavui zavtestsupport Qt6::Test)

set(zav_test_env
  "QT_QPA_PLATFORM=offscreen"
  "LC_ALL=C.UTF-8"
  "TZ=UTC")

file(GLOB_RECURSE zav_test_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/*Test.cpp")
foreach(src IN LISTS zav_test_sources)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${src}")
  string(REGEX REPLACE "\\.cpp$" "" name "${rel}")
  string(REPLACE "/" "_" name "test_${name}")
  add_executable(${name} "${src}")
  # The units under test keep their optimisation; the test code itself
  # needs little and compiles faster without it.
  target_compile_options(${name} PRIVATE -O1)
  if(rel MATCHES "(^|/)ui/" OR rel MATCHES "^(editor|app|graphs)/")
    target_link_libraries(${name} PRIVATE zavqttestmain)
  else()
    target_link_libraries(${name} PRIVATE zavtestsupport GTest::gtest_main)
  endif()
  # Tests that start LibreOffice take turns: side by side on a busy
  # machine they slow each other past their time limit. They start it
  # through one script.
  file(READ "${src}" test_text)
  set(lock)
  if(test_text MATCHES "#include \"tests/support/LibreOffice.h\"")
    set(lock RESOURCE_LOCK libreoffice)
    target_compile_definitions(${name} PRIVATE
      ZAV_LIBREOFFICE_CONVERT="${CMAKE_SOURCE_DIR}/tests/support/libreoffice-convert.sh")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "${zav_test_env}" ${lock})
endforeach()

# The notepad's tests once more, the notepad's own units built with
# UndefinedBehaviorSanitizer: a window being taken apart must never be
# reached through the members of a part already gone.
add_executable(test_app_NotepadTest_ubsan tests/app/NotepadTest.cpp app/Notepad.cpp app/NotepadUndo.cpp)
target_compile_options(test_app_NotepadTest_ubsan PRIVATE -O1 -fsanitize=undefined -fno-sanitize-recover=all)
target_link_options(test_app_NotepadTest_ubsan PRIVATE -fsanitize=undefined)
target_link_libraries(test_app_NotepadTest_ubsan PRIVATE zavqttestmain)
gtest_discover_tests(test_app_NotepadTest_ubsan
  TEST_PREFIX "ubsan."
  DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
  PROPERTIES ENVIRONMENT "${zav_test_env}")
# The program itself on a virtual X server, driven with real key events and
# the desktop clipboard (tests/desktop/desktop.sh; skipped without the tools,
# failed without them in CI).
foreach(case typing modifiers clipboard esc-graphs label-undo entries dialog-place)
  add_test(NAME desktop_${case}
           COMMAND bash "${CMAKE_SOURCE_DIR}/tests/desktop/desktop.sh" ${case} $<TARGET_FILE:zavina>
           WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  # One at a time: each starts an X server of its own.
  set_tests_properties(desktop_${case} PROPERTIES LABELS desktop SKIP_RETURN_CODE 77 TIMEOUT 240
                       RESOURCE_LOCK desktop_x_server)
endforeach()

# Includes point down the floors of the code, and core code takes no Qt.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layering COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/check_layers.py" "${CMAKE_SOURCE_DIR}")
# The layer check itself, on small trees: every spelling of an upward
# include and a loop between editor and graphs must fail it.
add_test(NAME layering_check COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/check_layers_test.py")
