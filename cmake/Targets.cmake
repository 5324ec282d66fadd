# The kinds of target that Velt is made of.

# Lets those who link `target` include the headers of the current folder as "<folder>/Header.h". They get a link to
# this folder alone, so an include that runs against the layers fails to build.
function(velt_publish_headers target)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(root ${PROJECT_BINARY_DIR}/headers/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# velt_component(<name> SOURCES <file>... [USES <target>...]): one folder of the runtime, as the target velt_<name>.
function(velt_component name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(velt_${name} OBJECT ${arg_SOURCES})
    target_link_libraries(velt_${name} PUBLIC ${arg_USES})
    # In a shared library, every use of a thread-local variable would otherwise be a call.
    target_compile_options(velt_${name} PRIVATE -ftls-model=initial-exec)
    velt_publish_headers(velt_${name})
    set_property(GLOBAL APPEND PROPERTY VELT_COMPONENTS velt_${name})
endfunction()

# Makes the listed functions the only symbols that a shared library shows.
function(velt_exports target)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: ${ARGN}; local: *; };\n")
    target_link_options(${target} PRIVATE LINKER:--version-script=${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

add_custom_target(velt_native_libraries)

# velt_native_library(<name> SOURCES <file>... [USES <target>...] [DIRECTORY <folder>] [EXPORTS <function>...]): a
# plug-in <name>.so, which exports the functions named besides those that the runtime asks for. Without a DIRECTORY it
# lies where the runtime finds it, and is installed.
function(velt_native_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIRECTORY" "SOURCES;USES;EXPORTS")
    add_library(${name} MODULE ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE velt_base ${arg_USES})
    velt_exports(${name} getLibInterfaceVersion initialize loadNames loadImplementation initStaticAttributes
                 ${arg_EXPORTS})
    if(NOT arg_DIRECTORY)
        set(arg_DIRECTORY ${PROJECT_BINARY_DIR}/${VELT_NATIVE_LIBRARY_DIRECTORY})
        install(TARGETS ${name} DESTINATION ${VELT_NATIVE_LIBRARY_DIRECTORY})
        set_property(GLOBAL APPEND PROPERTY VELT_NATIVE_LIBRARIES ${name})
        add_dependencies(velt_native_libraries ${name})
    endif()
    set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${arg_DIRECTORY})
endfunction()

# velt_executable(<name> <file>...): a program that loads Velt's libraries.
function(velt_executable name)
    add_executable(${name} ${ARGN})
    if(VELT_SANITIZERS)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
    endif()
endfunction()

# velt_host(<name> SOURCES <file>... [USES <target>...]): an installed program over the runtime's exports. Building it
# builds the native libraries too, without which the runtime does not start.
function(velt_host name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    velt_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE VeltRuntime velt_base ${arg_USES})
    add_dependencies(${name} velt_native_libraries)
    install(TARGETS ${name})
endfunction()
