# The build of the Debian package: `cmake -C packaging/deb.cmake`. Without the tests and the
# benchmark, and with Debian's compiler and linker flags only, those its packages are built
# with (dpkg-buildflags: -O2, hardening, fortified functions, read-only relocations). The
# build type is None, as Debian's own CMake builds have it: Release would append CMake's
# -O3 -DNDEBUG after dpkg-buildflags' -O2, and the package would not be built with
# Debian's flags.
set(CMAKE_BUILD_TYPE None CACHE STRING "")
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
