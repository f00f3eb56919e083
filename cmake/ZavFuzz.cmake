# One libFuzzer target per reader under fuzz/ (fuzz/<Name>Fuzz.cpp, seeds in
# fuzz/corpus/<Name>, dictionary fuzz/dict/<Name>.dict, inputs of mended
# faults in fuzz/regressions/<Name>).
#
# With clang and -DZAV_FUZZ=ON each becomes the fuzzer fuzz_<Name>, the core
# built with coverage, AddressSanitizer and UndefinedBehaviorSanitizer (for
# Desktop the windows too, which take the most time to build).
# With the tests on and any compiler, replay_<Name> runs the target once
# over its corpus and regressions under CTest.
option(ZAV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

file(GLOB zav_fuzz_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*Fuzz.cpp")
# The targets that need the windows (Qt) besides the core.
set(zav_fuzz_windows Desktop)

if(ZAV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZAV_FUZZ needs clang (CXX=clang++)")
  endif()
  # Light optimisation and line tables only: enough for the fuzzer's speed
  # and for readable stack traces, and quick to build on a small CI machine.
  foreach(config IN ITEMS "" _RELWITHDEBINFO _RELEASE _DEBUG)
    set(CMAKE_CXX_FLAGS${config} "")
  endforeach()
  set(zav_sanitizers -O1 -gline-tables-only
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The core without the units no reader needs (network, mail, the
  # statistical tests, error reports), built with coverage for the targets.
  set(zav_fuzz_core_sources ${zav_core_sources})
  list(FILTER zav_fuzz_core_sources EXCLUDE REGEX
       "/(platform/(HttpClient|SmtpMailer|UpdateRunner|InstanceMarker)|foundation/(ErrorReport|ErrorQueue|LinePrinter|NumberToWords|UndoStack)|datamodel/(FillData|FilterValue)|stats/(BasicStats|CircularMedian|Correlation|Correlations|CorrelationMath|DoubleSort|Matrices|Multisample[A-Za-z]*|OneSample[A-Za-z]*|Pair[A-Za-z]*|SpecialFunctions|StatsList|WatsonU2[A-Za-z]*))\\.cpp$")
  add_library(zavfuzzcore STATIC ${zav_fuzz_core_sources})
  target_include_directories(zavfuzzcore PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(zavfuzzcore PUBLIC $<TARGET_PROPERTY:zavcore,INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(zavfuzzcore PUBLIC $<TARGET_PROPERTY:zavcore,INTERFACE_LINK_LIBRARIES>)
  target_compile_options(zavfuzzcore PRIVATE -fsanitize=fuzzer-no-link ${zav_sanitizers})
  target_link_options(zavfuzzcore INTERFACE -fsanitize=address,undefined)

  # The windows, for the targets that read what windows read: every Qt
  # unit with coverage and the sanitizers, over the whole core (the units
  # left out above come as objects of their own, since the windows use
  # them and the core may call them).
  set(zav_fuzz_core_rest ${zav_core_sources})
  list(REMOVE_ITEM zav_fuzz_core_rest ${zav_fuzz_core_sources})
  add_library(zavfuzzcorerest OBJECT ${zav_fuzz_core_rest})
  target_link_libraries(zavfuzzcorerest PUBLIC zavfuzzcore)
  target_compile_options(zavfuzzcorerest PRIVATE -fsanitize=fuzzer-no-link ${zav_sanitizers})
  add_library(zavfuzzui STATIC ${zav_ui_sources})
  target_link_libraries(zavfuzzui PUBLIC zavfuzzcore Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
  target_sources(zavfuzzui INTERFACE $<TARGET_OBJECTS:zavfuzzcorerest>)
  target_compile_options(zavfuzzui PRIVATE -fsanitize=fuzzer-no-link ${zav_sanitizers})
  set_target_properties(zavfuzzui PROPERTIES AUTOMOC ON)
  qt_add_resources(zavfuzzui "zavfuzzicons" PREFIX "/icons" BASE "${CMAKE_SOURCE_DIR}/app/icons" FILES ${zav_icons})
endif()

foreach(src IN LISTS zav_fuzz_sources)
  get_filename_component(stem "${src}" NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" name "${stem}")
  if(ZAV_FUZZ)
    add_executable(fuzz_${name} "${src}")
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${zav_sanitizers})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE $<IF:$<IN_LIST:${name},${zav_fuzz_windows}>,zavfuzzui,zavfuzzcore>)
  elseif(ZAV_BUILD_TESTS)
    add_executable(replay_${name} "${src}" "${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp")
    target_link_libraries(replay_${name} PRIVATE $<IF:$<IN_LIST:${name},${zav_fuzz_windows}>,zavui,zavcore>)
    add_test(NAME fuzz_replay_${name}
             COMMAND replay_${name} "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}"
                     "${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}")
    set_tests_properties(fuzz_replay_${name} PROPERTIES
      LABELS fuzz ENVIRONMENT "${zav_test_env}" TIMEOUT 300)
  endif()
endforeach()

# The fuzzing scripts over fake targets: each target's input length and
# seeds, and what fails the CI's fuzzing job.
if(NOT ZAV_FUZZ AND ZAV_BUILD_TESTS)
  add_test(NAME fuzz_scripts COMMAND bash "${CMAKE_SOURCE_DIR}/tests/fuzz/scripts.sh")
  set_tests_properties(fuzz_scripts PROPERTIES LABELS fuzz TIMEOUT 120)
endif()

# Writes the binary seeds and regression inputs; run by hand when a format changes.
add_executable(fuzz_seedgen EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/fuzz/SeedGen.cpp")
target_link_libraries(fuzz_seedgen PRIVATE zavui)
