# Configures and builds the wrapper project, which takes Cartela in with add_subdirectory(),
# and runs what it built. Only the wrapper and the core it links are built.
#   cmake -DCARTELA_SOURCE_DIR=... -DWRAPPER_SOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P build_wrapper.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WRAPPER_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
          -DCMAKE_BUILD_TYPE=Debug -DCARTELA_SOURCE_DIR=${CARTELA_SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the wrapper project did not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target wrapper --parallel 4
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the wrapper project did not build")
endif()
execute_process(COMMAND ${WORK_DIR}/build/wrapper ${WORK_DIR}/store.db RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the wrapper's use of the core failed")
endif()
