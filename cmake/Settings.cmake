# Compiler settings for every target, and the shape of the build tree, which is that of an installed tree:
#   bin/            the programs
#   lib/            the runtime and the control
#   lib/velt/lib/   the native libraries that the runtime loads at start-up

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-Og -g1 -D_GLIBCXX_ASSERTIONS")
add_compile_options(-Wall -Wextra -Wshadow -Werror -fno-semantic-interposition)

# Velt's floating-point results are those of IEEE 754, operation by operation.
add_compile_options(-ffp-contract=off)

if(VELT_SANITIZERS)
    add_compile_options(-fsanitize=${VELT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VELT_SANITIZERS})
endif()

# The interpreter's handlers jump from one to the next only where the optimiser makes those calls jumps.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VELT_SANITIZERS)
    set(VELT_THREADED_DISPATCH ON)
endif()

set(VELT_NATIVE_LIBRARY_DIRECTORY lib/velt/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")

find_package(Threads REQUIRED)
find_package(Boost REQUIRED)

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
