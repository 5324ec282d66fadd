# Installs Velt, moves the tree, and then builds and runs the two examples against it alone.
set(work ${BUILD}/tests/installed)
set(tree ${work}/moved)
unset(ENV{VELT_HOME})

function(run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(build_example name)
    run(${CMAKE_COMMAND} -S ${SOURCE}/examples/${name} -B ${work}/${name} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_PREFIX_PATH=${tree})
    run(${CMAKE_COMMAND} --build ${work}/${name})
endfunction()

function(expect_output expected)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
        message(FATAL_ERROR "${ARGN} ended with ${status} and printed:\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE ${work})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${work}/first)
file(RENAME ${work}/first ${tree})

build_example(embedding)
expect_output("typed: VELT\n" ${work}/embedding/embedding)

build_example(native-library)
run(${CMAKE_COMMAND} --install ${work}/native-library --prefix ${tree})
expect_output("mean: 42\n" ${tree}/bin/velt ${SOURCE}/examples/native-library/mean.velt)
