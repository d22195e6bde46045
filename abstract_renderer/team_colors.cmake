# Turns team_colors.txt, the one home of the team colours, into the header
# "abstract_renderer/team_colors.hpp": f32 colours for the C++ side and GLSL
# expressions for shader sources. The asset scripts read the same file.
set(team_colors_data ${CMAKE_CURRENT_LIST_DIR}/team_colors.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${team_colors_data})

file(STRINGS ${team_colors_data} team_colors_lines REGEX "^[^#]")
set(TEAM_COLORS_CONSTANTS "")
set(TEAM_COLORS_GLSL "")
foreach(line IN LISTS team_colors_lines)
  if(NOT line MATCHES "^([a-z_]+) +([0-9]+) +([0-9]+) +([0-9]+) *(#.*)?$")
    message(FATAL_ERROR "${team_colors_data}: expected \"name red green blue\", read \"${line}\"")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(rgb ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  foreach(component IN LISTS rgb)
    if(component GREATER 255)
      message(FATAL_ERROR "${team_colors_data}: ${name} has a component above 255")
    endif()
  endforeach()
  list(GET rgb 0 r)
  list(GET rgb 1 g)
  list(GET rgb 2 b)
  string(APPEND TEAM_COLORS_CONSTANTS
    "inline constexpr color::Color<float> ${name}{${r}.0f / 255.0f, ${g}.0f / 255.0f, ${b}.0f / 255.0f, 1.0f};\n")
  string(TOUPPER ${name} upper)
  string(APPEND TEAM_COLORS_GLSL "#define ROVANTA_GLSL_${upper} \"vec3(${r}.0, ${g}.0, ${b}.0) / 255.0\"\n")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/team_colors.hpp.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/abstract_renderer/team_colors.hpp @ONLY)
target_include_directories(abstract_renderer PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
