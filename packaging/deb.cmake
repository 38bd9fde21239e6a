# The build of the Debian package: `cmake -C packaging/deb.cmake`. Release, without the
# tests and the benchmark, with the compiler and linker flags that Debian builds its
# packages with (dpkg-buildflags: hardening, fortified functions, read-only relocations).
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(PELORIN_BUILD_TESTS OFF CACHE BOOL "")
set(PELORIN_BUILD_BENCH OFF CACHE BOOL "")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${kind} OUTPUT_VARIABLE flags_${kind}
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags failed; it comes with dpkg-dev (scripts/deps.sh package)")
  endif()
endforeach()
set(CMAKE_CXX_FLAGS "${flags_CPPFLAGS} ${flags_CXXFLAGS}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "${flags_LDFLAGS}" CACHE STRING "")
