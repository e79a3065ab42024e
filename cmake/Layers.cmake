# Each layer of src/ is one static library built from every .cpp below its folder.
# A layer links only the layers beneath it; the order below is the dependency order.
set(VELMORA_LAYERS kit kitdata frame core effects stages frontend play)

function(velmora_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    # A layer with no code yet is still a real library, so the layers can be linked as one group.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(velmora_${name} STATIC ${srcs})
  target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(velmora_${name} PUBLIC ${L_DEPS} ${L_PUBLIC_LIBS})
endfunction()
