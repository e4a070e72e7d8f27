# glimm_subsystem(NAME DEPS...): one static library per source folder. Portable sources are
# every *.cpp; files ending in _win32.cpp join only a Windows build, and their portable
# counterparts ending in _posix.cpp only the other builds.
# A library sees its own folder and the folders of the libraries it links, nothing else: each
# folder is published through a directory of its own in the build tree that holds only a link to
# it, so an include from a folder the library does not depend on fails to compile
# (tests/layers/check_layers.py says which folders may depend on which).
function(glimm_subsystem name)
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources "")
  foreach(src IN LISTS all_sources)
    get_filename_component(stem ${src} NAME_WE)
    if(stem STREQUAL "main_win32")
      # The program's entry point belongs to the program, not to the library.
    elseif(stem MATCHES "_win32$")
      if(WIN32)
        list(APPEND sources ${src})
      endif()
    elseif(stem MATCHES "_posix$")
      if(NOT WIN32)
        list(APPEND sources ${src})
      endif()
    else()
      list(APPEND sources ${src})
    endif()
  endforeach()
  if(sources)
    add_library(glimm_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(glimm_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(published ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${published})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${published}/${name} SYMBOLIC COPY_ON_ERROR)
  target_include_directories(glimm_${name} ${scope} ${published})
  target_link_libraries(glimm_${name} ${scope} ${ARGN})
  target_compile_definitions(glimm_${name} ${scope} GLIMM_BITS=${GLIMM_BITS})
endfunction()

# glimm_test_dir(PREFIX DIR LIBS...): every subfolder of DIR with *.cpp files becomes one
# GoogleTest program PREFIX_<subfolder>, so a subsystem's tests build on their own.
function(glimm_test_dir prefix dir)
  file(GLOB children RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child})
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/${child}/*.cpp)
      if(srcs)
        set(target ${prefix}_${child})
        add_executable(${target} ${srcs})
        # tests/<kind>/<subsystem> links that subsystem's library; other folders link ARGN.
        if(TARGET glimm_${child})
          target_link_libraries(${target} PRIVATE glimm_${child} GTest::gtest_main GTest::gmock)
        else()
          target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
        endif()
        target_include_directories(${target} PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/tests)
        list(APPEND GLIMM_TEST_TARGETS ${target})
      endif()
    endif()
  endforeach()
  set(GLIMM_TEST_TARGETS ${GLIMM_TEST_TARGETS} PARENT_SCOPE)
endfunction()

# Platform libraries of a subsystem (public whether the subsystem has sources yet or not).
function(glimm_link_platform target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()
