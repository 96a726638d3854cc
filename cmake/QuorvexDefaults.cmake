# Project-wide compile settings. Every target of the project calls quorvex_defaults(); third-party code
# (Qt, ACE, Boost) is included as system headers, so its warnings never fail our build.

set(QUORVEX_WARNINGS -Wall -Wextra -Werror)
set(QUORVEX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

if(QUORVEX_SANITIZE)
  add_compile_options(${QUORVEX_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer: its own build (it cannot share one with AddressSanitizer), for the tests where the
# trade client's threads meet.
if(QUORVEX_TSAN)
  if(QUORVEX_SANITIZE)
    message(FATAL_ERROR "QUORVEX_TSAN and QUORVEX_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(quorvex_defaults target)
  target_compile_options(${target} PRIVATE ${QUORVEX_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# quorvex_add_qtest(NAME name SOURCES a.cpp ... LIBS lib ...)
# One QtTest executable, registered with ctest. Each test runs through tests/run-isolated.sh, which gives
# it a temporary HOME, XDG data and config folders and working folder, so no test touches a user's files.
function(quorvex_add_qtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  quorvex_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE QUORVEX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                               QUORVEX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
endfunction()
