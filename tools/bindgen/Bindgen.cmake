# Runs the bindings generator over a set of area tables: ll_bindgen(NAME name TABLES table...).
# Outputs go to ${CMAKE_BINARY_DIR}/generated/<name>/. Sets, for the targets that use them:
#   target <name>_bindgen                the generation step
#   ${<name>_CPP_DIR}                    include folder of the generated headers (and their sources)
#   global property <name>_JAVA          the generated Java sources
# The list of outputs is read from the generator at configure time; a change of a table or of the
# generator configures again, so a new class or callback brings its files with it.
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

# The generator: its driver and the package of its parts (gen/). A change to any of them
# generates again.
set(LL_BINDGEN ${CMAKE_CURRENT_LIST_DIR}/bindgen.py)
file(GLOB LL_BINDGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gen/*.py)
list(APPEND LL_BINDGEN_SOURCES ${LL_BINDGEN})

function(ll_bindgen)
  cmake_parse_arguments(B "" "NAME" "TABLES" ${ARGN})
  set(gen ${LL_BINDGEN})
  set(cpp_dir ${CMAKE_BINARY_DIR}/generated/${B_NAME}/cpp)
  set(java_dir ${CMAKE_BINARY_DIR}/generated/${B_NAME}/java)
  set(exceptions ${PROJECT_SOURCE_DIR}/sdk/bridge/exceptions/exceptions.toml)
  set(args --root ${PROJECT_SOURCE_DIR} --cpp-out ${cpp_dir} --java-out ${java_dir} ${B_TABLES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LL_BINDGEN_SOURCES} ${exceptions} ${B_TABLES})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${gen} --list ${args}
    OUTPUT_VARIABLE outputs ERROR_VARIABLE error RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  set(java_outputs ${outputs})
  list(FILTER java_outputs INCLUDE REGEX "\\.java$")
  set(stamp ${CMAKE_BINARY_DIR}/generated/${B_NAME}/bindgen.stamp)
  add_custom_command(OUTPUT ${stamp}
    BYPRODUCTS ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${gen} ${args}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${LL_BINDGEN_SOURCES} ${exceptions} ${B_TABLES}
    COMMENT "Generating the ${B_NAME} bindings from their tables"
    VERBATIM)
  add_custom_target(${B_NAME}_bindgen DEPENDS ${stamp})
  set(${B_NAME}_CPP_DIR ${cpp_dir} PARENT_SCOPE)
  set_property(GLOBAL PROPERTY ${B_NAME}_JAVA ${java_outputs})
endfunction()
